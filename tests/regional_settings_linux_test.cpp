// SPDX-License-Identifier: MIT
//
// The decimal separator from the locale variables, looked up in the C library's order.
#include "platform/regional_settings.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

namespace {

constexpr const char *variables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

class RegionalSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            if (const char *value = ::getenv(variables[i]))
                m_saved[i] = value;
        }
    }

    void TearDown() override { set(m_saved[0], m_saved[1], m_saved[2]); }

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
    std::optional<std::string> m_saved[3];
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
        {"en_US.UTF-8", none, none, U'.'},
        // LC_ALL before LC_NUMERIC before LANG; an empty one counts as unset.
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", U'.'},
        {none, "de_DE.UTF-8", "en_US.UTF-8", U','},
        {"", "en_US", "de_DE", U'.'},
        {none, none, "fr_FR.ISO-8859-1", U','},
        {none, "", "fr_FR", U','},
        // None at all is the C locale.
        {none, none, none, U'.'},
        {"C", "de_DE.UTF-8", none, U'.'},
        {"POSIX", none, "de_DE.UTF-8", U'.'},
        // The Arabic decimal separator is above 255.
        {"ar_EG.UTF-8", none, none, U'.'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.all.value_or("-") + " " + c.numeric.value_or("-") + " "
                     + c.lang.value_or("-"));
        set(c.all, c.numeric, c.lang);
        // Each call reads the variables afresh.
        EXPECT_EQ(halorin::platform::systemDecimalSeparator(), c.separator);
    }
}

} // namespace
