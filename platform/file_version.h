// SPDX-License-Identifier: MIT
//
// The version information of an executable file. On Windows it is the VS_VERSION_INFO resource,
// read through version.dll; on Linux the build puts the same bytes into the ELF section
// ".halorin.version" and they are read from there; in the browser, where the program is no file,
// they are the block compiled into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace halorin::platform {

// VS_FIXEDFILEINFO, field for field.
struct VsFixedFileInfo
{
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(VsFixedFileInfo) == 52 && alignof(VsFixedFileInfo) == 4);

inline constexpr std::uint32_t vsFixedFileInfoSignature = 0xFEEF04BD;

// A four-part version as the fixed information holds it: major and minor in the high and low
// halves of ms, patch and tweak in those of ls.
struct FileVersion
{
    std::uint32_t ms;
    std::uint32_t ls;

    friend bool operator==(const FileVersion &, const FileVersion &) = default;
};

// The full path of the program's own executable file; empty when it cannot be told.
std::filesystem::path runningExecutablePath();

// The fixed file version of the file, none when the file carries no version information or its
// root block is damaged. The product version and the string entries are not looked at.
std::optional<FileVersion> fileVersion(const std::filesystem::path &file);

// The file's whole version information, empty when it has none or cannot be read. On Windows
// the buffer runs on past the block: version.dll leaves room there for its own use.
std::vector<std::byte> versionInformation(const std::filesystem::path &file);

// The checks of the block's root node both platforms make before trusting it: its length within
// the span, the key "VS_VERSION_INFO", a binary value of exactly the fixed information, aligned,
// with its signature. The fixed information, pointing into the block, or nullptr.
const VsFixedFileInfo *rootFixedInfo(std::span<const std::byte> block);

} // namespace halorin::platform
