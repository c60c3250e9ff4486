// SPDX-License-Identifier: MIT
#include "information/version_text.h"

#include "platform/file_version.h"

#include <charconv>
#include <iterator>
#include <optional>

namespace halorin {

// Turns the two 32-bit halves of a fixed file version into dotted text; the overloads below lead
// from the running executable's path through the version lookup to this formatting.
std::string formatFileVersion(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS)
{
    std::string text;
    for (const std::uint32_t part : {fileVersionMS >> 16, fileVersionMS & 0xFFFF,
                                     fileVersionLS >> 16, fileVersionLS & 0xFFFF}) {
        if (!text.empty())
            text += '.';
        // Each part is a 16-bit half, at most 65535, so five characters hold it and to_chars
        // cannot run out of room.
        char digits[5];
        text.append(digits, std::to_chars(std::begin(digits), std::end(digits), part).ptr);
    }
    return text;
}

QString fileVersionString(const std::filesystem::path &file)
{
    const std::optional<platform::FileVersion> version = platform::fileVersion(file);
    return QString::fromStdString(version ? formatFileVersion(version->ms, version->ls) : "?");
}

QString fileVersionString()
{
    return fileVersionString(platform::runningExecutablePath());
}

} // namespace halorin
