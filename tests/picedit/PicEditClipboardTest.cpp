// Cut, copy, paste and clear through the mask with the real clipboard, the single-level undo, and
// the edit window's context menu and shortcuts, which must go through the control as well.
#include "tests/picedit/PicEditFixture.h"

#include <QMenu>
#include <QTimer>

#include <QContextMenuEvent>

namespace picedit_test {
namespace {

constexpr char kPhone[] = "(999) 999-9999";
constexpr char kFullPhone[] = "(123) 456-7890";

class Clip : public AttachedTest {};

struct CopyCase {
    const char* mask;
    const char* text;
    Sel sel;
    LRESULT result;
    const char* clipboard;  // "keep": left as it was
};

TEST_F(Clip, CopyTakesTheEditablePositionsOnly)
{
    const CopyCase cases[] = {
        {kPhone, kFullPhone, {0, 14}, 1, "1234567890"},
        {kPhone, "123", {0, 14}, 1, "123       "},  // empty positions as blanks
        {kPhone, kFullPhone, {2, 7}, 1, "234"},
        {kPhone, kFullPhone, {4, 6}, 1, ""},        // literals only
        {kPhone, kFullPhone, {3, 3}, 0, "keep"},    // no selection
    };
    for (const CopyCase& c : cases) {
        Hold(c.mask, c.text);
        SetClipboard("keep");
        SetSel(c.sel.first, c.sel.second);
        EXPECT_EQ(Send(WM_COPY), c.result) << c.text << " " << c.sel.first;
        EXPECT_EQ(Clipboard().toStdString(), c.clipboard) << c.text << " " << c.sel.first;
        EXPECT_EQ(Text(), std::string(TextOf(pic.m_hWnd)));
    }
}

struct PasteCase {
    const char* mask;
    const char* before;
    Sel sel;
    const char* clipboard;
    LRESULT result;
    const char* after;
    Sel selAfter;
};

TEST_F(Clip, PasteFeedsTheClipboardThroughTheMask)
{
    const PasteCase cases[] = {
        {kPhone, "", {1, 1}, "(555) 123-4567", 1, "(555) 123-4567", {1, 1}},
        {"9999", "12", {0, 0}, "34", 1, "34  ", {0, 0}},      // from 0 the field is cleared first
        {"9999", "12", {2, 2}, "ab", 1, "12  ", {2, 2}},      // refused characters are dropped
        {"9999", "1234", {2, 2}, "56", 1, "1234", {2, 2}},    // a full field loses them
        {"9999", "12", {1, 1}, "9", 1, "192 ", {1, 1}},       // inserted: the rest moves right
        {kPhone, "123", {4, 4}, "9", 1, "(123) 9  -    ", {6, 6}},
        {"99-99", "1234", {1, 3}, "7", 1, "17-34", {1, 1}},   // over a selection
        {"XXX", "", {0, 0}, "\xC3\xA9" "1", 1, "\xC3\xA9" "1", {0, 0}},  // UTF-8 bytes, one a position
        {"9999", "12", {4, 4}, "3", 0, "12  ", {4, 4}},       // the selection starts at the end
    };
    for (const PasteCase& c : cases) {
        Hold(c.mask, c.before);
        SetClipboard(QString::fromUtf8(c.clipboard));
        SetSel(c.sel.first, c.sel.second);
        EXPECT_EQ(Send(WM_PASTE), c.result) << c.mask << " " << c.clipboard;
        EXPECT_EQ(Text(), c.after) << c.mask << " " << c.clipboard;
        EXPECT_EQ(Selection(), c.selAfter) << c.mask << " " << c.clipboard;
    }
    // Without text on the clipboard nothing happens.
    Hold("9999", "12");
    QApplication::clipboard()->clear();
    SetSel(0, 4);
    EXPECT_EQ(Send(WM_PASTE), 0);
    EXPECT_EQ(Text(), "12  ");
}

TEST_F(Clip, CutRemovesTheSelectionAndUndoBringsItBack)
{
    Hold("9999", "1234");
    SetSel(1, 3);
    EXPECT_EQ(Send(WM_CUT), 0);
    EXPECT_EQ(Clipboard(), "23");
    EXPECT_EQ(Text(), "14  ");
    EXPECT_EQ(Selection(), (Sel{1, 1}));
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(Text(), "1234");
}

TEST_F(Clip, UndoAfterAPasteOverASelection)
{
    Hold("9999", "1234");
    SetClipboard("9");
    SetSel(1, 3);
    ASSERT_EQ(Send(WM_PASTE), 1);
    EXPECT_EQ(Text(), "194 ");
    // The text without the selection and without the pasted characters.
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(Text(), "14  ");
    EXPECT_EQ(Selection(), (Sel{0, 4}));
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(Text(), "194 ");
}

TEST_F(Clip, CanUndoAndEmptyUndoBuffer)
{
    Hold("9999", "1234");
    EXPECT_EQ(Send(EM_CANUNDO), 0);
    EXPECT_EQ(Send(EM_UNDO), 0);
    SetSel(4, 4);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Send(EM_CANUNDO), 1);
    EXPECT_EQ(Send(EM_EMPTYUNDOBUFFER), 0);
    EXPECT_EQ(Send(EM_CANUNDO), 0);
    EXPECT_EQ(Send(EM_UNDO), 0);
    EXPECT_EQ(Text(), "123 ");
}

TEST_F(Clip, ClearIsTheDeleteKey)
{
    Hold("9999", "1234");
    SetSel(1, 1);
    EXPECT_EQ(Send(WM_CLEAR), 1);
    EXPECT_EQ(Text(), "134 ");
    EXPECT_EQ(Selection(), (Sel{1, 1}));
    EXPECT_EQ(pic.m_nLastKey, static_cast<int>(VK_DELETE));
    EXPECT_TRUE(pic.m_bKeyHandled);
    SetSel(0, 2);
    EXPECT_EQ(Send(WM_CLEAR), 1);
    EXPECT_EQ(Text(), "4   ");
}

TEST_F(Clip, AClipboardThatCannotBeOpened)
{
    Hold("9999", "1234");
    SetClipboard("keep");
    ASSERT_TRUE(::OpenClipboard(Item(kNextId)));
    SetSel(0, 2);
    EXPECT_EQ(Send(WM_COPY), 1);  // a block was obtained; nothing was placed
    // A paste still removes the selection and shows the result.
    EXPECT_EQ(Send(WM_PASTE), 1);
    EXPECT_EQ(Text(), "34  ");
    ::CloseClipboard();
    EXPECT_EQ(Clipboard(), "keep");
}

// A copy of the whole field pasted into an empty control with the same mask gives the same text.
TEST_F(Clip, CopyAndPasteRoundTrip)
{
    const std::pair<const char*, const char*> cases[] = {
        {"(999) 999-9999", "5551234567"},
        {"(999) 999-9999 [9999]", "55512345678"},  // a filled prefix
        {"999-99-9999", "123456789"},
        {"99999-999999", "12345678901"},
        {"/9/99-ANLU", "7abCD"},
        {"XXXX", "\xC3\xA9\xE9\x01"},  // bytes that are not UTF-8 text as well
        {"X-X", "\xFF\x80"},
    };
    Probe other;
    ASSERT_NE(Attach(other, kNextId), nullptr);
    ::SetFocus(pic.m_hWnd);
    for (const auto& [mask, text] : cases) {
        ASSERT_TRUE(pic.SetMask(mask));
        ASSERT_TRUE(pic.SetText(text, 0, FALSE, TRUE));
        SetSel(0, -1);
        ASSERT_EQ(Send(WM_COPY), 1);
        ASSERT_TRUE(other.SetMask(mask));
        ::SendMessage(other.m_hWnd, EM_SETSEL, 0, 0);
        EXPECT_EQ(::SendMessage(other.m_hWnd, WM_PASTE, 0, 0), 1) << mask;
        EXPECT_EQ(TextOf(other.m_hWnd), Text()) << mask;
    }
}

// Runs the edit window's context menu and picks one of its entries.
void PickFromContextMenu(QLineEdit* line, const QString& entry)
{
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* a : menu->actions())
            if (a->text() == entry && a->isEnabled()) {
                found = true;
                a->trigger();
            }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), line->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(line, &event);
    EXPECT_TRUE(found) << entry.toStdString();
}

TEST_F(Clip, TheContextMenuSendsTheMessagesToTheControl)
{
    Hold("9999", "1234");
    SetSel(1, 3);
    PickFromContextMenu(line, "Cu&t");
    EXPECT_EQ(Text(), "14  ");
    EXPECT_EQ(Clipboard(), "23");
    PickFromContextMenu(line, "&Undo");
    EXPECT_EQ(Text(), "1234");
    SetSel(0, 2);
    PickFromContextMenu(line, "&Copy");
    EXPECT_EQ(Clipboard(), "12");
    SetSel(2, 4);
    SetClipboard("7x");
    PickFromContextMenu(line, "&Paste");
    EXPECT_EQ(Text(), "127 ");
    SetSel(0, 1);
    PickFromContextMenu(line, "&Delete");
    EXPECT_EQ(Text(), "27  ");
    PickFromContextMenu(line, "Select &All");
    EXPECT_EQ(Selection(), (Sel{0, 4}));
}

TEST_F(Clip, TheLineEditsOwnShortcutsChangeNothing)
{
    Hold("9999", "1234");
    SetClipboard("99");
    struct Shortcut {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Shortcut shortcuts[] = {
        {Qt::Key_V, Qt::ControlModifier},   {Qt::Key_Z, Qt::ControlModifier},     {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Y, Qt::ControlModifier},   {Qt::Key_K, Qt::ControlModifier},     {Qt::Key_U, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_Delete, Qt::AltModifier},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const Shortcut& s : shortcuts) {
        SetSel(1, 3);
        Key(s.key, s.mods);
        EXPECT_EQ(Text(), "1234") << s.key << " " << s.mods;
    }
}

}  // namespace
}  // namespace picedit_test
