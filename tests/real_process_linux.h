// SPDX-License-Identifier: MIT
//
// Tests on real files and processes: a scratch directory, PATH and the working directory restored
// afterwards, and a recorder script that writes down how it was started.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace halorin::process_test {

inline std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path &path, const std::string &text, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Whether done() becomes true within 5 s.
template<class Predicate> bool eventually(const Predicate &done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// What a started recorder saw, read from the file it writes.
struct Recorded
{
    pid_t pid = 0;
    std::vector<std::string> arguments;
};

class RealProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/halorin-process-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        if (const char *path = std::getenv("PATH"))
            savedPath = path;
        savedDirectory = std::filesystem::current_path();
    }

    void TearDown() override
    {
        for (const pid_t pid : started)
            ::kill(pid, SIGKILL);
        if (savedPath)
            ::setenv("PATH", savedPath->c_str(), 1);
        else
            ::unsetenv("PATH");
        std::filesystem::current_path(savedDirectory);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // A script that writes its pid, its arguments and an end mark to output, then waits in sleep
    // (same pid) so that its process can be examined.
    void writeRecorder(const std::filesystem::path &script)
    {
        writeFile(script,
                  "#!/bin/sh\n"
                  "{ printf '%s\\n' \"$$\" \"$#\"; printf '%s\\0' \"$@\"; printf 'end\\n'; } > '"
                      + output().string()
                      + "'\n"
                        "exec /bin/sleep 20\n",
                  0755);
    }

    std::filesystem::path output() const { return dir / "recorded"; }

    // Waits up to 5 s for the recorder's complete output and for its shell to have become sleep.
    std::optional<Recorded> waitForRecorder()
    {
        std::string text;
        if (!eventually([&] { return (text = readFile(output())).ends_with("end\n"); }))
            return std::nullopt;
        std::istringstream in(text);
        Recorded recorded;
        int count = 0;
        in >> recorded.pid >> count;
        in.ignore(1);
        started.push_back(recorded.pid);
        const std::string comm = "/proc/" + std::to_string(recorded.pid) + "/comm";
        if (!eventually([&] { return readFile(comm) == "sleep\n"; }))
            return std::nullopt;
        for (int i = 0; i < count; ++i) {
            std::string argument;
            std::getline(in, argument, '\0');
            recorded.arguments.push_back(argument);
        }
        return recorded;
    }

    std::filesystem::path dir;
    std::optional<std::string> savedPath;
    std::filesystem::path savedDirectory;
    std::vector<pid_t> started;
};

} // namespace halorin::process_test
