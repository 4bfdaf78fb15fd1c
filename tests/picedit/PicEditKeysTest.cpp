// Typing, Backspace, Delete, the caret keys, Insert, the mouse, focus and painting, with real key
// and mouse events on the edit window.
#include "tests/picedit/PicEditFixture.h"

namespace picedit_test {
namespace {

constexpr char kPhone[] = "(999) 999-9999";
constexpr char kFullPhone[] = "(123) 456-7890";

class Keys : public AttachedTest {};

struct KeyCase {
    const char* mask;
    const char* before;  // through SetText, blanks skipped
    Sel sel;
    const char* typed;   // characters; "\b" Backspace, "\x7F" Delete
    const char* after;
    Sel selAfter;
    unsigned beeps;
};

void Press(QLineEdit* line, const char* keys)
{
    for (const char* k = keys; *k != '\0'; ++k) {
        if (*k == '\b') QTest::keyClick(line, Qt::Key_Backspace);
        else if (*k == '\x7F') QTest::keyClick(line, Qt::Key_Delete);
        else QTest::keyClick(line, *k);
    }
}

TEST_F(Keys, TypingBackspaceAndDeleteFollowTheMask)
{
    const KeyCase cases[] = {
        // Typing: refusals beep; a caret in front of a literal first moves past it.
        {"9999", "", {0, 0}, "a", "    ", {0, 0}, 1},
        {kPhone, "123", {4, 4}, "5", "(123) 5  -    ", {7, 7}, 0},
        {kPhone, "123", {4, 4}, "a", "(123)    -    ", {6, 6}, 1},
        {"9999", "1234", {4, 4}, "5", "1234", {4, 4}, 1},           // after the last editable position
        {"9999", "123", {3, 3}, "7", "1237", {4, 4}, 0},            // the last one: the caret goes after it
        {kPhone, kFullPhone, {4, 7}, "9", "(123) 967-890 ", {7, 7}, 0},  // a selection from a literal
        {kPhone, "123", {4, 6}, "9", "(123)    -    ", {6, 6}, 1},  // a selection of literals only
        {kPhone, kFullPhone, {0, 14}, "5", "(5  )    -    ", {2, 2}, 0},
        // Backspace: the characters after the caret move left across the literals.
        {kPhone, kFullPhone, {6, 6}, "\b", "(124) 567-890 ", {3, 3}, 0},
        {kPhone, kFullPhone, {1, 1}, "\b", kFullPhone, {1, 1}, 0},  // nothing editable in front
        {kPhone, kFullPhone, {0, 0}, "\b", kFullPhone, {0, 0}, 0},
        {kPhone, kFullPhone, {2, 7}, "\b", "(156) 789-0   ", {2, 2}, 0},
        {"99--", "12", {3, 4}, "\b", "12--", {1, 1}, 0},            // a selection after the last editable position
        {kPhone, kFullPhone, {14, 14}, "\b\b", "(123) 456-78  ", {12, 12}, 0},
        // Delete: the caret stays.
        {"9999", "1234", {3, 3}, "\x7F", "123 ", {3, 3}, 0},        // the last editable position empties
        {"9999", "1234", {4, 4}, "\x7F", "1234", {4, 4}, 0},        // at the end: nothing
        {kPhone, kFullPhone, {1, 1}, "\x7F\x7F", "(345) 678-90  ", {1, 1}, 0},
        {"99--", "12", {3, 4}, "\x7F", "12--", {2, 2}, 0},
        {kPhone, kFullPhone, {1, 13}, "\x7F", "(0  )    -    ", {1, 1}, 0},
    };
    for (const KeyCase& c : cases) {
        Hold(c.mask, c.before);
        SetSel(c.sel.first, c.sel.second);
        platform::ResetBeepCount();
        Press(line, c.typed);
        EXPECT_EQ(Text(), c.after) << c.mask << " " << c.before << " keys " << c.typed;
        EXPECT_EQ(Selection(), c.selAfter) << c.mask << " " << c.before << " keys " << c.typed;
        EXPECT_EQ(Beeps(), c.beeps) << c.mask << " " << c.before << " keys " << c.typed;
        EXPECT_EQ(static_cast<int>(Text().size()), pic.m_strMask.GetLength());
    }
}

TEST_F(Keys, FocusSelectsEverythingAndTheFirstCharacterReplacesIt)
{
    ASSERT_TRUE(pic.SetMask("9999"));
    ::SetFocus(Item(kNextId));
    ::SetFocus(pic.m_hWnd);
    EXPECT_EQ(Selection(), (Sel{0, 4}));
    EXPECT_FALSE(Send(EM_GETMODIFY));
    Type("1");
    EXPECT_EQ(Text(), "1   ");
    EXPECT_EQ(Selection(), (Sel{1, 1}));
    EXPECT_EQ(pic.m_strUndo.str(), "    ");
    EXPECT_TRUE(Send(EM_GETMODIFY));

    // Without the option the caret goes to the first editable position.
    pic.m_bSelectOnFocus = FALSE;
    ASSERT_TRUE(pic.SetMask(kPhone));
    ::SetFocus(Item(kNextId));
    ::SetFocus(pic.m_hWnd);
    EXPECT_EQ(Selection(), (Sel{1, 1}));
}

TEST_F(Keys, RunsOfLikeKeysAreUndoneInOneStep)
{
    Hold("9999", "1234");
    SetSel(4, 4);
    Press(line, "\b\b\b");
    EXPECT_EQ(Text(), "1   ");
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(Text(), "1234");
    EXPECT_EQ(Selection(), (Sel{0, 4}));
    EXPECT_EQ(Send(EM_UNDO), 1);  // an undo undoes the undo
    EXPECT_EQ(Text(), "1   ");

    // A different key starts a new run.
    Hold("9999", "1234");
    SetSel(2, 2);
    Press(line, "\b\x7F");
    EXPECT_EQ(Text(), "14  ");
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(Text(), "134 ");

    // Plain typing saves nothing.
    Send(EM_EMPTYUNDOBUFFER);
    Hold("9999", "");
    SetSel(0, 0);
    Type("12");
    EXPECT_EQ(Send(EM_CANUNDO), 0);
}

struct CaretCase {
    Sel sel;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    Sel after;
};

TEST_F(Keys, HomeEndLeftAndRightMoveOverTheEditablePositions)
{
    const CaretCase cases[] = {
        {{5, 5}, Qt::Key_Home, Qt::NoModifier, {1, 1}},
        {{1, 1}, Qt::Key_End, Qt::NoModifier, {3, 3}},           // after the entered characters
        {{5, 5}, Qt::Key_Home, Qt::ShiftModifier, {0, 5}},
        {{3, 3}, Qt::Key_End, Qt::ShiftModifier, {3, 14}},
        {{1, 1}, Qt::Key_Left, Qt::NoModifier, {1, 1}},          // the first editable position
        {{13, 13}, Qt::Key_Right, Qt::NoModifier, {14, 14}},     // the last: just after it
        {{6, 6}, Qt::Key_Left, Qt::NoModifier, {3, 3}},
        {{3, 3}, Qt::Key_Right, Qt::NoModifier, {6, 6}},
        {{3, 3}, Qt::Key_Right, Qt::ControlModifier, {6, 6}},    // Ctrl is not looked at
        {{2, 7}, Qt::Key_Left, Qt::NoModifier, {6, 6}},          // from the selection's end
        {{3, 3}, Qt::Key_Left, Qt::ShiftModifier, {2, 3}},       // the edit window extends the selection
        {{3, 3}, Qt::Key_Right, Qt::ShiftModifier, {3, 4}},
        {{2, 2}, Qt::Key_Up, Qt::NoModifier, {2, 2}},
        {{2, 2}, Qt::Key_Down, Qt::NoModifier, {2, 2}},
        {{2, 2}, Qt::Key_PageUp, Qt::NoModifier, {2, 2}},
        {{2, 2}, Qt::Key_PageDown, Qt::NoModifier, {2, 2}},
        {{2, 2}, Qt::Key_F5, Qt::NoModifier, {2, 2}},
    };
    Hold(kPhone, "12");
    for (const CaretCase& c : cases) {
        SetSel(c.sel.first, c.sel.second);
        Key(c.key, c.mods);
        EXPECT_EQ(Selection(), c.after) << c.sel.first << "," << c.sel.second << " key " << c.key << " mods " << c.mods;
        EXPECT_EQ(Text(), "(12 )    -    ");
    }
    EXPECT_EQ(Beeps(), 0u);
    Hold(kPhone, "");
    SetSel(8, 8);
    Key(Qt::Key_End);
    EXPECT_EQ(Selection(), (Sel{1, 1}));  // nothing entered: the first editable position
}

TEST_F(Keys, TheInsertKeyTogglesInsertModeOnlyWhenAllowed)
{
    Hold("99-99", "123");
    SetSel(0, 0);
    Key(Qt::Key_Insert);
    EXPECT_FALSE(pic.m_bInsertMode);
    Type("9");
    EXPECT_EQ(Text(), "92-3 ");

    pic.m_bInsertKey = TRUE;
    Hold("99-99", "123");
    SetSel(0, 0);
    Key(Qt::Key_Insert);
    EXPECT_TRUE(pic.m_bInsertMode);
    Type("9");
    EXPECT_EQ(Text(), "91-23");
    EXPECT_EQ(Selection(), (Sel{1, 1}));
    Type("8");  // the field is full
    EXPECT_EQ(Text(), "91-23");
    EXPECT_EQ(Beeps(), 1u);
    Key(Qt::Key_Insert);
    EXPECT_FALSE(pic.m_bInsertMode);
}

TEST_F(Keys, InsertModeChangesNothingWhenTheCharacterFindsNoRoom)
{
    // The letters after the selection cannot move into the digit positions, so the field stays
    // full even without the selection.
    pic.m_bInsertMode = TRUE;
    Hold("99-AA", "12ab");
    Send(EM_EMPTYUNDOBUFFER);
    SetSel(1, 4);
    Type("5");
    EXPECT_EQ(Text(), "12-ab");
    EXPECT_EQ(Selection(), (Sel{1, 4}));
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Send(EM_CANUNDO), 0);
    // Backspace moves only the digits.
    SetSel(1, 1);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "2 -ab");
}

TEST_F(Keys, AutoTabHandsTheFocusOnAtBothEnds)
{
    pic.m_bAutoTab = TRUE;
    Hold("99-9", "");
    SetSel(0, 0);
    Type("12");
    EXPECT_EQ(::GetFocus(), pic.m_hWnd);
    Type("3");  // the last editable position
    EXPECT_EQ(Text(), "12-3");
    EXPECT_EQ(::GetFocus(), Item(kNextId));

    ::SetFocus(pic.m_hWnd);
    SetSel(0, 0);
    Key(Qt::Key_Left);  // in front of the first editable position
    EXPECT_NE(::GetFocus(), pic.m_hWnd);

    // Insert mode: typing into the last editable position.
    pic.m_bInsertMode = TRUE;
    Hold("99-9", "1");
    ::SetFocus(pic.m_hWnd);
    SetSel(3, 3);
    Type("5");
    EXPECT_EQ(Text(), "1 -5");
    EXPECT_EQ(::GetFocus(), Item(kNextId));
}

TEST_F(Keys, AReadOnlyControlOnlyMovesTheCaret)
{
    Probe ro;
    QLineEdit* roLine = Attach(ro, kReadOnlyId);
    ASSERT_NE(roLine, nullptr);
    ASSERT_TRUE(ro.m_bReadOnly);
    ro.m_bInsertKey = TRUE;
    ASSERT_TRUE(ro.SetMask(kPhone));
    ASSERT_TRUE(ro.SetText("123", 0, FALSE, TRUE));
    EXPECT_FALSE(::SendMessage(ro.m_hWnd, EM_GETMODIFY, 0, 0));
    ::SendMessage(ro.m_hWnd, EM_SETSEL, 3, 3);
    QTest::keyClicks(roLine, "45");
    Press(roLine, "\b\x7F");
    QTest::keyClick(roLine, Qt::Key_Insert);
    EXPECT_FALSE(ro.m_bInsertMode);
    EXPECT_EQ(TextOf(ro.m_hWnd), "(123)    -    ");
    EXPECT_EQ(Beeps(), 0u);
    QTest::keyClick(roLine, Qt::Key_Right);
    EXPECT_EQ(SelectionOf(ro.m_hWnd), (Sel{6, 6}));
    QTest::keyClick(roLine, Qt::Key_Home);
    EXPECT_EQ(SelectionOf(ro.m_hWnd), (Sel{1, 1}));

    // Clipboard and undo: a cut copies and removes nothing; paste, clear and undo do nothing.
    ::SendMessage(ro.m_hWnd, EM_SETSEL, 0, 14);
    EXPECT_EQ(::SendMessage(ro.m_hWnd, WM_CUT, 0, 0), 0);
    EXPECT_EQ(Clipboard(), "123       ");
    EXPECT_EQ(::SendMessage(ro.m_hWnd, WM_PASTE, 0, 0), 0);
    EXPECT_EQ(::SendMessage(ro.m_hWnd, WM_CLEAR, 0, 0), 1);
    ro.m_strUndo = "(999)    -    ";
    EXPECT_EQ(::SendMessage(ro.m_hWnd, EM_CANUNDO, 0, 0), 0);
    EXPECT_EQ(::SendMessage(ro.m_hWnd, EM_UNDO, 0, 0), 0);
    EXPECT_EQ(TextOf(ro.m_hWnd), "(123)    -    ");
    EXPECT_FALSE(::SendMessage(ro.m_hWnd, EM_GETMODIFY, 0, 0));
}

TEST_F(Keys, AClickAfterTheEnteredCharactersPullsTheCaretBack)
{
    Hold("9999", "12");
    ::SetFocus(Item(kNextId));
    ClickAt(line->width() - 4);  // the empty part of the field
    EXPECT_EQ(::GetFocus(), pic.m_hWnd);
    EXPECT_EQ(Selection(), (Sel{2, 2}));

    // While the button stays down, dragging to the right selects nothing; to the left it does.
    const QPoint empty(line->width() - 4, line->height() / 2);
    QTest::mousePress(line, Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseMove(line, QPoint(line->width() - 2, empty.y()));
    EXPECT_EQ(Selection(), (Sel{2, 2}));
    QTest::mouseMove(line, QPoint(XOf(0), empty.y()));
    EXPECT_EQ(Selection(), (Sel{0, 2}));
    QTest::mouseRelease(line, Qt::LeftButton, Qt::NoModifier, QPoint(XOf(0), empty.y()));
    EXPECT_FALSE(pic.m_bClickSnapped);

    // A click inside the entered characters stays where it is.
    ClickAt(XOf(1));
    EXPECT_EQ(Selection(), (Sel{1, 1}));
    // A click on the empty template goes to the first editable position.
    Hold("(999)", "");
    ClickAt(line->width() - 4);
    EXPECT_EQ(Selection(), (Sel{1, 1}));
}

TEST_F(Keys, TheNextPaintLeavesTheUnchangedStripAlone)
{
    Hold(kPhone, "12");
    line->repaint();
    EXPECT_EQ(pic.m_nKeepWidth, -1);
    SetSel(3, 3);
    Type("3");
    const int width = pic.m_nKeepWidth;
    EXPECT_EQ(width, pic.GetTextWidth(3));
    EXPECT_GT(width, 0);
    Type("4");  // measured once between two paints
    EXPECT_EQ(pic.m_nKeepWidth, width);
    line->repaint();
    EXPECT_EQ(pic.m_nKeepWidth, -1);
    // Delete at the end changes nothing and measures nothing.
    SetSel(14, 14);
    Key(Qt::Key_Delete);
    EXPECT_EQ(pic.m_nKeepWidth, -1);
    EXPECT_EQ(pic.GetTextWidth(0), 0);
    EXPECT_EQ(pic.GetTextWidth(99), pic.GetTextWidth(14));
}

}  // namespace
}  // namespace picedit_test
