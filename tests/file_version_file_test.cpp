// SPDX-License-Identifier: MIT
//
// On the desktop the running program is a file, the one its version information is read from.
#include "platform/file_version.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(RunningExecutable, IsThisTestProgram)
{
    const fs::path path = halorin::platform::runningExecutablePath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(path.filename(), fs::path(HALORIN_TEST_EXECUTABLE).filename()) << path;
}

} // namespace
