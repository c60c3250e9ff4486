// SPDX-License-Identifier: MIT
#include "ui/information/file_version.h"

#include "platform/file_version.h"

#include <charconv>
#include <iterator>
#include <vector>

namespace halorin {

std::string formatFileVersion(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS)
{
    std::string text;
    for (const std::uint32_t part : {fileVersionMS >> 16, fileVersionMS & 0xFFFF,
                                     fileVersionLS >> 16, fileVersionLS & 0xFFFF}) {
        if (!text.empty())
            text += '.';
        // Enough for the largest part, 65535, so to_chars cannot run out of room. It writes no
        // terminator; the returned pointer marks the end of the digits.
        char digits[5];
        text.append(digits, std::to_chars(std::begin(digits), std::end(digits), part).ptr);
    }
    return text;
}

QString fileVersionString(const std::filesystem::path &file)
{
    // Stays the answer when the file has no version information, when reading it fails or when it
    // has no root block.
    std::string text = "?";
    const std::uint32_t size = platform::fileVersionInfoSize(file);
    if (size == 0)
        return QString::fromStdString(text);
    // Released on return.
    std::vector<std::byte> buffer(size);
    if (platform::readFileVersionInfo(file, buffer)) {
        if (const platform::VsFixedFileInfo *fixed = platform::queryRootBlock(buffer))
            text = formatFileVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    }
    return QString::fromStdString(text);
}

QString fileVersionString()
{
    return fileVersionString(platform::runningExecutablePath());
}

} // namespace halorin
