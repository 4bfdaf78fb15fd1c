// The dialogs' life cycle: they own themselves, go before the connection when the program closes,
// and leave nothing behind, also when their window cannot be made. Also run in the sanitizer build.
#include "tests/dialogs/DialogFixture.h"

#include "platform/kernel/Kernel.h"

namespace {

// Whether the document's connection was still open when the dialog's window got its last message.
std::vector<bool> g_connectionOpenAtDialogEnd;
WNDPROC g_dialogPrevious = nullptr;

LRESULT DialogSpy(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY) {
        auto* frame = DynamicDowncast<CFrameWnd>(AfxGetMainWnd());
        auto* doc = frame != nullptr ? DynamicDowncast<CBmpDoc>(frame->GetActiveDocument()) : nullptr;
        g_connectionOpenAtDialogEnd.push_back(doc != nullptr && doc->GetDatabase() != nullptr && doc->GetDatabase()->IsOpen());
    }
    return CallWindowProc(g_dialogPrevious, hWnd, message, wParam, lParam);
}

bool RefuseDialogs(const char* className) { return std::string(className) == "#32770"; }

class Lifecycle : public DialogTest {
protected:
    std::vector<Row> InitialRows() const override { return {{1, "one", 20, 20}}; }
};

TEST_F(Lifecycle, ClosingTheMainWindowDestroysAnOpenDialogBeforeTheConnection)
{
    for (const bool store : {false, true}) {
        SCOPED_TRACE(store ? "store" : "load");
        const std::size_t objects = GdiObjectCount();
        const std::size_t blocks = GlobalBlockCount();
        if (store) OpenStore();
        else OpenLoad();
        if (!store) {
            // A picture on show, so the dialog has something to release.
            Control<QComboBox>(IDC_BITMAPS)->setFocus();
            QTest::keyClick(Control(IDC_BITMAPS), Qt::Key_Down);
            ASSERT_TRUE(WaitFor([&] { return Load().m_pItem->GetSafeHandle() != nullptr; }));
        }
        g_connectionOpenAtDialogEnd.clear();
        g_dialogPrevious = SubclassWindowProc(dialog, &DialogSpy);
        if (store) {
            // The main window is disabled; the window system can still close it.
            FrameWidget()->close();
            ASSERT_TRUE(WaitFor([] { return theApp.m_pMainWnd == nullptr; }));
            EXPECT_EQ(g_connectionOpenAtDialogEnd, std::vector<bool>{true});
            EXPECT_FALSE(IsWindow(dialog));
            // The main window's own surfaces went too, so there are fewer objects than before.
            EXPECT_LE(GdiObjectCount(), objects);
            EXPECT_LE(GlobalBlockCount(), blocks);
            return;  // the program has ended
        }
        // The load dialog goes by Cancel; its picture with it.
        Click(IDCANCEL);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
        EXPECT_EQ(GdiObjectCount(), objects);
        EXPECT_EQ(GlobalBlockCount(), blocks);
    }
}

TEST_F(Lifecycle, ADialogWhoseWindowCannotBeMadeIsReleasedAndTheMainWindowStaysUsable)
{
    const std::size_t objects = GdiObjectCount();
    platform::SetCreationFault(&RefuseDialogs);
    for (const Qt::Key item : {Qt::Key_S, Qt::Key_L}) {
        QMenu* bitmap = Popup("Bitmap");
        QTest::mouseClick(MenuBar(), Qt::LeftButton, {}, MenuBar()->actionGeometry(bitmap->menuAction()).center());
        ASSERT_TRUE(WaitFor([&] { return bitmap->isVisible(); }));
        QTest::keyClick(bitmap, item);
        Settle(50);
        EXPECT_EQ(TopLevelTitled("Update Bitmap Database"), nullptr);
        EXPECT_EQ(TopLevelTitled("Display Database Bitmap"), nullptr);
        EXPECT_TRUE(IsWindowEnabled(Frame()->m_hWnd));
    }
    EXPECT_EQ(GdiObjectCount(), objects);
    platform::SetCreationFault(nullptr);
    // And the next attempt works.
    OpenLoad();
    EXPECT_EQ(Control<QComboBox>(IDC_BITMAPS)->count(), 1);
}

}  // namespace
