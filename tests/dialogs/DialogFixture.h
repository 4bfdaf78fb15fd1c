// The program with a data source of its own, and the store and load dialogs reached the way a
// person reaches them: the Bitmap menu, the mouse and the keyboard.
#pragma once

#include "database/Database.h"
#include "dialogs/LoadBmpDlg.h"
#include "dialogs/StoreBmpDlg.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Window.h"
#include "res/Resource.h"
#include "store/BmpItem.h"
#include "tests/app/ShellFixture.h"
#include "tests/dib/BmpBuilder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>

// Sets up a SQLite data source, an optional screen size and any starting rows, then drives the
// dialogs through the menu, mouse and keyboard. Opening a dialog puts its window handle in
// `dialog`, and the helpers that click, type, browse or read text all look their controls up
// through that handle, so OpenStore or OpenLoad has to come first. Rows goes around the dialogs
// and queries the table itself, which lets a test compare what was stored with what was shown.
class DialogTest : public ShellTest {
protected:
    // Rows stored before the program starts: identifier, description, picture size.
    struct Row {
        short id;
        const char* descr;
        int width, height;
    };
    virtual std::vector<Row> InitialRows() const { return {}; }
    // A screen of this size for the offscreen platform; none keeps its default.
    virtual std::optional<QSize> Screen() const { return std::nullopt; }

    void BeforeStart() override
    {
        odbc->AddSqliteDsn("BitmapDB", dir + "/bitmaps.db");
        if (const auto screen = Screen()) {
            const std::string config = dir + "/screen.json";
            testsupport::WriteFile(config, "{\"windowFrameMargins\":false,\"screens\":[{\"name\":\"s0\",\"x\":0,\"y\":0,\"width\":" +
                                               std::to_string(screen->width()) + ",\"height\":" + std::to_string(screen->height()) +
                                               ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}");
            // Qt picks its platform when the application object is constructed, so the variable
            // must be set by then; the final 1 replaces a value already present.
            setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
        }
        // Without rows the database is not opened here at all.
        if (const std::vector<Row> rows = InitialRows(); !rows.empty()) {
            CDatabase db;
            db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=BitmapDB;");
            for (const Row& r : rows) {
                CBmpItem item;
                item.m_nID = r.id;
                item.m_strDescr = r.descr;
                // The seed follows the identifier, so a row's picture is repeatable; adding 1000
                // keeps small negative identifiers positive, -7 giving 993.
                item.Attach(Picture(r.width, r.height, static_cast<unsigned>(r.id + 1000)));
                item.Store(&db);
            }
        }
    }

    // A display bitmap of distinct pixels.
    static HBITMAP Picture(int width, int height, unsigned seed)
    {
        std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        std::uint32_t x = seed * 2654435761u + 3;
        for (auto& p : px) {
            x = x * 1664525u + 1013904223u;
            // The shift leaves 24 bits of colour and a zero top byte.
            p = x >> 8;
        }
        return CreateBitmap(width, height, 1, 32, px.data());
    }

    // A .bmp file of a width x height 24-bit picture.
    static void WriteBmp(const std::string& path, int width, int height, unsigned seed)
    {
        std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(height), std::vector<std::uint32_t>(static_cast<std::size_t>(width)));
        std::uint32_t x = seed;
        for (auto& row : rows)
            for (auto& p : row) {
                x = x * 1664525u + 1013904223u;
                p = x >> 8;
            }
        bmp::File f;
        f.width = width;
        f.height = height;
        // PackRows pads each row to four bytes: 9 pixels take 27 bytes and are written as 28.
        f.bits = bmp::PackRows(rows, 24);
        f.Write(path);
    }

    void OpenFromBitmapMenu(Qt::Key mnemonic, const char* title)
    {
        QMenu* bitmap = Popup("Bitmap");
        QTest::mouseClick(MenuBar(), Qt::LeftButton, {}, MenuBar()->actionGeometry(bitmap->menuAction()).center());
        ASSERT_TRUE(WaitFor([&] { return bitmap->isVisible(); }));
        QTest::keyClick(bitmap, mnemonic);
        // Waits for activation as well as existence, because later keystrokes need the active
        // window. On a timeout the function returns with `dialog` unchanged.
        ASSERT_TRUE(WaitFor([&] { return TopLevelTitled(title) != nullptr && TopLevelTitled(title)->isActiveWindow(); })) << title;
        dialog = platform::user::WindowOfWidget(TopLevelTitled(title));
        ASSERT_NE(dialog, nullptr);
    }
    void OpenStore() { OpenFromBitmapMenu(Qt::Key_S, "Update Bitmap Database"); }
    void OpenLoad() { OpenFromBitmapMenu(Qt::Key_L, "Display Database Bitmap"); }

    // The cast is unchecked, so this is valid only while the store dialog is the open one; Load
    // has the same condition.
    CStoreBmpDlg& Store() const { return *static_cast<CStoreBmpDlg*>(CWnd::FromHandlePermanent(dialog)); }
    CLoadBmpDlg& Load() const { return *static_cast<CLoadBmpDlg*>(CWnd::FromHandlePermanent(dialog)); }

    template <class W = QWidget>
    W* Control(int id) const
    {
        // Gives null when the widget is not a W.
        return qobject_cast<W*>(platform::user::OuterWidget(GetDlgItem(dialog, id)));
    }

    void Click(int id) const { QTest::mouseClick(Control(id), Qt::LeftButton); }
    // Types into a field after clicking it, as a person does.
    void Type(int id, const QString& text) const
    {
        // The field is not cleared: typing " again" after "Forty-two" leaves "Forty-two again".
        QWidget* field = Control(id);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, text);
    }
    void Browse(const std::string& path)
    {
        // The answer must be arranged before the click that brings up the file dialog.
        AnswerFileDialog(path);
        Click(IDC_BROWSE);
        Settle();
    }
    std::string Text(int id) const
    {
        // Room for 255 two-byte characters, 510 bytes, and the terminator; longer text is cut.
        char buffer[512] = {};
        GetWindowText(GetDlgItem(dialog, id), buffer, sizeof buffer);
        return buffer;
    }

    // The third column is the stored size in bytes: a 9 x 5 picture gives 14 + 9 * 4 * 5 = 194.
    std::vector<std::vector<std::string>> Rows(const std::string& sql = "SELECT ID, Descr, length(Bmp) FROM BITMAPS ORDER BY ID")
    {
        return odbc->Query("BitmapDB", sql);
    }

    // Not reset when the dialog closes, so tests can ask IsWindow whether it is gone.
    HWND dialog = nullptr;
};
