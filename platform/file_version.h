// SPDX-License-Identifier: MIT
//
// The version information of an executable file, read the way Windows' version.dll reads it:
// the size of the file's block, the block itself into a buffer of that size, then the fixed file
// information at its root. On Windows the block is the VS_VERSION_INFO resource; on Linux the
// build puts the same bytes into the ELF section ".halorin.version" and they are read from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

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

inline constexpr std::uint32_t kVsFixedFileInfoSignature = 0xFEEF04BD;

// The full path of the program's own executable file; empty when it cannot be told.
std::filesystem::path runningExecutablePath();

// As GetFileVersionInfoSizeW: the size in bytes of the buffer readFileVersionInfo needs for the
// file's version information, 0 when the file has none or cannot be read.
std::uint32_t fileVersionInfoSize(const std::filesystem::path &file);

// As GetFileVersionInfoW: reads the file's version information into buffer and tells whether it
// could. A buffer smaller than fileVersionInfoSize gets the start of the information only. On
// Linux the bytes past the information are zeroed; Windows leaves room there for its own use.
bool readFileVersionInfo(const std::filesystem::path &file, std::span<std::byte> buffer);

// As VerQueryValueW(block, "\\"): the fixed file information inside a version information block,
// pointing into the block, or nullptr when the block's root is damaged, lies beyond the span or
// lacks the signature. The block must start on a 4-byte boundary, as any allocated buffer does.
const VsFixedFileInfo *queryRootBlock(std::span<const std::byte> block);

// The checks of the block's root node both platforms make before trusting it: its length within
// the span, the key "VS_VERSION_INFO", a binary value of exactly the fixed information, aligned,
// with its signature. The fixed information, or nullptr.
const VsFixedFileInfo *rootFixedInfo(std::span<const std::byte> block);

} // namespace halorin::platform
