// The failure paths: no memory for the clipboard block, a block that cannot be locked, memory
// running out while a cut keeps its copy, and no drawing context. The program's calls to the
// platform are wrapped at link time (see CMakeLists.txt), and allocations can be made to fail.
#include "tests/picedit/PicEditFixture.h"

#include "framework/Exception.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace {

// Armed faults; each fires once.
bool g_failGlobalAlloc = false;
int g_failGlobalLockAt = 0;  // the n-th call from now fails
bool g_failGetDC = false;
std::size_t g_failAllocationOf = 0;  // bytes; 0: none

}  // namespace

extern "C" {
HGLOBAL __real__Z11GlobalAllocjj(UINT uFlags, DWORD dwBytes);
HGLOBAL __wrap__Z11GlobalAllocjj(UINT uFlags, DWORD dwBytes)
{
    if (std::exchange(g_failGlobalAlloc, false)) return nullptr;
    return __real__Z11GlobalAllocjj(uFlags, dwBytes);
}
void* __real__Z10GlobalLockP9HGLOBAL__(HGLOBAL hMem);
void* __wrap__Z10GlobalLockP9HGLOBAL__(HGLOBAL hMem)
{
    if (g_failGlobalLockAt > 0 && --g_failGlobalLockAt == 0) return nullptr;
    return __real__Z10GlobalLockP9HGLOBAL__(hMem);
}
HDC __real__Z5GetDCP6HWND__(HWND hWnd);
HDC __wrap__Z5GetDCP6HWND__(HWND hWnd)
{
    if (std::exchange(g_failGetDC, false)) return nullptr;
    return __real__Z5GetDCP6HWND__(hWnd);
}
}

// An allocation of the armed size fails as the system's would: the new-handler runs (the
// framework's throws its memory exception).
void* operator new(std::size_t size)
{
    if (g_failAllocationOf != 0 && size == g_failAllocationOf) {
        g_failAllocationOf = 0;
        if (std::new_handler handler = std::get_new_handler()) handler();
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace picedit_test {
namespace {

class Failures : public PicEditTest {
protected:
    void SetUp() override
    {
        PicEditTest::SetUp();
        ASSERT_NE(Attach(pic), nullptr);
        ASSERT_TRUE(pic.SetMask("9999"));
        ASSERT_TRUE(pic.SetText("1234", 0, FALSE, TRUE));
        SetClipboard("keep");
    }
};

TEST_F(Failures, NoClipboardBlock)
{
    const std::size_t blocks = GlobalBlockCount();
    SetSel(1, 3);
    g_failGlobalAlloc = true;
    EXPECT_EQ(Send(WM_COPY), 0);
    EXPECT_EQ(Clipboard(), "keep");
    // A cut removes the selection all the same.
    g_failGlobalAlloc = true;
    EXPECT_EQ(Send(WM_CUT), 0);
    EXPECT_EQ(Clipboard(), "keep");
    EXPECT_EQ(Text(), "14  ");
    EXPECT_EQ(GlobalBlockCount(), blocks);
}

TEST_F(Failures, AClipboardBlockThatCannotBeLocked)
{
    const std::size_t blocks = GlobalBlockCount();
    SetSel(1, 3);
    g_failGlobalLockAt = 1;
    EXPECT_EQ(Send(WM_COPY), 0);
    EXPECT_EQ(Clipboard(), "keep");
    EXPECT_EQ(GlobalBlockCount(), blocks);  // the block obtained was released
    // A paste whose clipboard data cannot be locked pastes nothing, but removes the selection;
    // so does one whose data the clipboard cannot make.
    for (int call : {2, 1}) {
        ASSERT_TRUE(pic.SetText("1234", 0, FALSE, TRUE));
        SetSel(1, 3);
        g_failGlobalLockAt = call;  // the second lock is the control's, the first the clipboard's
        EXPECT_EQ(Send(WM_PASTE), 1) << call;
        EXPECT_EQ(g_failGlobalLockAt, 0) << call;
        EXPECT_EQ(Text(), "14  ") << call;
        EXPECT_EQ(Selection(), (Sel{1, 1})) << call;
    }
    g_failGlobalLockAt = 0;
    EXPECT_EQ(GlobalBlockCount(), blocks);
}

TEST_F(Failures, MemoryRunningOutWhileACutKeepsItsCopy)
{
    // A text too long for the string's own buffer, so that keeping a copy allocates.
    const std::string sixty(60, 'X');
    ASSERT_TRUE(pic.SetMask(sixty.c_str()));
    ASSERT_TRUE(pic.SetText("abcdef", 0, FALSE, TRUE));
    const std::string before = Text();
    SetSel(0, 3);
    // The clipboard is busy, so the copy allocates nothing of that size.
    ASSERT_TRUE(::OpenClipboard(Item(kNextId)));
    g_failAllocationOf = sixty.size() + 1;
    EXPECT_EQ(Send(WM_CUT), 0);
    const bool fired = g_failAllocationOf == 0;
    g_failAllocationOf = 0;
    ::CloseClipboard();
    EXPECT_TRUE(fired);
    EXPECT_EQ(Text(), before);  // nothing removed
    EXPECT_EQ(Selection(), (Sel{0, 3}));
    // Without the fault the same cut removes the selection.
    EXPECT_EQ(Send(WM_CUT), 0);
    EXPECT_EQ(Text().substr(0, 3), "def");
}

TEST_F(Failures, NoDrawingContextMeansNoStrip)
{
    g_failGetDC = true;
    EXPECT_EQ(pic.GetTextWidth(2), -1);
    SetSel(4, 4);
    g_failGetDC = true;
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "123 ");
    EXPECT_EQ(pic.m_nKeepWidth, -1);  // the next paint repaints everything
}

}  // namespace
}  // namespace picedit_test
