// SPDX-License-Identifier: MIT
#include "platform/program_start.h"
#include "platform/registry.h"
#include "ui/information/open_url.h"

#include "program_start_cases.h"

#include <gtest/gtest.h>

#include <QString>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace halorin {
namespace {

using platform::RegistryValue;
using platform::RegistryValueType;

constexpr const char *commandKey = R"(htmlfile\shell\open\command)";

// Shell metacharacters, quotes, spaces and a non-ASCII letter: whatever interprets or re-encodes
// the url shows.
const std::string trickyUrl
    = R"(https://example.org/Säure a?x="1"&y='2';$(touch shell-ran) `id` | > <)";

// ---------------------------------------------------------------------------------------------
// openUrlInBrowser on a fake registry and starter

struct KeyCounts
{
    int opens = 0;
    int closes = 0;
};

class FakeKey final : public platform::RegistryKey
{
public:
    FakeKey(const std::map<std::string, RegistryValue> &values, KeyCounts &counts)
        : m_values(values), m_counts(counts)
    {
        ++m_counts.opens;
    }
    ~FakeKey() override { ++m_counts.closes; }

    std::optional<RegistryValue> value(const std::string &name) const override
    {
        const auto found = m_values.find(name);
        if (found == m_values.end())
            return std::nullopt;
        return found->second;
    }

private:
    const std::map<std::string, RegistryValue> &m_values;
    KeyCounts &m_counts;
};

class FakeClassesRoot final : public platform::ClassesRoot
{
public:
    std::unique_ptr<platform::RegistryKey> openKey(const std::string &path) override
    {
        const auto found = keys.find(path);
        if (found == keys.end())
            return nullptr;
        return std::make_unique<FakeKey>(found->second, counts);
    }

    // The values of each existing key, by name.
    std::map<std::string, std::map<std::string, RegistryValue>> keys;
    KeyCounts counts;
};

struct Start
{
    std::string path;
    std::string parameter;
    int keysOpen; // at the time of the start

    bool operator==(const Start &) const = default;
};

bool open(FakeClassesRoot &registry, std::vector<Start> &starts, const std::string &url)
{
    return openUrlInBrowser(
        QString::fromStdString(url), registry,
        [&](const std::string &path, const std::string &parameter) {
            starts.push_back({path, parameter, registry.counts.opens - registry.counts.closes});
        });
}

TEST(OpenUrlTest, StartsTheQuotedExecutableWithTheUrlAlone)
{
    struct Case
    {
        RegistryValue command;
        std::optional<std::string> executable; // none: nothing started
    };
    const Case cases[] = {
        {{RegistryValueType::String, R"("C:\Program Files\Browser\browser.exe" -osint -url "%1")"},
         R"(C:\Program Files\Browser\browser.exe)"},
        {{RegistryValueType::String, R"(start "C:\Browser\b.exe" %1)"}, R"(C:\Browser\b.exe)"},
        {{RegistryValueType::ExpandString, R"("%ProgramFiles%\x.exe" "%1")"},
         R"(%ProgramFiles%\x.exe)"},
        {{RegistryValueType::String, R"("/usr/bin/xdg-open" "%1")"}, "/usr/bin/xdg-open"},
        // No usable quoted executable: nothing is started, but a command is registered.
        {{RegistryValueType::String, R"(C:\Program Files\Browser\browser.exe %1)"}, std::nullopt},
        {{RegistryValueType::String, R"("C:\Program Files\Browser\browser.exe %1)"}, std::nullopt},
        {{RegistryValueType::String, R"("" "C:\Browser\b.exe" %1)"}, std::nullopt},
        {{RegistryValueType::ExpandString, R"(%ProgramFiles%\x.exe)"}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.data);
        FakeClassesRoot registry;
        registry.keys[commandKey][""] = c.command;
        std::vector<Start> starts;

        EXPECT_TRUE(open(registry, starts, trickyUrl));

        std::vector<Start> expected;
        if (c.executable)
            expected.push_back({*c.executable, trickyUrl, 0});
        EXPECT_EQ(starts, expected);
        EXPECT_EQ(registry.counts.opens, 1);
        EXPECT_EQ(registry.counts.closes, 1);
    }
}

TEST(OpenUrlTest, WithoutARegisteredCommandStartsNothing)
{
    struct Case
    {
        const char *name;
        std::string keyPath;
        std::map<std::string, RegistryValue> values;
        int opens;
    };
    const RegistryValue browser {RegistryValueType::String, R"("C:\Browser\b.exe" "%1")"};
    const Case cases[] = {
        {"no key", "", {}, 0},
        {"another key", R"(http\shell\open\command)", {{"", browser}}, 0},
        {"no default value", commandKey, {{"command", browser}}, 1},
        {"empty string", commandKey, {{"", {RegistryValueType::String, ""}}}, 1},
        {"empty expandable string", commandKey, {{"", {RegistryValueType::ExpandString, ""}}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeClassesRoot registry;
        if (!c.keyPath.empty())
            registry.keys[c.keyPath] = c.values;
        std::vector<Start> starts;

        EXPECT_FALSE(open(registry, starts, "https://example.org/"));

        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(registry.counts.opens, c.opens);
        EXPECT_EQ(registry.counts.closes, c.opens);
    }
}

TEST(OpenUrlTest, ACommandOfAnotherTypeRaisesAfterClosingTheKey)
{
    for (const RegistryValueType type :
         {RegistryValueType::DWord, RegistryValueType::Binary, RegistryValueType::MultiString,
          RegistryValueType::Other}) {
        SCOPED_TRACE(int(type));
        FakeClassesRoot registry;
        registry.keys[commandKey][""] = {type, std::string(R"("C:\Browser\b.exe")") + '\0'};
        std::vector<Start> starts;

        try {
            open(registry, starts, "https://example.org/");
            ADD_FAILURE() << "no error raised";
        } catch (const platform::RegistryError &error) {
            EXPECT_STREQ(error.what(), "Invalid data type for ''");
        }

        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(registry.counts.opens, 1);
        EXPECT_EQ(registry.counts.closes, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The Linux registry and starter, on real files and processes

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path &path, const std::string &text, mode_t mode)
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
        char pattern[] = "/tmp/halorin-open-url-XXXXXX";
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

using DesktopRegistryTest = RealProcessTest;

TEST_F(DesktopRegistryTest, AnswersTheBrowserCommandFromXdgOpenOnPath)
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

        const auto key = platform::openClassesRoot()->openKey(commandKey);

        if (c.found) {
            ASSERT_NE(key, nullptr);
            const std::optional<RegistryValue> value = key->value("");
            ASSERT_TRUE(value);
            EXPECT_EQ(value->type, RegistryValueType::String);
            EXPECT_EQ(value->data, '"' + (dir / *c.found / "xdg-open").string() + R"(" "%1")");
        } else {
            EXPECT_EQ(key, nullptr);
        }
    }
}

TEST_F(DesktopRegistryTest, HasNoOtherKeyOrValue)
{
    std::filesystem::create_directory(dir / "bin");
    writeFile(dir / "bin/xdg-open", "#!/bin/sh\n", 0755);
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    const auto registry = platform::openClassesRoot();

    for (const char *path : {"", R"(htmlfile\shell\open)", R"(htmlfile\shell\open\command\x)",
                             R"(http\shell\open\command)", "htmlfile/shell/open/command"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(registry->openKey(path), nullptr);
    }

    const auto key = registry->openKey(R"(HTMLFile\Shell\Open\Command)");
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key->value(""), std::nullopt);
    EXPECT_EQ(key->value("command"), std::nullopt);
}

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
        {trickyUrl, {trickyUrl}},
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

// ---------------------------------------------------------------------------------------------
// The whole way, from the url to the desktop's opener

using OpenUrlOnDesktopTest = RealProcessTest;

TEST_F(OpenUrlOnDesktopTest, StartsXdgOpenWithTheUrl)
{
    std::filesystem::create_directory(dir / "bin");
    writeRecorder(dir / "bin/xdg-open");
    ::setenv("PATH", (dir / "bin").c_str(), 1);

    EXPECT_TRUE(openUrlInBrowser(QString::fromStdString(trickyUrl)));

    const std::optional<Recorded> recorded = waitForRecorder();
    ASSERT_TRUE(recorded) << "xdg-open did not start within 5 s";
    EXPECT_EQ(recorded->arguments, std::vector<std::string> {trickyUrl});
}

TEST_F(OpenUrlOnDesktopTest, WithoutXdgOpenReturnsFalse)
{
    std::filesystem::create_directory(dir / "bin");
    ::setenv("PATH", (dir / "bin").c_str(), 1);

    EXPECT_FALSE(openUrlInBrowser(QStringLiteral("https://example.org/")));
}

} // namespace
} // namespace halorin
