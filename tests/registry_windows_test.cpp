// SPDX-License-Identifier: MIT
//
// HKEY_CLASSES_ROOT through the real registry calls. Each test gets a scratch key of its own
// below HKEY_CURRENT_USER and redirects HKEY_CLASSES_ROOT there for the process; keys written
// below HKEY_CURRENT_USER\Software\Classes would not show through HKEY_CLASSES_ROOT everywhere
// (Wine 8 does not merge them), and nothing is left behind in the real one.
#include "platform/browser_command.h"
#include "platform/registry_windows.h"

#include "windows_test_scaffolds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using halorin::platform::BrowserCommand;
using halorin::platform::openClassesRoot;
using halorin::platform::readString;
using halorin::platform::RegistryError;
using halorin::platform::RegistryValue;
using halorin::platform::RegistryValueType;

namespace {

// The same key twice: the narrow form goes to the code under test, the wide one to the tests'
// direct registry calls. They have to stay equal, or a test would write one key and read another.
constexpr const char *commandKey = R"(htmlfile\shell\open\command)";
constexpr const wchar_t *commandKeyW = LR"(htmlfile\shell\open\command)";

std::vector<BYTE> bytesOf(const std::wstring &text, bool terminated)
{
    const auto *begin = reinterpret_cast<const BYTE *>(text.c_str());
    // c_str() guarantees a NUL after the last character, so reading one more is within bounds.
    // With two-byte wchar_t, L"" gives two bytes when terminated and none otherwise.
    return {begin, begin + (text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t)};
}

class ClassesRootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test names are ASCII.
        const std::string_view test
            = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Test name and process id together keep tests, and runs at the same time, from sharing a
        // scratch key.
        m_classesRoot.emplace(L"Software\\Halorin test " + std::wstring(test.begin(), test.end())
                              + L"-" + std::to_wstring(::GetCurrentProcessId()));
        ASSERT_EQ(m_classesRoot->status(), ERROR_SUCCESS);
        m_scratch = m_classesRoot->key();
    }

    void TearDown() override
    {
        if (m_classesRoot) {
            // Removed explicitly rather than left to reset(), so that a key left behind shows as a
            // test failure.
            EXPECT_EQ(m_classesRoot->remove(), ERROR_SUCCESS);
        }
        m_classesRoot.reset();
    }

    // Creates the key at path below the scratch key and sets its value name.
    void setValue(const wchar_t *path, const wchar_t *name, DWORD type,
                  const std::vector<BYTE> &data)
    {
        HKEY key = nullptr;
        // Creates missing parent keys too, and opens the key if it already exists. A loop can
        // therefore call setValue on one path repeatedly, each call replacing the value before it.
        ASSERT_EQ(::RegCreateKeyExW(m_scratch, path, 0, nullptr, REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Only an EXPECT, since returning here would leave the key open. Empty data is passed as
        // null with size 0, which stores a value without any bytes.
        EXPECT_EQ(::RegSetValueExW(key, name, 0, type, data.empty() ? nullptr : data.data(),
                                   static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    void createKey(const wchar_t *path)
    {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(m_scratch, path, 0, nullptr, REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    std::optional<halorin::test_support::ScratchClassesRoot> m_classesRoot;
    // Borrowed from m_classesRoot: never closed here, and not to be used after the reset in
    // TearDown.
    HKEY m_scratch = nullptr;
};

TEST_F(ClassesRootTest, ReadsTextValuesAsStored)
{
    // Longer than any first guess of a buffer, in characters of two UTF-8 bytes.
    const std::wstring longText = L"\"C:\\" + std::wstring(3000, L'\u00E4') + L"\\b.exe\" %1";
    // Built separately from the wide text: 4 + 3000 + 10 characters, stored as 6028 bytes plus the
    // NUL, become 4 + 6000 + 10 = 6014 bytes of UTF-8.
    std::string longExpected = "\"C:\\";
    for (int i = 0; i < 3000; ++i)
        longExpected += "\u00E4";
    longExpected += "\\b.exe\" %1";
    struct Case
    {
        const char *what;
        DWORD type;
        std::vector<BYTE> stored;
        RegistryValueType expectedType;
        std::string expected;
    };
    // The text ends the same whether or not its NUL was stored. The odd length case has seven
    // bytes: three whole characters, which make up "x" with its quotes, and half of a fourth,
    // which is dropped.
    const Case cases[] = {
        {"quoted path with arguments", REG_SZ,
         bytesOf(LR"("C:\Program Files\Browser\browser.exe" -osint -url "%1")", true),
         RegistryValueType::String, R"("C:\Program Files\Browser\browser.exe" -osint -url "%1")"},
        {"empty", REG_SZ, bytesOf(L"", true), RegistryValueType::String, ""},
        {"empty without its NUL", REG_SZ, {}, RegistryValueType::String, ""},
        {"stored without its NUL", REG_SZ, bytesOf(LR"("C:\b.exe" "%1")", false),
         RegistryValueType::String, R"("C:\b.exe" "%1")"},
        {"odd length", REG_SZ, {'"', 0, 'x', 0, '"', 0, '!'}, RegistryValueType::String, R"("x")"},
        {"expandable, not expanded", REG_EXPAND_SZ,
         bytesOf(LR"("%ProgramFiles%\b.exe" "%1")", true), RegistryValueType::ExpandString,
         R"("%ProgramFiles%\b.exe" "%1")"},
        {"not only ASCII", REG_SZ, bytesOf(L"\"C:\\Br\u00E4user \u6D77\\b.exe\" %1", true),
         RegistryValueType::String, "\"C:\\Br\u00E4user \u6D77\\b.exe\" %1"},
        {"long", REG_SZ, bytesOf(longText, true), RegistryValueType::String, longExpected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A null name means the key's default value, which the reading side asks for as "".
        setValue(commandKeyW, nullptr, c.type, c.stored);
        const std::string &expected = c.expected;

        const auto key = openClassesRoot()->openKey(commandKey);
        ASSERT_NE(key, nullptr);
        const std::optional<RegistryValue> value = key->value("");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, c.expectedType);
        EXPECT_EQ(value->data, expected);
        // readString accepts both text types and, like value(), leaves %ProgramFiles% as it
        // stands.
        EXPECT_EQ(readString(*key, ""), expected);
    }
}

TEST_F(ClassesRootTest, OtherTypesRaiseWhenReadAsText)
{
    // The binary case holds the very bytes of a quoted x, so it is the type that decides, not
    // whether the data would read as text. The multi-string is given its length of 4 because its
    // inner NULs would otherwise end it after "a"; with the closing NUL it has five characters, or
    // ten bytes.
    const struct
    {
        DWORD type;
        RegistryValueType expectedType;
        std::vector<BYTE> stored;
    } cases[] = {
        {REG_DWORD, RegistryValueType::DWord, {1, 0, 0, 0}},
        {REG_BINARY, RegistryValueType::Binary, {'"', 0, 'x', 0, '"', 0}},
        {REG_MULTI_SZ, RegistryValueType::MultiString, bytesOf(std::wstring(L"a\0b\0", 4), true)},
        {REG_QWORD, RegistryValueType::Other, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        setValue(commandKeyW, nullptr, c.type, c.stored);

        const auto key = openClassesRoot()->openKey(commandKey);
        ASSERT_NE(key, nullptr);
        const std::optional<RegistryValue> value = key->value("");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, c.expectedType);
        // Data that is not text comes back byte for byte, NULs included, without conversion to
        // UTF-8.
        EXPECT_EQ(value->data, std::string(c.stored.begin(), c.stored.end()));
        EXPECT_THROW(readString(*key, ""), RegistryError);
    }
}

TEST_F(ClassesRootTest, MissingKeysAreNotCreated)
{
    // The key's parent exists, the key itself does not.
    createKey(LR"(htmlfile\shell\open)");

    // Missing at three depths: the last key of an existing path, a key below that missing one, and
    // a key directly below the root.
    for (const char *path : {commandKey, R"(htmlfile\shell\open\command\deeper)", "nothing"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(openClassesRoot()->openKey(path), nullptr);
    }

    HKEY key = nullptr;
    // Asked of the registry directly, as a key created by the attempts above would be found here.
    // On failure no handle is opened, so there is none to close.
    EXPECT_EQ(::RegOpenKeyExW(m_scratch, commandKeyW, 0, KEY_QUERY_VALUE, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(ClassesRootTest, AKeyWithoutDefaultValueReadsAsEmpty)
{
    // Only a value named "command" is set, so the key exists while its default value does not.
    setValue(commandKeyW, L"command", REG_SZ, bytesOf(LR"("C:\b.exe" "%1")", true));

    // Names are case-insensitive.
    const auto key = openClassesRoot()->openKey(R"(HTMLFile\Shell\Open\Command)");
    ASSERT_NE(key, nullptr);
    // value() tells a missing value from an empty one, which readString then merges into "".
    EXPECT_EQ(key->value(""), std::nullopt);
    EXPECT_EQ(readString(*key, ""), "");
    ASSERT_TRUE(key->value("command"));
    EXPECT_EQ(key->value("command")->data, R"("C:\b.exe" "%1")");
}

// Gives everyone exactly access to the key at path below parent.
DWORD allowOnly(HKEY parent, const wchar_t *path, DWORD access)
{
    EXPLICIT_ACCESSW entry {};
    entry.grfAccessPermissions = access;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    // ptstrName points to non-const text, so a literal cannot be passed directly.
    wchar_t everyone[] = L"EVERYONE";
    entry.Trustee.ptstrName = everyone;
    PACL acl = nullptr;
    if (const DWORD status = ::SetEntriesInAclW(1, &entry, nullptr, &acl))
        return status;
    // The owner may always change the access list.
    HKEY key = nullptr;
    // Asks for WRITE_DAC and nothing more, so this also opens a key that an earlier call has
    // restricted; the way back to full access depends on that.
    DWORD status = ::RegOpenKeyExW(parent, path, 0, WRITE_DAC, &key);
    if (status == ERROR_SUCCESS) {
        // PROTECTED_DACL keeps the parent's inheritable entries out. With them the key could grant
        // more than the one entry in acl.
        status = ::SetSecurityInfo(key, SE_REGISTRY_KEY,
                                   DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, acl, nullptr);
        ::RegCloseKey(key);
    }
    ::LocalFree(acl);
    return status;
}

TEST_F(ClassesRootTest, OpensWithQueryAccessOnly)
{
    setValue(commandKeyW, nullptr, REG_SZ, bytesOf(LR"("C:\b.exe" "%1")", true));
    ASSERT_EQ(allowOnly(m_scratch, commandKeyW, KEY_QUERY_VALUE), ERROR_SUCCESS);
    // Gives full access back on every way out of the test, a failed ASSERT included, and before
    // TearDown has to remove the key.
    struct Reopen
    {
        HKEY scratch;
        ~Reopen() { allowOnly(scratch, commandKeyW, KEY_ALL_ACCESS); }
    } reopen {m_scratch};

    // The restriction holds: any access beyond querying values is refused.
    const REGSAM beyond[] = {KEY_READ, KEY_ENUMERATE_SUB_KEYS, KEY_SET_VALUE, KEY_NOTIFY};
    // KEY_READ contains KEY_QUERY_VALUE but also enumeration and notification, and a request is
    // refused as a whole if any part of it is not granted.
    for (const REGSAM access : beyond) {
        HKEY probe = nullptr;
        EXPECT_EQ(::RegOpenKeyExW(m_scratch, commandKeyW, 0, access, &probe), ERROR_ACCESS_DENIED)
            << std::hex << access;
    }

    // Succeeds only if openKey asks for no more than KEY_QUERY_VALUE; with the customary KEY_READ
    // it would be refused like the probes above.
    const auto key = openClassesRoot()->openKey(commandKey);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(readString(*key, ""), R"("C:\b.exe" "%1")");
}

// The browser command as the program reads it: the registered command line, as stored.
TEST_F(ClassesRootTest, TheBrowserCommandIsTheRegisteredCommandLine)
{
    // Nothing is registered yet in the fresh scratch key, and that gives an empty command, not an
    // exception.
    EXPECT_EQ(halorin::platform::browserCommand().text, "");

    setValue(commandKeyW, nullptr, REG_SZ,
             bytesOf(LR"("C:\Program Files\Bräuser\b.exe" -url "%1")", true));
    BrowserCommand command = halorin::platform::browserCommand();
    EXPECT_EQ(command.form, BrowserCommand::Form::CommandLine);
    EXPECT_EQ(command.text, "\"C:\\Program Files\\Br\u00E4user\\b.exe\" -url \"%1\"");

    // Replaces the text with a number under the same name. Unlike a missing key, a value of the
    // wrong type is an error that reaches the caller.
    setValue(commandKeyW, nullptr, REG_DWORD, {1, 0, 0, 0});
    EXPECT_THROW(halorin::platform::browserCommand(), RegistryError);
}

} // namespace
