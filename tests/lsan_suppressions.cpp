// SPDX-License-Identifier: MIT
//
// LeakSanitizer's suppressions for the test programs of the sanitizer build. glibc's newlocale
// (2.36) loses the list it makes of LOCPATH's folders on every call; the tests set LOCPATH to
// their own locales, the program never does.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}
