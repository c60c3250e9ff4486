// SPDX-License-Identifier: MIT
//
// Read-only access to HKEY_CLASSES_ROOT, as far as the program reads it: opening a key without
// ever creating it and reading a value as text. Only Windows has a registry (registry_windows.h);
// these are its terms, so that code reading it can be tested on a registry of its own.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace halorin::platform {

// REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY, REG_DWORD; every other type is Other.
enum class RegistryValueType { String, ExpandString, MultiString, Binary, DWord, Other };

struct RegistryValue
{
    RegistryValueType type = RegistryValueType::String;
    // Text types in UTF-8 without the terminating NUL; other types their raw bytes.
    std::string data;
};

// What the Windows toolkit raises when a registry value cannot be read as asked.
class RegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A key opened with KEY_QUERY_VALUE; destroying it closes it.
class RegistryKey
{
public:
    virtual ~RegistryKey() = default;

    // The value called name ("" is the default value), or none when the key has no such value.
    virtual std::optional<RegistryValue> value(const std::string &name) const = 0;
};

// HKEY_CLASSES_ROOT with access KEY_QUERY_VALUE only, so keys are opened, never created.
class ClassesRoot
{
public:
    virtual ~ClassesRoot() = default;

    // The key at path (backslashes between its parts, case-insensitive), or null when missing.
    virtual std::unique_ptr<RegistryKey> openKey(const std::string &path) = 0;
};

// Value name of key as text, as the Windows toolkit's ReadString gives it: REG_SZ and
// REG_EXPAND_SZ as stored (nothing expanded), a missing value as "", any other type raises
// RegistryError.
inline std::string readString(const RegistryKey &key, const std::string &name)
{
    const std::optional<RegistryValue> value = key.value(name);
    if (!value)
        return {};
    if (value->type != RegistryValueType::String && value->type != RegistryValueType::ExpandString)
        throw RegistryError("Invalid data type for '" + name + "'");
    return value->data;
}

} // namespace halorin::platform
