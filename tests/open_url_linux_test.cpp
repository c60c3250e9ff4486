// SPDX-License-Identifier: MIT
//
// Opening a web page the whole way on Linux: the desktop's opener, a stand-in xdg-open on PATH.
#include "information/open_url.h"

#include "program_start_cases.h"
#include "real_process_linux.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halorin {
namespace {

using start_test::kTrickyUrl;

using process_test::Recorded;
using OpenUrlOnDesktopTest = process_test::RealProcessTest;

// Runs openUrlInBrowser against real processes: each test points PATH at a bin directory under the
// fixture's dir, so the outcome turns on whether an xdg-open was put there.
TEST_F(OpenUrlOnDesktopTest, StartsXdgOpenWithTheUrl)
{
    std::filesystem::create_directory(dir / "bin");
    writeRecorder(dir / "bin/xdg-open");
    ::setenv("PATH", (dir / "bin").c_str(), 1);

    EXPECT_TRUE(openUrlInBrowser(QString::fromStdString(kTrickyUrl)));

    // The opener runs as a process of its own, so a true result does not yet show which arguments
    // reached it.
    const std::optional<Recorded> recorded = waitForRecorder();
    ASSERT_TRUE(recorded) << "xdg-open did not start within 5 s";
    EXPECT_EQ(recorded->arguments, std::vector<std::string> {kTrickyUrl});
}

TEST_F(OpenUrlOnDesktopTest, WithoutXdgOpenReturnsFalse)
{
    // The directory exists but stays empty, so an xdg-open installed on the machine is not found.
    std::filesystem::create_directory(dir / "bin");
    ::setenv("PATH", (dir / "bin").c_str(), 1);

    EXPECT_FALSE(openUrlInBrowser(QStringLiteral("https://example.org/")));
}

} // namespace
} // namespace halorin
