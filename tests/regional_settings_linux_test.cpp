// SPDX-License-Identifier: MIT
//
// The decimal separator from the locale variables, as the C library loads their locale. The
// locales are the tests' own, compiled by the build into HALORIN_TEST_LOCALES: de_DE with its
// comma, and two that differ from C only in their decimal point, in UTF-8 and in Latin-1.
#include "platform/regional_settings.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

constexpr const char *variables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};
constexpr int variableCount = 4;

class RegionalSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < variableCount; ++i) {
            if (const char *value = ::getenv(variables[i]))
                m_saved[i] = value;
        }
        // Only the tests' locales are installed.
        ::setenv("LOCPATH", HALORIN_TEST_LOCALES, 1);
    }

    void TearDown() override
    {
        set(m_saved[0], m_saved[1], m_saved[2]);
        if (m_saved[3])
            ::setenv(variables[3], m_saved[3]->c_str(), 1);
        else
            ::unsetenv(variables[3]);
    }

    // Each variable set to its text, or unset for none.
    static void set(std::optional<std::string> all, std::optional<std::string> numeric,
                    std::optional<std::string> lang)
    {
        const std::optional<std::string> *values[] = {&all, &numeric, &lang};
        for (int i = 0; i < 3; ++i) {
            if (*values[i])
                ::setenv(variables[i], (*values[i])->c_str(), 1);
            else
                ::unsetenv(variables[i]);
        }
    }

private:
    std::optional<std::string> m_saved[variableCount];
};

TEST_F(RegionalSettings, DecimalSeparatorFollowsTheLocaleVariables)
{
    const auto none = std::nullopt;
    const struct
    {
        std::optional<std::string> all;
        std::optional<std::string> numeric;
        std::optional<std::string> lang;
        char32_t separator;
    } cases[] = {
        {"de_DE.UTF-8", none, none, U','},
        {"C.UTF-8", none, none, U'.'},
        // A locale named but not installed is the C locale, whatever the name suggests.
        {"fr_FR.UTF-8", none, none, U'.'},
        {"de_DE", none, none, U'.'},
        {none, none, "fr_FR.UTF-8", U'.'},
        // LC_ALL before LC_NUMERIC before LANG; an empty one counts as unset.
        {"C.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", U'.'},
        {"de_DE.UTF-8", "C.UTF-8", "C.UTF-8", U','},
        {none, "de_DE.UTF-8", "C.UTF-8", U','},
        {none, "C.UTF-8", "de_DE.UTF-8", U'.'},
        {"", "C.UTF-8", "de_DE.UTF-8", U'.'},
        {none, none, "de_DE.UTF-8", U','},
        {none, "", "de_DE.UTF-8", U','},
        // A missing LC_ALL does not give way to the others.
        {"fr_FR.UTF-8", "de_DE.UTF-8", none, U'.'},
        // None at all is the C locale.
        {none, none, none, U'.'},
        {"C", "de_DE.UTF-8", none, U'.'},
        {"POSIX", none, "de_DE.UTF-8", U'.'},
        // The point is decoded in its locale's character set: one byte in Latin-1, two in UTF-8.
        {"middle_dot.ISO-8859-1", none, none, U'\u00B7'},
        {"middle_dot.UTF-8", none, none, U'\u00B7'},
        {none, "middle_dot.UTF-8", "de_DE.UTF-8", U'\u00B7'},
        // The Arabic decimal separator is above 255.
        {"arabic_point.UTF-8", none, none, U'.'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.all.value_or("-") + " " + c.numeric.value_or("-") + " "
                     + c.lang.value_or("-"));
        set(c.all, c.numeric, c.lang);
        // Each call reads the variables afresh.
        EXPECT_EQ(halorin::platform::systemDecimalSeparator(), c.separator);
        // The locale it decoded in was the thread's for the call only.
        EXPECT_EQ(::uselocale(static_cast<locale_t>(nullptr)), LC_GLOBAL_LOCALE);
    }
}

} // namespace
