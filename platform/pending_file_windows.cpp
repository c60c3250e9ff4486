// SPDX-License-Identifier: MIT
//
// The temporary file is opened with FILE_SHARE_DELETE, so that the console's Ctrl+C handler can
// delete it while it is still open: Windows removes it when the process ends and its handle
// closes. MoveFileExW then replaces the target in one step, which a plain rename does not.
#include <windows.h>

#include "platform/pending_file.h"

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cwchar>
#include <random>
#include <string>
#include <system_error>

namespace halorin::platform {

namespace {

// Writes a file's new contents to a temporary sibling and puts it in the target's place only on
// commit(). The constructor creates that file and wraps its handle in a C stream, callers write
// through stream(), and commit() flushes, closes and renames. Without a successful commit() the
// destructor deletes the temporary file. A small static table of slots shares the names with the
// console handler, which deletes them on an interrupt.
[[noreturn]] void fail(DWORD error, const std::string &what)
{
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

constexpr int slotCount = 4;
wchar_t slotNames[slotCount][MAX_PATH + 64];
std::atomic<bool> slotUsed[slotCount];

BOOL WINAPI removeOnInterrupt(DWORD)
{
    for (int i = 0; i < slotCount; ++i) {
        if (slotUsed[i].load())
            DeleteFileW(slotNames[i]);
    }
    return FALSE; // the default handler ends the process
}

int claimSlot(const std::wstring &name)
{
    static const bool installed = SetConsoleCtrlHandler(removeOnInterrupt, TRUE) != 0;
    (void)installed;
    // The array needs room for the terminator: with MAX_PATH at 260 it holds 324 units, so the
    // longest name is 323.
    if (name.size() >= MAX_PATH + 64)
        return -1;
    for (int i = 0; i < slotCount; ++i) {
        if (!slotUsed[i].load()) {
            // The handler runs on a thread of its own, so the name must be complete before the
            // flag shows it.
            std::wmemcpy(slotNames[i], name.c_str(), name.size() + 1);
            slotUsed[i].store(true);
            return i;
        }
    }
    // With no slot free the file is still written; only the removal on interrupt is lost.
    return -1;
}

void releaseSlot(int slot)
{
    if (slot >= 0)
        slotUsed[slot].store(false);
}

} // namespace

struct PendingFile::State
{
    std::filesystem::path target;
    std::wstring name;
    std::FILE *stream = nullptr;
    int slot = -1;
};

PendingFile::PendingFile(const std::filesystem::path &target) : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.target = target;
    // The target's own folder keeps the rename on one volume, since MoveFileExW is not told it may
    // copy. A bare "a.txt" gives ".".
    const auto folder
        = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    static std::mt19937_64 random {std::random_device {}()};
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[17];
        std::swprintf(suffix, 17, L"%016llx", static_cast<unsigned long long>(random()));
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on L"." + wstring.
        std::wstring name = L".";
        name += target.filename().wstring();
        name += L'.';
        name += suffix;
        name += L".tmp";
        s.name = (folder / name).wstring();
        // Claimed before the file exists, so an interrupt right after creation already finds the
        // name.
        s.slot = claimSlot(s.name);
        file = CreateFileW(s.name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            releaseSlot(s.slot);
            s.slot = -1;
            // Only a name collision earns another attempt, up to 100; other errors throw at once.
            if (error != ERROR_FILE_EXISTS)
                fail(error, "cannot create a temporary file in " + folder.string());
        }
    }
    if (file == INVALID_HANDLE_VALUE)
        fail(ERROR_FILE_EXISTS, "cannot create a temporary file in " + folder.string());
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    s.stream = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (!s.stream) {
        // Once _open_osfhandle succeeds, the descriptor owns the handle, so exactly one of the two
        // is closed. The destructor does not run after a throwing constructor, hence the cleanup
        // here.
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(file);
        DeleteFileW(s.name.c_str());
        releaseSlot(s.slot);
        fail(ERROR_OUTOFMEMORY, "cannot write a temporary file in " + folder.string());
    }
}

PendingFile::~PendingFile()
{
    State &s = *m_state;
    if (s.stream)
        std::fclose(s.stream);
    if (!s.name.empty())
        DeleteFileW(s.name.c_str());
    releaseSlot(s.slot);
}

std::FILE *PendingFile::stream() const
{
    return m_state->stream;
}

void PendingFile::commit()
{
    State &s = *m_state;
    if (std::fflush(s.stream) != 0 || _commit(_fileno(s.stream)) != 0)
        fail(GetLastError(), "cannot write " + s.target.string());
    const int closed = std::fclose(s.stream);
    // Cleared before the check, so that the destructor never closes the stream twice.
    s.stream = nullptr;
    if (closed != 0)
        fail(GetLastError(), "cannot write " + s.target.string());
    if (!MoveFileExW(s.name.c_str(), s.target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(GetLastError(), "cannot replace " + s.target.string());
    // An empty name tells the destructor there is nothing to delete.
    s.name.clear();
    releaseSlot(s.slot);
    // Keeps the destructor from freeing a slot that another object has claimed since.
    s.slot = -1;
}

} // namespace halorin::platform
