// SPDX-License-Identifier: MIT
// An output put in place of its target only when committed.
#include "platform/pending_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks that a PendingFile reaches its target only through commit. Each test works in a folder of
// its own that starts with an out.txt holding "old", writes through the stream of the pending
// file, and then compares the target's text and the names in the folder. The listing matters as
// much as the text, since it would show a temporary file left behind.
std::string readFile(const fs::path &path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

class PendingFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("halorin-pending-"
               + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was stopped early leaves its folder behind, and its files would spoil the
        // listing.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "out.txt", std::ios::binary) << "old";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path m_folder;
};

TEST_F(PendingFileTest, DiscardedUnlessCommitted)
{
    {
        halorin::platform::PendingFile file(m_folder / "out.txt");
        std::fputs("new, never committed", file.stream());
        // Pushes the text out of the stdio buffer, so that the check below sees the target after a
        // real write.
        std::fflush(file.stream());
        EXPECT_EQ(readFile(m_folder / "out.txt"), "old");
    }
    EXPECT_EQ(readFile(m_folder / "out.txt"), "old");
    EXPECT_EQ(files(), std::vector<std::string> {"out.txt"});
}

TEST_F(PendingFileTest, CommitReplacesOrCreates)
{
    for (const char *name : {"out.txt", "new.txt"}) {
        halorin::platform::PendingFile file(m_folder / name);
        std::fputs("header placeholder\nrows\n", file.stream());
        // Rewritten in place before the commit, as a .cnv header's spans are.
        ASSERT_EQ(std::fseek(file.stream(), 0, SEEK_SET), 0);
        std::fputs("HEADER", file.stream());
        file.commit();
        EXPECT_EQ(readFile(m_folder / name), "HEADER placeholder\nrows\n") << name;
    }
    std::vector<std::string> names = files();
    // A directory is listed in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"new.txt", "out.txt"}));
}

TEST_F(PendingFileTest, NoFolderNoFile)
{
    // The error has to come from the constructor, before anything has been written.
    EXPECT_THROW(halorin::platform::PendingFile(m_folder / "missing" / "out.txt"),
                 std::system_error);
}

} // namespace
