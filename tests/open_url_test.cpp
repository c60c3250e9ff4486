// SPDX-License-Identifier: MIT
//
// Opening a web page: the registered command line read from a registry of the test's own and the
// program named directly. The whole way, to a real started program, is in open_url_linux_test.cpp
// and open_url_windows_test.cpp.
#include "information/open_url.h"

#include "platform/browser_command.h"
#include "platform/program_start.h"
#include "platform/registry.h"

#include "program_start_cases.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace halorin {
namespace {

using platform::BrowserCommand;
using platform::RegistryValue;
using platform::RegistryValueType;
using start_test::kTrickyUrl;

// Checks how openUrlInBrowser turns a browser command into a program start, with nothing on the
// system read or started. The helper open() hands it two callables: one reads the command through
// browserCommandFromRegistry from a FakeClassesRoot, the other records a Start. The fake keys
// count their opening and closing in the root's KeyCounts, which lets the tests tell whether the
// key was released, and whether that came before the start. Later tests pass a BrowserCommand of
// the Program form directly, and the last one exercises quotedExecutable by itself.
constexpr const char *commandKey = R"(htmlfile\shell\open\command)";

// ---------------------------------------------------------------------------------------------
// openUrlInBrowser on a fake registry and starter

struct KeyCounts
{
    int opens = 0;
    int closes = 0;
};

// An open key is a live object: the constructor counts the opening and the destructor the closing.
// It keeps only references into the FakeClassesRoot that made it, so the root must outlive it and
// the entry must stay in the map meanwhile.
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
        // A name that is not there gives no value, which differs from a value that is there with
        // empty text; the tests cover both.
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
        // A missing key gives null and constructs no FakeKey, so it does not count as an opening.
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
    // Opens minus closes: 0 means the key was already closed when the program was started, 1 that
    // it was still held.
    int keysOpen; // at the time of the start

    // Lets EXPECT_EQ compare whole lists of starts, so a wrong path, a wrong parameter, a key
    // still open or an extra start each fail the same check.
    bool operator==(const Start &) const = default;
};

// Through the registry as on Windows.
bool open(FakeClassesRoot &registry, std::vector<Start> &starts, const std::string &url)
{
    return openUrlInBrowser(
        QString::fromStdString(url), [&] { return platform::browserCommandFromRegistry(registry); },
        [&](const std::string &path, const std::string &parameter) {
            // The difference has to be taken inside the starter. Once openUrlInBrowser has
            // returned, the key would be closed in either case and the order could no longer be
            // seen.
            starts.push_back({path, parameter, registry.counts.opens - registry.counts.closes});
        });
}

TEST(OpenUrlTest, StartsTheQuotedExecutableWithTheUrlAlone)
{
    // Plain pointers: a table of std::string aggregates trips GCC 12's -Wmaybe-uninitialized at
    // -O3 (the Windows release build) on the unwinding of a partly built table.
    struct Case
    {
        RegistryValueType type;
        const char *command;
        const char *executable; // null: nothing started
    };
    const Case cases[] = {
        {RegistryValueType::String, R"("C:\Program Files\Browser\browser.exe" -osint -url "%1")",
         R"(C:\Program Files\Browser\browser.exe)"},
        {RegistryValueType::String, R"(start "C:\Browser\b.exe" %1)", R"(C:\Browser\b.exe)"},
        {RegistryValueType::ExpandString, R"("%ProgramFiles%\x.exe" "%1")",
         R"(%ProgramFiles%\x.exe)"},
        {RegistryValueType::String, R"("/usr/bin/xdg-open" "%1")", "/usr/bin/xdg-open"},
        // No usable quoted executable: nothing is started, but a command is registered.
        {RegistryValueType::String, R"(C:\Program Files\Browser\browser.exe %1)", nullptr},
        {RegistryValueType::String, R"("C:\Program Files\Browser\browser.exe %1)", nullptr},
        {RegistryValueType::String, R"("" "C:\Browser\b.exe" %1)", nullptr},
        {RegistryValueType::ExpandString, R"(%ProgramFiles%\x.exe)", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        FakeClassesRoot registry;
        // The empty name stands for the key's default value, which is where the command is looked
        // up.
        registry.keys[commandKey][""] = {c.type, c.command};
        std::vector<Start> starts;

        EXPECT_TRUE(open(registry, starts, kTrickyUrl));

        std::vector<Start> expected;
        // The 0 demands that the key be closed before the start, and kTrickyUrl is expected
        // unchanged as the one parameter, without the command's own arguments such as -osint.
        if (c.executable)
            expected.push_back({c.executable, kTrickyUrl, 0});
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
        // Expected openings, and closings too: 0 where the htmlfile key does not exist, 1 where it
        // is opened but its default value is missing or empty.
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
        // An empty keyPath leaves the registry without any key, instead of adding a key with an
        // empty name.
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
        // The text would name a usable executable if its type were a string type, so the error can
        // only come from the type. The NUL is appended as a character because building a string
        // from the literal stops at its terminator.
        registry.keys[commandKey][""] = {type, std::string(R"("C:\Browser\b.exe")") + '\0'};
        std::vector<Start> starts;

        try {
            open(registry, starts, "https://example.org/");
            // Records the failure without leaving the test, so the checks on starts and key counts
            // below still run.
            ADD_FAILURE() << "no error raised";
        } catch (const platform::RegistryError &error) {
            // Nothing stands between the quotes in the message because the value concerned is the
            // default one, whose name is empty.
            EXPECT_STREQ(error.what(), "Invalid data type for ''");
        }

        EXPECT_TRUE(starts.empty());
        // One opening and one closing show that the key is released even when an exception leaves
        // the call.
        EXPECT_EQ(registry.counts.opens, 1);
        EXPECT_EQ(registry.counts.closes, 1);
    }
}

TEST(OpenUrlTest, StartsANamedProgramAsItIsNamed)
{
    // A program's path is not a command line: blanks, quotes and a missing quote stay as named.
    for (const std::string path : {"/usr/bin/xdg-open", R"(/opt/my "browser"/open %1)",
                                   R"("/usr/bin/xdg-open")", "relative/xdg-open"}) {
        SCOPED_TRACE(path);
        std::vector<std::pair<std::string, std::string>> starts;

        EXPECT_TRUE(openUrlInBrowser(
            QString::fromStdString(kTrickyUrl),
            [&] {
                return BrowserCommand {BrowserCommand::Form::Program, path};
            },
            [&](const std::string &program, const std::string &parameter) {
                starts.emplace_back(program, parameter);
            }));

        // The third path keeps its surrounding quotes here, whereas the same text as a registered
        // command line would lose them to quotedExecutable.
        const std::vector<std::pair<std::string, std::string>> expected {{path, kTrickyUrl}};
        EXPECT_EQ(starts, expected);
    }
}

TEST(OpenUrlTest, WithoutANamedProgramStartsNothing)
{
    int starts = 0;
    // An empty program name counts as having no browser, hence false. A registered command line
    // without a usable executable also starts nothing, but returns true.
    EXPECT_FALSE(openUrlInBrowser(
        QStringLiteral("https://example.org/"),
        [] {
            return BrowserCommand {BrowserCommand::Form::Program, ""};
        },
        [&](const std::string &, const std::string &) { ++starts; }));
    EXPECT_EQ(starts, 0);
}

TEST(QuotedExecutableTest, IsTheTextBetweenTheFirstTwoQuotes)
{
    const struct
    {
        const char *command;
        // No value stands for a missing quote as well as for nothing between the quotes; an empty
        // string is not an expected result.
        std::optional<std::string> executable;
    } cases[] = {
        {R"("C:\Program Files\Browser\browser.exe" -osint -url "%1")",
         R"(C:\Program Files\Browser\browser.exe)"},
        {R"(start "C:\Browser\b.exe" %1)", R"(C:\Browser\b.exe)"},
        {R"("b.exe")", "b.exe"},
        {R"("x")", "x"},
        {R"("a""b")", "a"},
        {"\"C:\\Br\u00E4user \u6D77\\b.exe\" %1", "C:\\Br\u00E4user \u6D77\\b.exe"},
        {"", std::nullopt},
        {R"(C:\Program Files\Browser\browser.exe %1)", std::nullopt},
        {R"("C:\Program Files\Browser\browser.exe %1)", std::nullopt},
        {R"(")", std::nullopt},
        {R"("")", std::nullopt},
        {R"("" "C:\Browser\b.exe" %1)", std::nullopt},
    };
    // In "a""b" the first two quotes enclose a, so a doubled quote is no escape. In ""
    // "C:\Browser\b.exe" %1 they enclose nothing, and the later pair is not tried in their place.
    for (const auto &c : cases)
        EXPECT_EQ(quotedExecutable(c.command), c.executable) << c.command;
}

} // namespace
} // namespace halorin
