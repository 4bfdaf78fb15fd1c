// Global memory blocks, files and profile files.
#include "platform/kernel/Kernel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Exercises the kernel layer: movable memory blocks, file handles with their read position, and
// profile (ini) files. Memory is reached by locking a handle, and a block must be unlocked again
// before it can grow. The file tests work in a temporary folder from the Files fixture and use
// testsupport to prepare or inspect the contents independently of the calls under test.
// GlobalBlockCount and OpenFileCount show whether blocks or files are left behind.
TEST(GlobalMemory, ZeroInitAndGrowingKeepTheBytesAndClearTheNewOnes)
{
    const std::size_t before = GlobalBlockCount();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    // A non-zero fill tells kept bytes from cleared ones after the block grows.
    std::memset(p, 0xAB, 16);
    // A locked block cannot move, so it cannot grow.
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), nullptr);
    // FALSE is the good result here: the lock count has dropped to zero.
    EXPECT_FALSE(GlobalUnlock(h));
    ASSERT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 100000u);
    // The handle stays the same but the memory may have moved, so the old pointer must not be used
    // after growing. The checks below take both sides of the old end, bytes 15 and 16, and the
    // last new byte.
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[0], 0xAB);
    EXPECT_EQ(p[15], 0xAB);
    EXPECT_EQ(p[16], 0);
    EXPECT_EQ(p[99999], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(GlobalMemory, StaleAndZeroByteHandles)
{
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    // Even a block of no bytes gives a pointer that is not null, so callers can tell it from a
    // failed lock.
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);
    // A freed handle is refused everywhere and never reaches freed memory.
    EXPECT_EQ(GlobalLock(empty), nullptr);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(empty), empty);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalReAlloc(empty, 10, GMEM_MOVEABLE), nullptr);
}

class Files : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so this call runs anew for
    // each.
    std::string dir = testsupport::MakeTempDir("kernel");
};

TEST_F(Files, ReadSeekAndShortReadsAtTheEnd)
{
    const std::string path = dir + "/data.bin";
    testsupport::WriteFile(path, "0123456789");
    OFSTRUCT of;
    const HFILE f = OpenFile(path.c_str(), &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(OpenFileCount(), 1u);
    char buffer[16] = {};
    EXPECT_EQ(_lread(f, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Four bytes were read, so two back from 4 is 2; the next read asks for 16 and gets the
    // remaining 10 - 2 = 8.
    EXPECT_EQ(_llseek(f, -2, FILE_CURRENT), 2);
    EXPECT_EQ(_lread(f, buffer, 16), 8u);  // short: the file ends
    EXPECT_EQ(std::string(buffer, 8), "23456789");
    // At the end of the file a read returns 0, which is distinct from the error value a closed
    // handle gives below.
    EXPECT_EQ(_lread(f, buffer, 16), 0u);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(OpenFileCount(), 0u);
    EXPECT_EQ(_lread(f, buffer, 1), static_cast<UINT>(HFILE_ERROR));  // closed
}

TEST_F(Files, WhatCannotBeOpenedAsAFile)
{
    const std::string fifo = dir + "/pipe";
    // Opening a pipe for reading normally waits for a writer, and this one has none. The table
    // expects the same error code for it as for a folder.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int error;
    };
    // A missing file, a folder and a named pipe (which must not block the open).
    for (const Case& c : {Case{dir + "/missing.bmp", ENOENT}, Case{dir, EISDIR}, Case{fifo, EISDIR}}) {
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(c.path.c_str(), &of, OF_READ), HFILE_ERROR) << c.path;
        EXPECT_EQ(of.nErrCode, c.error) << c.path;
    }
    EXPECT_EQ(OpenFile(nullptr, nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(Files, CreateTruncatesAndWrites)
{
    const std::string path = dir + "/out.bin";
    // The old text is longer than the new one; without truncation the file would read "new
    // contents".
    testsupport::WriteFile(path, "old contents");
    OFSTRUCT of;
    const HFILE f = OpenFile(path.c_str(), &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "new", 3), 3u);
    _lclose(f);
    EXPECT_EQ(testsupport::ReadFile(path), "new");
    // OF_EXIST only asks whether the file is there: the result is 0 and no file stays open.
    EXPECT_EQ(OpenFile(path.c_str(), &of, OF_EXIST), 0);
    EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(Files, ProfileKeysAreFoundWithoutRegardToCaseAndWrittenInPlace)
{
    const std::string path = dir + "/sub/app.ini";  // the folder is made on first write
    char value[64];
    // With no file yet, the default is copied; the result counts its 4 characters without the
    // terminator.
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "none", value, sizeof value, path.c_str()), 4u);
    EXPECT_STREQ(value, "none");
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", "/tmp/a.tvl", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Settings", "PreviewPages", "1", path.c_str()));
    // Section and key differ in case from the earlier writes; the new key has to join the existing
    // section, and the next write has to replace File1.
    ASSERT_TRUE(WritePrivateProfileString("recent file list", "FILE2", "/tmp/b.tvl", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "file1", "/tmp/c.tvl", path.c_str()));
    GetPrivateProfileString("RECENT FILE LIST", "File1", "", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "/tmp/c.tvl");
    GetPrivateProfileString("Recent File List", "File2", "", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "/tmp/b.tvl");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 0, path.c_str()), 1u);
    // A null value removes the key, so the read that follows falls back to its default.
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", nullptr, path.c_str()));
    GetPrivateProfileString("Recent File List", "File1", "gone", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "gone");
    // One section each, no duplicates.
    const std::string text = testsupport::ReadFile(path);
    EXPECT_EQ(text.find("[Recent File List]"), text.rfind("[Recent File List]"));
    // A short buffer is filled and terminated.
    char tiny[4];
    // Four bytes hold three characters and the terminator, so the result is 3.
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File2", "", tiny, sizeof tiny, path.c_str()), 3u);
    EXPECT_STREQ(tiny, "/tm");
}

}  // namespace
