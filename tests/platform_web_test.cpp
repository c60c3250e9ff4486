// SPDX-License-Identifier: MIT
//
// The browser's layers, run by node with the browser's objects stood in for: navigator.language
// for the decimal separator, window.open for the start of a web page.
#include "platform/browser_command.h"
#include "platform/file_version.h"
#include "platform/program_start.h"
#include "platform/regional_settings.h"

#include <gtest/gtest.h>

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The stand-ins are JavaScript, which clang-format would break, and it loses its way after them.
// clang-format off

// --- Decimal separator ---------------------------------------------------------------------------

class BrowserLanguage : public ::testing::Test
{
protected:
    // The global object outlives the fixture, so a language left here would reach the next test.
    void TearDown() override { EM_ASM({ delete globalThis.navigator; }); }

    static void setLanguage(const char *language)
    {
        // The argument arrives in JavaScript as an address in wasm memory, hence UTF8ToString. The
        // whole navigator object is replaced, leaving language as its only property.
        EM_ASM({ globalThis.navigator = {language : UTF8ToString($0)}; }, language);
    }
};

TEST_F(BrowserLanguage, GivesTheLanguagesDecimalSeparator)
{
    // de-DE and de-CH share a language but not a separator, so the region in the tag has to count
    // as well.
    const struct
    {
        const char *language;
        char32_t separator;
    } cases[] = {
        {"en-US", U'.'},
        {"de-DE", U','},
        {"de-CH", U'.'},
        {"fr-FR", U','},
        {"pt-BR", U','},
        {"ja-JP", U'.'},
    };
    for (const auto &c : cases) {
        setLanguage(c.language);
        EXPECT_EQ(halorin::platform::systemDecimalSeparator(), c.separator) << c.language;
    }
}

TEST_F(BrowserLanguage, FallsBackToThePointWhereTheSeparatorCannotServe)
{
    // The Arabic decimal separator (U+066B) lies above code 255; a malformed tag makes Intl throw.
    for (const char *language : {"ar-EG", "not a language tag!"}) {
        setLanguage(language);
        EXPECT_EQ(halorin::platform::systemDecimalSeparator(), U'.') << language;
    }
}

TEST_F(BrowserLanguage, FollowsAChangeAtOnce)
{
    // Both languages are set within one test on purpose: a separator remembered from the first
    // call would still be a comma at the second.
    setLanguage("de-DE");
    EXPECT_EQ(halorin::platform::systemDecimalSeparator(), U',');
    setLanguage("en-GB");
    EXPECT_EQ(halorin::platform::systemDecimalSeparator(), U'.');
}

// --- Web pages -----------------------------------------------------------------------------------

class BrowserWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EM_ASM({
            globalThis.openedPages = [];
            globalThis.window = {open : (...arguments) => { openedPages.push(arguments); }};
        });
    }
    void TearDown() override { EM_ASM({ delete globalThis.window; delete globalThis.openedPages; }); }

    static int openedCount() { return EM_ASM_INT({ return openedPages.length; }); }

    // allocateUTF8 puts the text on the wasm heap and leaves it to the caller, so it is copied
    // into a std::string before being freed. String() turns an argument that was not passed into
    // the text "undefined", which then fails the comparison.
    static std::string openedArgument(int page, int argument)
    {
        // wasm32: a pointer fits an int.
        char *text = reinterpret_cast<char *>(static_cast<std::intptr_t>(EM_ASM_INT(
            { return allocateUTF8(String(openedPages[$0][$1])); }, page, argument)));
        std::string result(text);
        free(text);
        return result;
    }
};

TEST_F(BrowserWindow, OpensThePageInANewTabWithoutAHandleOnThisOne)
{
    const halorin::platform::BrowserCommand command = halorin::platform::browserCommand();
    // With this form openUrlInBrowser takes the text as a program's name, not as a command line to
    // search for quotes, and an empty name would make it give up.
    EXPECT_EQ(command.form, halorin::platform::BrowserCommand::Form::Program);
    EXPECT_FALSE(command.text.empty()) << "a page must always have somewhere to open";

    halorin::platform::startProgram(command.text, "https://halorin.example.org/a?b=c&d");
    // Has to stop the test on failure: without a first page, the lookups below would index into
    // undefined and throw in JavaScript.
    ASSERT_EQ(openedCount(), 1);
    EXPECT_EQ(openedArgument(0, 0), "https://halorin.example.org/a?b=c&d");
    EXPECT_EQ(openedArgument(0, 1), "_blank");
    // noopener leaves the new page without a window.opener leading back here, and noreferrer keeps
    // this page's address out of the request.
    EXPECT_EQ(openedArgument(0, 2), "noopener,noreferrer");
}

TEST_F(BrowserWindow, OpensNothingWithoutAnAddress)
{
    // window.open would answer an empty address with a blank tab, so startProgram must not get as
    // far as calling it.
    halorin::platform::startProgram("browser", "");
    EXPECT_EQ(openedCount(), 0);
}

// --- Version --------------------------------------------------------------------------------------

TEST(BuiltInVersion, BelongsToTheProgramOnly)
{
    // Only the running program's own path yields version information; for another path the text is
    // empty and fileVersion has no value.
    EXPECT_FALSE(halorin::platform::versionInformation(halorin::platform::runningExecutablePath())
                     .empty());
    EXPECT_TRUE(halorin::platform::versionInformation("/other.wasm").empty());
    EXPECT_FALSE(halorin::platform::fileVersion("/other.wasm").has_value());
}

} // namespace
