// SPDX-License-Identifier: MIT
//
// The start of a program on Linux, watched through a recorder script.
#include "platform/program_start.h"

#include "program_start_cases.h"
#include "real_process_linux.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace halorin {
namespace {

using namespace process_test;
using start_test::kTrickyUrl;

using ProgramStartTest = RealProcessTest;

TEST_F(ProgramStartTest, PassesTheParameterAsTheOnlyArgumentWithoutAShell)
{
    struct Case
    {
        std::string parameter;
        std::vector<std::string> arguments;
    };
    // Blanks and quotes arrive unchanged here too, unlike through the Windows shell.
    std::vector<Case> cases = {
        {kTrickyUrl, {kTrickyUrl}},
        {"", {}},
    };
    for (const std::string &url : start_test::kUrls)
        cases.push_back({url, {url}});
    writeRecorder(dir / "recorder");
    std::filesystem::current_path(dir); // where "$(touch shell-ran)" would land
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter);
        std::filesystem::remove(output());

        platform::startProgram((dir / "recorder").string(), c.parameter);

        const std::optional<Recorded> recorded = waitForRecorder();
        ASSERT_TRUE(recorded) << "the program did not start within 5 s";
        EXPECT_EQ(recorded->arguments, c.arguments);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shell-ran"));
}

std::set<std::string> openDescriptors(pid_t pid)
{
    std::set<std::string> names;
    for (const auto &entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        names.insert(entry.path().filename().string());
    return names;
}

std::string statusLine(pid_t pid, const std::string &field)
{
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return line;
    }
    return {};
}

TEST_F(ProgramStartTest, DetachesTheProgramFromOurProcess)
{
    // What the calculator might hold when it starts the browser: a descriptor without
    // close-on-exec, a terminal-like standard input, a blocked and an ignored signal.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int savedInput = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::dup2(pipeEnds[0], STDIN_FILENO), STDIN_FILENO);
    sigset_t usr1, previousMask;
    ::sigemptyset(&usr1);
    ::sigaddset(&usr1, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &usr1, &previousMask), 0);
    const auto previousPipe = ::signal(SIGPIPE, SIG_IGN);
    writeRecorder(dir / "recorder");

    platform::startProgram((dir / "recorder").string(), "https://example.org/");

    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    ::signal(SIGPIPE, previousPipe);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    const std::optional<Recorded> recorded = waitForRecorder();
    ASSERT_TRUE(recorded) << "the program did not start within 5 s";
    const pid_t pid = recorded->pid;
    // Neither it nor the intermediate process is left for us to reap.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(::getsid(pid), pid);
    // sleep opens and closes files while it starts; a leaked descriptor stays.
    const std::set<std::string> standardOnly {"0", "1", "2"};
    std::set<std::string> descriptors;
    eventually([&] { return (descriptors = openDescriptors(pid)) == standardOnly; });
    EXPECT_EQ(descriptors, standardOnly);
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/0"), "/dev/null");
    EXPECT_EQ(statusLine(pid, "SigBlk"), "SigBlk:\t0000000000000000");
    EXPECT_EQ(statusLine(pid, "SigIgn"), "SigIgn:\t0000000000000000");
}

TEST_F(ProgramStartTest, AFailedStartLeavesOurBuffersAlone)
{
    // A child that left through exit() instead of _exit() would flush its copy of this buffer.
    const std::filesystem::path log = dir / "log";
    std::FILE *file = std::fopen(log.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IOFBF, 4096);
    std::fputs("once", file);

    platform::startProgram((dir / "missing").string(), "https://example.org/");

    std::fclose(file);
    EXPECT_EQ(readFile(log), "once");
}

} // namespace
} // namespace halorin
