// SPDX-License-Identifier: MIT
//
// HKEY_CLASSES_ROOT through the Win32 registry calls. Keys are opened with KEY_QUERY_VALUE and
// nothing more, so a key is never created and a key readable but not listable still opens.
#include "platform/registry_windows.h"
#include "platform/utf16_windows.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace halorin::platform {

namespace {

RegistryValueType typeOf(DWORD type)
{
    switch (type) {
    case REG_SZ:
        return RegistryValueType::String;
    case REG_EXPAND_SZ:
        return RegistryValueType::ExpandString;
    case REG_MULTI_SZ:
        return RegistryValueType::MultiString;
    case REG_BINARY:
        return RegistryValueType::Binary;
    case REG_DWORD:
        return RegistryValueType::DWord;
    default:
        return RegistryValueType::Other;
    }
}

class Win32Key final : public RegistryKey
{
public:
    explicit Win32Key(HKEY key) : m_key(key) { }
    ~Win32Key() override { ::RegCloseKey(m_key); }
    Win32Key(const Win32Key &) = delete;
    Win32Key &operator=(const Win32Key &) = delete;

    std::optional<RegistryValue> value(const std::string &name) const override
    {
        const std::wstring valueName = toUtf16(name);
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        // The size first, then the data; another writer may let the value grow in between.
        while (true) {
            DWORD size = static_cast<DWORD>(data.size());
            const LSTATUS status = ::RegQueryValueExW(m_key, valueName.c_str(), nullptr, &type,
                                                      data.empty() ? nullptr : data.data(), &size);
            if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && size > data.size())) {
                data.resize(size);
                continue;
            }
            // As the toolkit's reader: a value that cannot be read reads as a missing one.
            if (status != ERROR_SUCCESS)
                return std::nullopt;
            data.resize(size);
            break;
        }

        RegistryValue value {typeOf(type), {}};
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            // Taken as stored, nothing expanded, up to its first NUL. A value written without
            // its terminating NUL ends with the data; an odd last byte is no character.
            std::wstring text(data.size() / sizeof(wchar_t), L'\0');
            std::copy_n(data.begin(), text.size() * sizeof(wchar_t),
                        reinterpret_cast<BYTE *>(text.data()));
            text.resize(std::wstring_view(text.c_str()).size());
            value.data = toUtf8(text);
        } else {
            value.data.assign(data.begin(), data.end());
        }
        return value;
    }

private:
    HKEY m_key;
};

class Win32ClassesRoot final : public ClassesRoot
{
public:
    std::unique_ptr<RegistryKey> openKey(const std::string &path) override
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, toUtf16(path).c_str(), 0, KEY_QUERY_VALUE, &key)
            != ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<Win32Key>(key);
    }
};

} // namespace

std::unique_ptr<ClassesRoot> openClassesRoot()
{
    return std::make_unique<Win32ClassesRoot>();
}

} // namespace halorin::platform
