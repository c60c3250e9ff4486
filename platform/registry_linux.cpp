// SPDX-License-Identifier: MIT
//
// Linux has no registry. The one key the program reads, the command that opens web pages, is
// answered from the desktop's opener for them, xdg-open; every other key is missing.
#include "platform/registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace halorin::platform {

namespace {

constexpr std::string_view browserCommandKey = R"(htmlfile\shell\open\command)";

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The first executable regular file xdg-open in a directory of PATH. Empty and relative entries
// are passed over: which program opens a page must not depend on the working directory. So is a
// directory holding a '"', which the quoted command could not carry.
std::optional<std::string> findXdgOpen()
{
    const char *variable = std::getenv("PATH");
    // The search path execvp() falls back on.
    std::string_view path = variable ? variable : "/bin:/usr/bin";
    while (true) {
        const std::size_t colon = path.find(':');
        const std::string_view directory = path.substr(0, colon);
        if (directory.starts_with('/') && directory.find('"') == std::string_view::npos) {
            std::string candidate(directory);
            if (!candidate.ends_with('/'))
                candidate += '/';
            candidate += "xdg-open";
            struct stat status = {};
            if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode)
                && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        path.remove_prefix(colon + 1);
    }
}

class CommandKey final : public RegistryKey
{
public:
    explicit CommandKey(std::string command) : m_command(std::move(command)) { }

    std::optional<RegistryValue> value(const std::string &name) const override
    {
        if (!name.empty())
            return std::nullopt;
        return RegistryValue {RegistryValueType::String, m_command};
    }

private:
    std::string m_command;
};

class DesktopClassesRoot final : public ClassesRoot
{
public:
    std::unique_ptr<RegistryKey> openKey(const std::string &path) override
    {
        if (!equalsIgnoringAsciiCase(path, browserCommandKey))
            return nullptr;
        // Looked up afresh, so that installing or removing xdg-open takes effect at once.
        const std::optional<std::string> opener = findXdgOpen();
        if (!opener)
            return nullptr;
        return std::make_unique<CommandKey>('"' + *opener + R"(" "%1")");
    }
};

} // namespace

std::unique_ptr<ClassesRoot> openClassesRoot()
{
    return std::make_unique<DesktopClassesRoot>();
}

} // namespace halorin::platform
