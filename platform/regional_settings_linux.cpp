// SPDX-License-Identifier: MIT
#include "platform/regional_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace halorin::platform {

namespace {

// A locale object freed when it goes out of scope.
class Locale
{
public:
    explicit Locale(locale_t locale) : m_locale(locale) { }
    ~Locale()
    {
        if (m_locale)
            freelocale(m_locale);
    }
    Locale(const Locale &) = delete;
    Locale &operator=(const Locale &) = delete;

    locale_t get() const { return m_locale; }
    // Adds categories to the object; on failure the old one stays owned here.
    bool add(int mask, const char *name)
    {
        const locale_t extended = newlocale(mask, name, m_locale);
        if (!extended)
            return false;
        m_locale = extended;
        return true;
    }

private:
    locale_t m_locale;
};

// Makes a locale the calling thread's for the scope, for the multibyte conversions.
class ThreadLocale
{
public:
    explicit ThreadLocale(locale_t locale) : m_previous(uselocale(locale)) { }
    ~ThreadLocale() { uselocale(m_previous); }
    ThreadLocale(const ThreadLocale &) = delete;
    ThreadLocale &operator=(const ThreadLocale &) = delete;

private:
    locale_t m_previous;
};

} // namespace

char32_t systemDecimalSeparator()
{
    // The numeric locale the environment names now (LC_ALL, LC_NUMERIC, LANG), loaded as every
    // C program loads it, so a name whose locale is not installed gives the C locale's point.
    // Not setlocale, which would change the process's locale under Qt; not QLocale, which has
    // data of its own for locales the system lacks.
    Locale locale(newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr)));
    if (!locale.get())
        return U'.';
    // The decimal point is text in that locale's character set: decode it with its LC_CTYPE.
    const char *numericName = nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), locale.get());
    if (!numericName || !locale.add(LC_CTYPE_MASK, std::string(numericName).c_str()))
        return U'.';
    const char *point = nl_langinfo_l(RADIXCHAR, locale.get());
    const std::size_t length = point ? std::strlen(point) : 0;
    if (length == 0)
        return U'.';
    const ThreadLocale scope(locale.get());
    std::mbstate_t state {};
    wchar_t first = 0;
    // One character, taking the whole text, below code 256.
    if (std::mbrtowc(&first, point, length, &state) != length
        || static_cast<unsigned long>(first) >= 256)
        return U'.';
    return static_cast<char32_t>(first);
}

} // namespace halorin::platform
