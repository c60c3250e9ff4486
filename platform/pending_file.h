// SPDX-License-Identifier: MIT
//
// A file written beside its target and put in the target's place only once complete: whoever
// reads the target sees the old file or the new one, never a part of it. A run that fails, is
// interrupted (Ctrl+C, SIGTERM, a closed terminal) or throws leaves the target as it was and no
// temporary file behind. On Linux the file has no name until the commit wherever the file
// system allows it (O_TMPFILE), so not even SIGKILL leaves one; elsewhere the temporary name
// is removed by a handler of the interrupting signal or console event.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace halorin::platform {

class PendingFile
{
public:
    // Creates the temporary file in target's folder. Throws std::system_error.
    explicit PendingFile(const std::filesystem::path &target);
    // Discards the file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Where to write, in binary mode; it may be positioned (fseek) before the commit.
    std::FILE *stream() const;

    // Flushes the file to the disk and replaces the target with it in one step. Throws
    // std::system_error, leaving the target as it was.
    void commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace halorin::platform
