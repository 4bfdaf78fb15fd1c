// The store and load dialogs driven with real events: placement, Browse, the identifier through the
// picture edit, Save, the sorted list, the preview.
#include "tests/dialogs/DialogFixture.h"

#include "database/DBException.h"
#include "store/ZelmarRecordset.h"

#include <QClipboard>

#include <filesystem>

namespace {

using Table = std::vector<std::vector<std::string>>;

// ---- placement -------------------------------------------------------------------------------------
struct Placement {
    int screenW, screenH;  // the screen
    int width, height;     // the dialog's window
    int x, y;              // where it goes
};

class PlacementTest : public DialogTest, public ::testing::WithParamInterface<Placement> {
protected:
    std::optional<QSize> Screen() const override { return QSize(GetParam().screenW, GetParam().screenH); }
};

TEST_P(PlacementTest, EveryShowPlacesTheDialogAndDisablesTheMainWindow)
{
    const Placement& p = GetParam();
    OpenStore();
    EXPECT_FALSE(IsWindowEnabled(Frame()->m_hWnd));
    MoveWindow(dialog, 3, 7, p.width, p.height, TRUE);

    // Hiding enables the main window and moves nothing.
    ShowWindow(dialog, SW_HIDE);
    EXPECT_TRUE(IsWindowEnabled(Frame()->m_hWnd));
    RECT r{};
    GetWindowRect(dialog, &r);
    EXPECT_EQ((std::pair{r.left, r.top}), (std::pair{3, 7}));

    ShowWindow(dialog, SW_SHOW);
    EXPECT_FALSE(IsWindowEnabled(Frame()->m_hWnd));
    GetWindowRect(dialog, &r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top}), (std::vector<LONG>{p.x, p.y, p.width, p.height}));
}

std::string PlacementName(const ::testing::TestParamInfo<Placement>& info)
{
    const Placement& p = info.param;
    return "Screen" + std::to_string(p.screenW) + "x" + std::to_string(p.screenH) + "Window" + std::to_string(p.width) + "x" +
           std::to_string(p.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest,
                         ::testing::Values(Placement{640, 480, 300, 200, 170, 160},  // centred top above a third: a third
                                           Placement{1024, 768, 300, 200, 362, 284}, // centred
                                           Placement{640, 480, 645, 100, -2, 190},   // truncated toward zero
                                           Placement{640, 350, 200, 400, 220, 116}),  // taller than the screen
                         PlacementName);

// ---- the store dialog --------------------------------------------------------------------------------
class StoreDialogTest : public DialogTest {
protected:
    std::optional<QSize> Screen() const override { return QSize(1024, 768); }
    void SetUp() override
    {
        DialogTest::SetUp();
        pictures = dir + "/pictures";
        std::filesystem::create_directories(pictures);
    }
    std::string pictures;
};

TEST_F(StoreDialogTest, BrowseTypeAndSaveStoreThePictureAndSaveAgainReplacesIt)
{
    WriteBmp(pictures + "/PICTURE.BMP", 9, 5, 1);
    OpenStore();
    // The placeholder is gone; its place is the preview frame.
    EXPECT_EQ(GetDlgItem(dialog, IDC_PREVIEW), nullptr);
    EXPECT_GT(Store().m_rectPreview.right - Store().m_rectPreview.left, 0);

    Browse(pictures + "/PICTURE.BMP");
    EXPECT_EQ(Text(IDC_PATH), pictures + "/PICTURE.BMP");
    ASSERT_NE(Store().m_pItem->GetSafeHandle(), nullptr);

    Type(IDC_ID, "42");
    EXPECT_EQ(Text(IDC_ID), "42  ");  // the picture edit's template: digits, then blanks
    Type(IDC_DESCR, "Forty-two");
    Click(IDC_SAVE);
    EXPECT_EQ(Rows(), (Table{{"42", "Forty-two", std::to_string(14 + 9 * 4 * 5)}}));
    EXPECT_TRUE(IsWindowVisible(dialog));  // the dialog stays for the next picture

    WriteBmp(pictures + "/picture.Bmp", 3, 3, 2);
    Browse(pictures + "/picture.Bmp");
    Type(IDC_DESCR, " again");
    Click(IDC_SAVE);
    EXPECT_EQ(Rows(), (Table{{"42", "Forty-two again", std::to_string(14 + 3 * 4 * 3)}}));
}

TEST_F(StoreDialogTest, AFileThatIsNoBmpIsIgnoredAndAMissingOneClearsThePicture)
{
    WriteBmp(pictures + "/first.bmp", 4, 4, 3);
    WriteBmp(pictures + "/other.dib", 4, 4, 4);
    OpenStore();
    Browse(pictures + "/first.bmp");
    const HGDIOBJ first = Store().m_pItem->GetSafeHandle();
    ASSERT_NE(first, nullptr);

    Browse(pictures + "/other.dib");
    EXPECT_EQ(Text(IDC_PATH), pictures + "/first.bmp");
    EXPECT_EQ(Store().m_pItem->GetSafeHandle(), first);

    // A typed name without an extension gets .bmp; one that does not exist leaves no picture.
    const std::size_t objects = GdiObjectCount();
    Browse(pictures + "/missing");
    EXPECT_EQ(Text(IDC_PATH), pictures + "/missing.bmp");
    EXPECT_EQ(Store().m_pItem->GetSafeHandle(), nullptr);
    EXPECT_EQ(GdiObjectCount(), objects - 1);  // the first picture was deleted, not leaked

    // Saved now, the row has its identifier and description and no picture.
    Type(IDC_ID, "7");
    Type(IDC_DESCR, "none");
    Click(IDC_SAVE);
    EXPECT_EQ(Rows("SELECT ID, Descr, Bmp IS NULL FROM BITMAPS"), (Table{{"7", "none", "1"}}));
}

TEST_F(StoreDialogTest, NoIdentifierOrZeroStoresNothing)
{
    WriteBmp(pictures + "/p.bmp", 2, 2, 5);
    OpenStore();
    Browse(pictures + "/p.bmp");
    Type(IDC_DESCR, "nothing");
    Click(IDC_SAVE);  // four blanks
    Type(IDC_ID, "0");
    Click(IDC_SAVE);
    QTest::keyClick(Control(IDC_ID), Qt::Key_Home);
    QTest::keyClicks(Control(IDC_ID), "00");
    Click(IDC_SAVE);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // and nothing is said
}

TEST_F(StoreDialogTest, ADescriptionOfMoreThan255CharactersIsRefusedAndNothingIsStored)
{
    WriteBmp(pictures + "/p.bmp", 2, 2, 6);
    OpenStore();
    Browse(pictures + "/p.bmp");
    Type(IDC_ID, "12");
    // 255 characters of two bytes each are fine; one more is not. (Pasted with Ctrl+V: the test
    // keyboard types ASCII only.)
    const QString text = QString(255, QChar(0xE9));
    QApplication::clipboard()->setText(text);
    QTest::mouseClick(Control(IDC_DESCR), Qt::LeftButton);
    QTest::keyClick(Control(IDC_DESCR), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Text(IDC_DESCR), text.toStdString());
    Click(IDC_SAVE);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0][1], text.toStdString());

    QString seen;
    WhenReady([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
              [&seen] {
                  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                  seen = box->text();
                  QTest::keyClick(box, Qt::Key_Return);
              });
    Type(IDC_ID, "3");  // typed after the digits: the identifier is 123 now
    Type(IDC_DESCR, "x");
    Click(IDC_SAVE);
    EXPECT_TRUE(WaitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, "Please enter no more than 255 characters.");
    // Nothing was stored under the new identifier, and the old row is as it was.
    EXPECT_EQ(Rows("SELECT ID FROM BITMAPS"), (Table{{"12"}}));
    // The description field has the focus back, its text selected.
    EXPECT_TRUE(WaitFor([&] { return Control(IDC_DESCR)->hasFocus(); }));
}

TEST_F(StoreDialogTest, EnterExchangesTheFieldsAndKeepsTheDialogOpen)
{
    OpenStore();
    Type(IDC_ID, "5");
    Type(IDC_DESCR, "entered");
    QTest::keyClick(Control(IDC_DESCR), Qt::Key_Return);
    Settle();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(IsWindowEnabled(Frame()->m_hWnd));
    EXPECT_EQ(Store().m_pItem->m_strDescr, "entered");
    EXPECT_EQ(Store().m_pItem->m_nID, 5);
    EXPECT_TRUE(Rows().empty());  // exchanged, not stored
}

TEST_F(StoreDialogTest, CancelHidesAndDestroysTheDialogAndFreesItsPicture)
{
    WriteBmp(pictures + "/p.bmp", 8, 8, 7);
    const std::size_t objects = GdiObjectCount();
    OpenStore();
    Browse(pictures + "/p.bmp");
    const HWND closing = dialog;
    Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(closing); }));
    EXPECT_TRUE(IsWindowEnabled(Frame()->m_hWnd));
    EXPECT_EQ(GdiObjectCount(), objects);
    // Again, with the window's Close and the Cancel button.
    OpenStore();
    TopLevelTitled("Update Bitmap Database")->close();
    EXPECT_TRUE(WaitFor([&] { return TopLevelTitled("Update Bitmap Database") == nullptr; }));
    OpenStore();
    Click(IDCANCEL);
    EXPECT_TRUE(WaitFor([&] { return TopLevelTitled("Update Bitmap Database") == nullptr; }));
    EXPECT_TRUE(IsWindowEnabled(Frame()->m_hWnd));
}

// ---- the load dialog ---------------------------------------------------------------------------------
class LoadDialogTest : public DialogTest {
protected:
    std::optional<QSize> Screen() const override { return QSize(1024, 768); }
    std::vector<Row> InitialRows() const override
    {
        return {{3, "banana", 5, 4}, {1, "Apple", 30, 20}, {-7, "cherry", 64, 48}, {5, "apple", 2, 2}, {6, "apple", 3, 1}};
    }

    QComboBox* List() const { return Control<QComboBox>(IDC_BITMAPS); }
    std::vector<std::pair<std::string, long>> Entries() const
    {
        std::vector<std::pair<std::string, long>> entries;
        const HWND list = GetDlgItem(dialog, IDC_BITMAPS);
        for (int i = 0; i < List()->count(); ++i)
            entries.emplace_back(List()->itemText(i).toStdString(), static_cast<long>(SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
        return entries;
    }

    // The preview frame's pixels as the dialog shows them.
    std::vector<COLORREF> PreviewPixels() const
    {
        const CRect& r = Load().m_rectPreview;
        const HDC dc = GetDC(dialog);
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(dialog, dc);
        return pixels;
    }

    // The picture of a row stretched into a frame of the preview's size, as the test computes it.
    std::vector<COLORREF> Stretched(short id) const
    {
        const CRect& r = Load().m_rectPreview;
        CBmpItem item;
        CDatabase db;
        db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=BitmapDB;");
        item.Load(id, &db);
        BITMAP bm;
        item.GetObject(sizeof bm, &bm);
        const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        const HDC src = CreateCompatibleDC(screen);
        const HDC dst = CreateCompatibleDC(screen);
        const HBITMAP target = CreateCompatibleBitmap(screen, r.Width(), r.Height());
        SelectObject(src, item.GetSafeHandle());
        SelectObject(dst, target);
        StretchBlt(dst, 0, 0, r.Width(), r.Height(), src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) pixels.push_back(GetPixel(dst, x, y));
        DeleteDC(src);
        DeleteDC(dst);
        DeleteDC(screen);
        DeleteObject(target);
        return pixels;
    }

    // Chooses an entry with the arrow keys on the closed list, as a person can.
    void Choose(int index)
    {
        List()->setFocus();
        const int at = List()->currentIndex() < 0 ? -1 : List()->currentIndex();
        for (int i = at; i < index; ++i) QTest::keyClick(List(), Qt::Key_Down);
        for (int i = at; i > index; --i) QTest::keyClick(List(), Qt::Key_Up);
        Settle();
    }
};

TEST_F(LoadDialogTest, TheListIsSortedWithoutRegardToCaseAndEveryEntryCarriesItsIdentifier)
{
    OpenLoad();
    // Equal texts keep the order of the table; each entry its own identifier.
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, long>>{{"Apple", 1}, {"apple", 5}, {"apple", 6}, {"banana", 3}, {"cherry", -7}}));
    EXPECT_EQ(List()->currentIndex(), -1);  // nothing chosen yet
    EXPECT_EQ(Load().m_pItem->GetSafeHandle(), nullptr);
}

TEST_F(LoadDialogTest, ChoosingAnEntryPaintsItsPictureStretchedIntoTheFrame)
{
    OpenLoad();
    Choose(0);  // "Apple", 30 x 20, stretched to the frame
    ASSERT_NE(Load().m_pItem->GetSafeHandle(), nullptr);
    EXPECT_EQ(Load().m_pItem->m_nID, 1);
    EXPECT_EQ(PreviewPixels(), Stretched(1));
    Choose(4);  // "cherry", a negative identifier, shrunk: averaged
    EXPECT_EQ(Load().m_pItem->m_nID, -7);
    EXPECT_EQ(PreviewPixels(), Stretched(-7));
    // Every step through the closed list loads: up one is "banana".
    QTest::keyClick(List(), Qt::Key_Up);
    Settle();
    EXPECT_EQ(Load().m_pItem->m_nID, 3);
    EXPECT_EQ(PreviewPixels(), Stretched(3));
}

TEST_F(LoadDialogTest, ARowDeletedAfterTheListWasFilledKeepsThePreviousPicture)
{
    OpenLoad();
    Choose(3);  // banana
    const std::vector<COLORREF> shown = PreviewPixels();
    odbc->Execute("BitmapDB", "DELETE FROM BITMAPS WHERE ID = -7");
    Choose(4);  // cherry, gone
    EXPECT_EQ(Load().m_pItem->m_nID, -7);
    EXPECT_EQ(Load().m_pItem->m_strDescr, "banana");
    EXPECT_EQ(PreviewPixels(), shown);
}

TEST_F(LoadDialogTest, ADatabaseFailureWhileFillingWritesItsTwoTextsToTheDebugOutput)
{
    // What the failure says, read the same way the dialog reads it.
    odbc->Execute("BitmapDB", "ALTER TABLE BITMAPS RENAME TO GONE");
    CString error, state;
    try {
        zelmarRecordset rs(Document()->GetDatabase());
        rs.Open(1, nullptr, 0);
    } catch (const CDBException& e) {
        error = e.m_strError;
        state = e.m_strStateNativeOrigin;
    }
    ASSERT_FALSE(error.IsEmpty());
    testing::internal::CaptureStderr();
    OpenLoad();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find(std::string(error.str()) + std::string(state.str())), std::string::npos) << output;
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(IsWindowVisible(dialog));  // usable all the same
}

TEST_F(LoadDialogTest, AnEmptyTableGivesAnEmptyListAndNoOutput)
{
    odbc->Execute("BitmapDB", "DELETE FROM BITMAPS");
    testing::internal::CaptureStderr();
    OpenLoad();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(output.find("State:"), std::string::npos) << output;
}

}  // namespace
