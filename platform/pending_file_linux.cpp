// SPDX-License-Identifier: MIT
#include "platform/pending_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <system_error>

namespace halorin::platform {

namespace {

[[noreturn]] void fail(const std::string &what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// The names of temporary files that exist right now, for the signal handler: fixed storage, as a
// handler may neither allocate nor lock. A program writes one output at a time; a few slots spare.
constexpr int slotCount = 4;
char slotNames[slotCount][4096];
std::atomic<bool> slotUsed[slotCount];
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void removeAndDie(int signal)
{
    for (int i = 0; i < slotCount; ++i) {
        if (slotUsed[i].load())
            ::unlink(slotNames[i]);
    }
    // SA_RESETHAND gave the signal back its default action: dying of it tells the parent why.
    ::raise(signal);
}

void installHandlers()
{
    static const bool installed = [] {
        struct sigaction action = {};
        action.sa_handler = removeAndDie;
        action.sa_flags = SA_RESETHAND;
        ::sigemptyset(&action.sa_mask);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) {
            struct sigaction previous = {};
            ::sigaction(signal, nullptr, &previous);
            // A signal ignored by whoever started us (nohup) stays ignored.
            if (previous.sa_handler != SIG_IGN)
                ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

int claimSlot(const std::string &name)
{
    if (name.size() >= sizeof slotNames[0])
        return -1;
    for (int i = 0; i < slotCount; ++i) {
        if (!slotUsed[i].load()) {
            std::memcpy(slotNames[i], name.c_str(), name.size() + 1);
            slotUsed[i].store(true);
            return i;
        }
    }
    return -1;
}

void releaseSlot(int slot)
{
    if (slot >= 0)
        slotUsed[slot].store(false);
}

std::string temporaryName(const std::filesystem::path &target)
{
    static std::mt19937_64 random {std::random_device {}()};
    const auto folder
        = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    char suffix[17];
    const char *const digits = "0123456789abcdef";
    auto bits = random();
    for (char &c : std::span(suffix, 16)) {
        c = digits[bits & 15];
        bits >>= 4;
    }
    suffix[16] = 0;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + std::string.
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += suffix;
    name += ".tmp";
    return (folder / name).string();
}

// The permissions a file created now gets: 0666 less the umask, which can only be read by
// setting it.
mode_t createdMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

struct PendingFile::State
{
    std::filesystem::path target;
    std::FILE *stream = nullptr;
    int fd = -1;
    bool unnamed = false; // O_TMPFILE: no name until the commit
    std::string name; // the temporary name, when there is one
    int slot = -1;
};

PendingFile::PendingFile(const std::filesystem::path &target) : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.target = target;
    const auto folder
        = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // Linking an unnamed file into the folder goes through /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
        s.fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        s.unnamed = s.fd >= 0;
    }
    if (s.fd < 0) {
        installHandlers();
        for (int attempt = 0; attempt < 100 && s.fd < 0; ++attempt) {
            s.name = temporaryName(target);
            // The name is registered before the file exists, so that no signal can come
            // between its creation and its registration.
            s.slot = claimSlot(s.name);
            s.fd = ::open(s.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (s.fd < 0) {
                const int error = errno;
                releaseSlot(s.slot);
                s.slot = -1;
                if (error != EEXIST) {
                    errno = error;
                    fail("cannot create a temporary file in " + folder.string());
                }
            }
        }
        if (s.fd < 0)
            fail("cannot create a temporary file in " + folder.string());
    }
    // A replaced file keeps its permissions; a new one gets those any new file gets.
    struct stat targetStatus = {};
    const mode_t mode
        = ::stat(target.c_str(), &targetStatus) == 0 ? targetStatus.st_mode & 07777 : createdMode();
    ::fchmod(s.fd, mode);
    s.stream = ::fdopen(s.fd, "wb");
    if (!s.stream) {
        const int error = errno;
        ::close(s.fd);
        if (!s.name.empty())
            ::unlink(s.name.c_str());
        releaseSlot(s.slot);
        errno = error;
        fail("cannot write a temporary file in " + folder.string());
    }
}

PendingFile::~PendingFile()
{
    State &s = *m_state;
    if (s.stream)
        std::fclose(s.stream);
    if (!s.name.empty())
        ::unlink(s.name.c_str());
    releaseSlot(s.slot);
}

std::FILE *PendingFile::stream() const
{
    return m_state->stream;
}

void PendingFile::commit()
{
    State &s = *m_state;
    if (std::fflush(s.stream) != 0 || ::fsync(s.fd) != 0)
        fail("cannot write " + s.target.string());
    if (s.unnamed) {
        const std::string fdPath = "/proc/self/fd/" + std::to_string(s.fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            s.name = temporaryName(s.target);
            installHandlers();
            s.slot = claimSlot(s.name);
            if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, s.name.c_str(), AT_SYMLINK_FOLLOW)
                == 0)
                break;
            const int error = errno;
            releaseSlot(s.slot);
            s.slot = -1;
            s.name.clear();
            if (error != EEXIST) {
                errno = error;
                fail("cannot name the new " + s.target.string());
            }
        }
        if (s.name.empty())
            fail("cannot name the new " + s.target.string());
    }
    const int closed = std::fclose(s.stream);
    s.stream = nullptr;
    if (closed != 0)
        fail("cannot write " + s.target.string());
    if (::rename(s.name.c_str(), s.target.c_str()) != 0)
        fail("cannot replace " + s.target.string());
    s.name.clear();
    releaseSlot(s.slot);
    s.slot = -1;
}

} // namespace halorin::platform
