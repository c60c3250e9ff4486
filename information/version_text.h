// SPDX-License-Identifier: MIT
//
// The information window's version line, from the fixed file version of the executable file.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

namespace halorin {

// The fixed file version as the information window shows it: the high and low halves of
// dwFileVersionMS, then of dwFileVersionLS, in decimal without leading zeros, joined by dots.
//   formatFileVersion(0x00000001, 0x0000003F) == "0.1.0.63"
std::string formatFileVersion(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS);

// The fixed file version of the file, "?" when the file carries no readable version information.
// Neither the product version nor the string entries are looked at.
QString fileVersionString(const std::filesystem::path &file);

// The fixed file version of the running executable.
QString fileVersionString();

} // namespace halorin
