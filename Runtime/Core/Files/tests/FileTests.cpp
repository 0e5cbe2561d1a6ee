/*
 * Runs the file layer against a real temporary folder: whole-file helpers, the positioned File
 * object, directory operations, renames, lock checks and absolute paths. The fixture makes the
 * folder and sets it as the current directory, so "a.txt" and Path("a.txt") reach the same file.
 * Tests usually put their input in place with Write, then check the calls under test. The current
 * directory is state outside the fixture object, so TearDown has to reset it.
 */
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Core/Files/File.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"

namespace TARNWICK_TEST_UNIT {

// Each test works in its own fresh folder, which is also the current directory.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ondra-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        SetCurrentDirectory(m_Root);
    }
    void TearDown() override {
        ClearCurrentDirectory();
        DeleteFileOrDirectory(m_Root);
    }
    std::string Path(const std::string& name) const { return AppendPathName(m_Root, name); }
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), Path(name)));
    }

    std::string m_Root;
};

TEST_F(FilesTest, WholeFileRoundTrip) {
    const std::string text = "hello\nworld\0!";
    Write("a.txt", text);
    EXPECT_EQ(GetFileLength(Path("a.txt")), static_cast<int64_t>(text.size()));
    EXPECT_EQ(GetFileLength("a.txt"), static_cast<int64_t>(text.size())); // relative path
    std::string read;
    ASSERT_TRUE(ReadTextFile(read, "a.txt"));
    EXPECT_EQ(read, text);

    char buffer[5] = {};
    EXPECT_TRUE(ReadFileIntoBuffer("a.txt", buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "hello");
    char big[64];
    // The file is shorter than 64 bytes, and a request that cannot be filled counts as failure
    // here, unlike File::Read, which returns the shorter count.
    EXPECT_FALSE(ReadFileIntoBuffer("a.txt", big, sizeof(big)));

    read = "stale";
    EXPECT_FALSE(ReadTextFile(read, "missing.txt"));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(GetFileLength("missing.txt"), 0);

    Write("empty", "");
    EXPECT_TRUE(ReadTextFile(read, "empty"));
    EXPECT_TRUE(read.empty());
}

TEST_F(FilesTest, ReadsWritesAndPositions) {
    Write("data.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open("data.bin", kFileReadWrite));
    char buffer[4] = {};
    // Reads and writes share one position: this read at 2 takes 3 bytes and leaves 5,
    // ReadSequential goes on to 7, WriteAt(0) leaves 2, and Write puts "c" there.
    EXPECT_EQ(file.Read(2, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(file.GetPosition(), 5);
    EXPECT_EQ(file.ReadSequential(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "56");
    EXPECT_TRUE(file.WriteAt(0, "ab", 2));
    EXPECT_EQ(file.GetPosition(), 2);
    EXPECT_TRUE(file.Write("c", 1));
    EXPECT_EQ(file.Read(8, buffer, 4), 2u); // short read at the end is not an error
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.GetLength(), 10);
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.GetPath().empty());
    std::string text;
    ReadTextFile(text, "data.bin");
    EXPECT_EQ(text, "abc3456789");
}

TEST_F(FilesTest, FailedSeekSetsPositionAndNextReadSeeksAgain) {
    Write("data.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open("data.bin", kFileRead));
    char buffer[4];
    // A negative offset cannot be sought to. The position becomes -1, which matches no real
    // offset, so the read at 0 below cannot rely on a remembered place.
    EXPECT_EQ(file.Read(-5, buffer, 2), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Read(0, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");
    file.Close();
}

TEST_F(FilesTest, AppendStartsAtTheEnd) {
    Write("log.txt", "abc");
    File file;
    ASSERT_TRUE(file.Open("log.txt", kFileAppend));
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_TRUE(file.Write("de", 2));
    file.Close();
    std::string text;
    ReadTextFile(text, "log.txt");
    EXPECT_EQ(text, "abcde");
}

TEST_F(FilesTest, UnopenedAndMissingFiles) {
    File file;
    char buffer[4];
    EXPECT_EQ(file.Read(0, buffer, 4), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    EXPECT_FALSE(file.Open("nope/missing.bin", kFileRead, kFileOpenSilent));
    EXPECT_FALSE(file.Open("missing.bin", kFileRead, kFileOpenSilent | kFileOpenRetry));
    EXPECT_FALSE(file.Open("missing.bin", 7));
    EXPECT_TRUE(file.Close());
}

TEST_F(FilesTest, DirectoriesCreateListAndDelete) {
    EXPECT_TRUE(CreateDirectoryRecursive(Path("x/y/z")));
    EXPECT_TRUE(IsDirectory("x/y/z"));
    // An existing directory counts as success, while a file of that name, or a file in the middle
    // of the path, is a failure.
    EXPECT_TRUE(CreateDirectory("x"));
    Write("x/file", "1");
    EXPECT_FALSE(CreateDirectory("x/file"));
    EXPECT_FALSE(CreateDirectoryRecursive(Path("x/file")));
    EXPECT_FALSE(CreateDirectoryRecursive(Path("x/file/below")));
    EXPECT_TRUE(IsFile("x/file"));
    EXPECT_FALSE(IsFile("x"));

    for (const char* name : {".svn", "CVS", "notes~", "x.TMP", "keep.txt", "b.tmpx"})
        Write(std::string("x/") + name, "");
    std::set<std::string> entries;
    ASSERT_TRUE(ListDirectory("x", entries));
    // Names carry the listed folder's prefix, and the listing is one level deep: x/y appears
    // without x/y/z. The .TMP file is left out despite its capitals, but b.tmpx stays because the
    // whole extension has to match.
    const std::set<std::string> expected = {"x/b.tmpx", "x/file", "x/keep.txt", "x/y"};
    EXPECT_EQ(entries, expected);
    EXPECT_FALSE(ListDirectory("missing", entries));

    // The link points back at the test's root, so a delete that followed it would take the root as
    // well.
    ASSERT_EQ(symlink(m_Root.c_str(), Path("x/y/link").c_str()), 0);
    EXPECT_TRUE(DeleteFileOrDirectory("x"));
    EXPECT_FALSE(IsDirectory("x"));
    EXPECT_TRUE(IsDirectory(m_Root)); // the link was removed, not followed
    EXPECT_FALSE(DeleteFileOrDirectory("x"));
}

TEST_F(FilesTest, RenameUsesPathsUnchanged) {
    Write("old", "1");
    EXPECT_TRUE(RenameFile(Path("old"), Path("new")));
    EXPECT_TRUE(IsFile("new"));
    EXPECT_FALSE(RenameFile(Path("old"), Path("other")));
}

TEST_F(FilesTest, LockedFilesAndDirectories) {
    CreateDirectoryRecursive(Path("d/e"));
    Write("d/e/f", "1");
    EXPECT_FALSE(IsFileOrDirectoryLocked("d"));
    EXPECT_FALSE(IsFileOrDirectoryLocked("d/e/f"));
    EXPECT_FALSE(IsFileOrDirectoryLocked("nothing"));

    FILE* holder = std::fopen(Path("d/e/f").c_str(), "rb");
    ASSERT_NE(holder, nullptr);
    // flock locks belong to the open file description, not to the process, so a separate open in
    // this same process still meets the conflict.
    ASSERT_EQ(flock(fileno(holder), LOCK_EX), 0);
    EXPECT_TRUE(IsFileOrDirectoryLocked("d/e/f"));
    // The locked file sits two levels down, so a directory counts as locked when a file anywhere
    // below it is.
    EXPECT_TRUE(IsFileOrDirectoryLocked("d"));
    std::fclose(holder);
    EXPECT_FALSE(IsFileOrDirectoryLocked("d"));
}

TEST_F(FilesTest, MakeAbsolutePath) {
    EXPECT_EQ(MakeAbsolutePath("/abs"), "/abs");
    EXPECT_EQ(MakeAbsolutePath("rel"), m_Root + "/rel");
    EXPECT_EQ(MakeAbsolutePath(""), m_Root);
}

} // namespace TARNWICK_TEST_UNIT
