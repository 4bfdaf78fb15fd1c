// Writing through the mask, inserting, deleting and clearing; and what the control does without a
// mask, with positions beyond the end of the mask, and with an undo text from an earlier mask.
#include "tests/picedit/PicEditFixture.h"

namespace picedit_test {
namespace {

constexpr char kPhone[] = "(999) 999-9999";

class TextOps : public AttachedTest {};

struct SetTextCase {
    const char* mask;
    const char* before;  // null: the empty template
    const char* source;
    int pos;
    bool insert;
    bool skipPrompt;
    bool result;
    const char* after;
};

TEST_F(TextOps, SetTextWritesThroughTheMask)
{
    const SetTextCase cases[] = {
        {kPhone, nullptr, "(555) 123-4567", 0, false, true, true, "(555) 123-4567"},
        // The blank equals the prompt: position 6 stays empty and the last digit finds no room.
        {kPhone, nullptr, "(555) 123-4567", 0, false, false, true, "(555)  12-3456"},
        // From a later position the earlier characters stay; from 0 everything is cleared first.
        {kPhone, "(111) 222-3333", "99", 6, false, true, true, "(111) 992-3333"},
        {kPhone, "(111) 222-3333", "99", 0, false, true, true, "(99 )    -    "},
        // A literal start moves to the next editable position.
        {kPhone, "(111) 222-3333", "7", 4, false, true, true, "(111) 722-3333"},
        // Inserting moves the later characters right, across the literals; overflow is lost.
        {"99-99", "12-3 ", "9", 1, true, true, true, "19-23"},
        {"99-99", "12-34", "9", 1, true, true, true, "12-34"},
        {"99-99", nullptr, "1a2b3c4d5", 0, false, true, true, "12-34"},
        // Refusals, with nothing changed.
        {"99-", "12-", "5", 2, false, true, false, "12-"},   // no editable position at or after the start
        {"99-99", "12-34", "5", -1, false, true, false, "12-34"},
        {"99-99", "12-34", "5", 5, false, true, false, "12-34"},
    };
    for (const SetTextCase& c : cases) {
        ASSERT_TRUE(pic.SetMask(c.mask));
        if (c.before != nullptr) {
            ASSERT_TRUE(pic.SetText(c.before, 0, FALSE, TRUE));
        }
        EXPECT_EQ(pic.SetText(c.source, c.pos, c.insert, c.skipPrompt) != FALSE, c.result) << c.mask << " " << c.source;
        EXPECT_EQ(Text(), c.after) << c.mask << " " << c.source << " at " << c.pos;
    }
    // Both forms of the source; a null pointer is refused.
    ASSERT_TRUE(pic.SetMask("99"));
    EXPECT_TRUE(pic.SetText(CString("4\0" "5", 3), 0, FALSE, TRUE));  // the NUL is refused like any character
    EXPECT_EQ(Text(), "45");
    EXPECT_FALSE(pic.SetText(static_cast<const char*>(nullptr), 0, FALSE, TRUE));
    EXPECT_EQ(Text(), "45");
}

TEST_F(TextOps, DeleteAndInsertMoveCharactersAcrossTheLiterals)
{
    Hold("99-99", "12-34");
    pic.DeleteRange(1, 0, TRUE);
    EXPECT_EQ(pic.m_strText.str(), "23-4 ");
    EXPECT_EQ(pic.m_strUndo.str(), "12-34");

    Hold("99-99", "12-3 ");
    EXPECT_TRUE(pic.InsertChar(0, '9', TRUE));
    EXPECT_EQ(Text(), "91-23");
    EXPECT_EQ(Selection(), (Sel{1, 1}));
    EXPECT_FALSE(pic.InsertChar(0, '8', TRUE));  // full
    EXPECT_EQ(Text(), "91-23");

    // A range over the literal and the positions after it; a range from a literal start.
    Hold(kPhone, "(123) 456-7890");
    pic.DeleteRange(7, 2, FALSE);
    EXPECT_EQ(pic.m_strText.str(), "(156) 789-0   ");
    Hold(kPhone, "(123) 456-7890");
    pic.DeleteRange(7, 4, FALSE);
    EXPECT_EQ(pic.m_strText.str(), "(123) 567-890 ");
    // Inserting onto a literal or past the end would break the mask: refused.
    EXPECT_FALSE(pic.InsertChar(4, '5', FALSE));
    EXPECT_FALSE(pic.InsertChar(14, '5', FALSE));
    EXPECT_EQ(pic.m_strText.str(), "(123) 567-890 ");
}

// Characters move only into positions whose class takes them: a deletion stops shifting at the
// first character that would not fit, and an insertion that would need a misfit is refused.
TEST_F(TextOps, ShiftingKeepsEveryCharacterInAPositionOfItsClass)
{
    struct Case {
        const char* mask;
        const char* before;
        int at;  // InsertChar of '5' at this position, or DeleteRange(at + 1, at) when negative: -1 - at
        bool result;
        const char* after;
    };
    const Case cases[] = {
        {"99-AA", "12-ab", -1, true, "2 -ab"},   // the letters stay in the letter positions
        {"99-AA", "12-ab", -4, true, "12-b "},
        {"U-L", "Q-q", -1, true, "Q- "},         // a letter moving into an upper-case position is converted
        {"L-U", "q-Q", -1, true, "q- "},
        {"99-AA", "1 -a ", 0, true, "51- a"},
        {"9A", "1 ", 0, false, "1 "},            // the digit cannot move into the letter position
        {"NN-X", "a1- ", 0, true, "5a-1"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pic.SetMask(c.mask));
        pic.m_strText = c.before;
        bool result = true;
        if (c.at >= 0) result = pic.InsertChar(c.at, '5', FALSE) != FALSE;
        else pic.DeleteRange(-c.at, -1 - c.at, FALSE);
        EXPECT_EQ(result, c.result) << c.mask << " " << c.before << " " << c.at;
        EXPECT_EQ(pic.m_strText.str(), c.after) << c.mask << " " << c.before << " " << c.at;
    }
}

TEST_F(TextOps, ClearRangeEmptiesOrDeletesByMode)
{
    Hold("99-99", "12-34");
    EXPECT_EQ(pic.ClearRange(1, 4), 1);
    EXPECT_EQ(pic.m_strText.str(), "1 - 4");
    EXPECT_TRUE(pic.m_strUndo.IsEmpty());
    Hold("99-99", "12-34");
    pic.m_bInsertMode = TRUE;
    EXPECT_EQ(pic.ClearRange(0, 1), 0);
    EXPECT_EQ(pic.m_strText.str(), "23-4 ");
    EXPECT_EQ(pic.m_strUndo.str(), "12-34");
    // Both ends at n in insert mode hands a start of n on: nothing happens.
    EXPECT_EQ(pic.ClearRange(5, 5), 5);
    EXPECT_EQ(pic.m_strText.str(), "23-4 ");
    for (auto [s, e] : {Sel{-1, 2}, Sel{0, -1}, Sel{0, 6}, Sel{3, 2}}) EXPECT_EQ(pic.ClearRange(s, e), -1) << s << "," << e;
    EXPECT_EQ(pic.m_strText.str(), "23-4 ");
}

TEST_F(TextOps, DeleteRangeOutsideItsPreconditionsChangesNothing)
{
    Hold("99-99", "12-34");
    for (auto [end, start] : {Sel{6, 0}, Sel{-1, 0}, Sel{5, 5}, Sel{5, 7}, Sel{3, -2}}) {
        pic.DeleteRange(end, start, FALSE);
        EXPECT_EQ(pic.m_strText.str(), "12-34") << end << "," << start;
    }
    // A start after the end (the caret stood in front of a literal) keeps the text for an undo.
    pic.DeleteRange(2, 3, TRUE);
    EXPECT_EQ(pic.m_strText.str(), "12-34");
    EXPECT_EQ(pic.m_strUndo.str(), "12-34");
    pic.DeleteRange(1, 3, FALSE);
    EXPECT_EQ(pic.m_strText.str(), "12-34");
}

TEST_F(TextOps, WithoutAMaskNothingIsEditedAndTheWindowKeepsItsText)
{
    ::SetWindowText(pic.m_hWnd, "free text");
    SetClipboard("clip");
    SetSel(2, 6);
    EXPECT_EQ(Send(WM_COPY), 0);
    EXPECT_EQ(Clipboard(), "clip");
    EXPECT_EQ(Send(WM_CUT), 0);
    EXPECT_EQ(Send(WM_PASTE), 0);
    EXPECT_EQ(Send(WM_CLEAR), 1);
    EXPECT_EQ(Send(EM_UNDO), 0);
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right}) Key(key);
    EXPECT_EQ(Text(), "free text");
    platform::ResetBeepCount();
    Type("a1");
    EXPECT_EQ(Beeps(), 2u);  // no position takes a character
    EXPECT_EQ(Text(), "free text");
    EXPECT_FALSE(pic.SetText("123", 0, FALSE, TRUE));
    EXPECT_FALSE(pic.InsertChar(0, '1', TRUE));
    EXPECT_EQ(pic.ClearRange(0, 0), 0);
    pic.DeleteRange(0, 0, TRUE);
    EXPECT_EQ(pic.NextEditPos(3), 3);
    EXPECT_EQ(pic.PrevEditPos(3), 3);
    EXPECT_EQ(pic.SnapCaretPos(4), 4);
    EXPECT_EQ(Text(), "free text");
}

TEST_F(TextOps, PositionsBeyondTheMaskAreHarmless)
{
    Hold("99-99", "12-34");
    // Someone else writes a longer text into the window; the control's positions end at 5.
    ::SetWindowText(pic.m_hWnd, "12-34 and more");
    SetClipboard("77");
    const std::pair<Sel, UINT> steps[] = {
        {{9, 12}, WM_COPY}, {{9, 12}, WM_CUT}, {{9, 12}, WM_PASTE}, {{7, 7}, WM_CLEAR}, {{3, 12}, WM_CUT}, {{12, 12}, 0},
    };
    for (const auto& [sel, msg] : steps) {
        SetSel(sel.first, sel.second);
        if (msg != 0) Send(msg);
        else Key(Qt::Key_Backspace);
        EXPECT_EQ(pic.m_strText.GetLength(), 5);
        EXPECT_EQ(pic.m_strText.GetAt(2), '-');
    }
    EXPECT_EQ(pic.NextEditPos(9), 9);
    EXPECT_EQ(pic.PrevEditPos(9), 4);
    EXPECT_EQ(pic.SnapCaretPos(12), pic.SnapCaretPos(5));
    EXPECT_EQ(pic.MoveCaret(9, 1, 0), -1);
    EXPECT_EQ(pic.MoveCaret(9, -1, 0), 4);
    ::SetWindowText(pic.m_hWnd, "12-34 and more");
    SetSel(11, 11);
    Type("5");
    EXPECT_EQ(Beeps(), 1u);
    Key(Qt::Key_Delete);
    Key(Qt::Key_End);
    EXPECT_LE(Selection().second, 5);
}

TEST_F(TextOps, AnUndoTextFromAnEarlierMaskIsNotBroughtBackIntoAnotherMask)
{
    ASSERT_TRUE(pic.SetMask("9999"));
    Type("12");
    Key(Qt::Key_Backspace);
    ASSERT_EQ(pic.m_strUndo.str(), "12  ");
    // The undo text survives a new mask; under a mask it does not fit it is not offered.
    for (const char* other : {"AAAA", "99-99", "999", "9-99"}) {
        ASSERT_TRUE(pic.SetMask(other));
        const std::string shown = Text();
        EXPECT_EQ(Send(EM_CANUNDO), 0) << other;
        EXPECT_EQ(Send(EM_UNDO), 0) << other;
        EXPECT_EQ(Text(), shown) << other;
        EXPECT_EQ(pic.m_strUndo.str(), "12  ");
    }
    // Under a mask it fits it works as ever.
    ASSERT_TRUE(pic.SetMask("NNNN"));
    EXPECT_EQ(Send(EM_CANUNDO), 1);
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(Text(), "12  ");
}

}  // namespace
}  // namespace picedit_test
