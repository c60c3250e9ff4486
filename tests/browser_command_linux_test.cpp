// SPDX-License-Identifier: MIT
//
// The browser command on Linux: xdg-open looked up on PATH, in real directories.
#include "platform/browser_command.h"

#include "real_process_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace halorin {
namespace {

using namespace process_test;
using platform::BrowserCommand;

using BrowserCommandTest = RealProcessTest;

// The answer is the program's path alone: no quotes around it, no arguments after it.
TEST_F(BrowserCommandTest, IsTheFirstExecutableXdgOpenOnPath)
{
    for (const char *name : {"exec", "exec2", "plain", "folder", "empty", "q\"uote"})
        std::filesystem::create_directory(dir / name);
    writeFile(dir / "exec/xdg-open", "#!/bin/sh\n", 0755);
    writeFile(dir / "exec2/xdg-open", "#!/bin/sh\n", 0755);
    writeFile(dir / "plain/xdg-open", "#!/bin/sh\n", 0644);
    writeFile(dir / "q\"uote/xdg-open", "#!/bin/sh\n", 0755);
    std::filesystem::create_directory(dir / "folder/xdg-open");

    struct Case
    {
        const char *path; // '@' stands for the test's directory
        const char *workingDirectory; // below the test's directory
        std::optional<std::string> found; // below the test's directory
    };
    const Case cases[] = {
        {"@/exec", "", "exec"},
        {"@/exec/", "", "exec"},
        {"@/empty", "", std::nullopt},
        {"@/empty:@/exec2:@/exec", "", "exec2"},
        {"@/plain:@/exec", "", "exec"},
        {"@/plain", "", std::nullopt},
        {"@/folder:@/exec", "", "exec"},
        {"@/q\"uote:@/exec", "", "exec"},
        {"@/q\"uote", "", std::nullopt},
        // Entries that name the working directory are never searched.
        {"exec", "", std::nullopt},
        {":@/empty", "exec", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        for (std::size_t at; (at = path.find('@')) != std::string::npos;)
            path.replace(at, 1, dir.string());
        ::setenv("PATH", path.c_str(), 1);
        std::filesystem::current_path(dir / c.workingDirectory);

        const BrowserCommand command = platform::browserCommand();

        EXPECT_EQ(command.form, BrowserCommand::Form::Program);
        EXPECT_EQ(command.text, c.found ? (dir / *c.found / "xdg-open").string() : "");
    }
}

} // namespace
} // namespace halorin
