// Long random sequences of keys, clicks, selections, clipboard and undo messages over every
// predefined mask and a few escaped ones. After every step the window shows the display text, one
// character per mask position, every literal in place and every editable position empty or holding
// a character its class accepts; only a typed character ever beeps.
//
// Seeded and reproducible: ZELMAR_RANDOM_SEED picks another seed, ZELMAR_RANDOM_STEPS the number of
// steps per mask. A failure prints the seed and the last steps.
#include "tests/picedit/PicEditFixture.h"

#include <QBackingStore>

#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <sstream>

namespace picedit_test {
namespace {

// The first seven are the predefined masks. The literal holding \xE9 is split in two because 9 is
// also a hex digit and would otherwise be read as part of the escape.
const char* const kMasks[] = {
    "(999) 999-9999", "(999) 999-9999 [9999]", "(999) 999-9999 [99999]", "999-99-9999", "99999", "99999-9999",
    "99999-999999",
    // Escapes, every class, a byte of no known class, literals at both ends, no editable position.
    "/9/A-99-AA", "UU//LL/", "NNN-XXX", "9/9/9X/X", ("A\xE9" "9L"), "-UUUU-", "()", "X",
};

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// which as a step count leaves only the check after SetMask.
unsigned long EnvNumber(const char* name, unsigned long fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10) : fallback;
}

class RandomSession : public PicEditTest {
protected:
    // Every random choice draws from this one generator, so adding, removing or reordering a draw
    // changes all later steps for a given seed.
    std::mt19937 rng;
    std::deque<std::string> recent;  // the last steps, for the report
    unsigned long seed = 0;

    // Both ends are included and lo must not exceed hi, so callers indexing an array pass its size
    // less one.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }
    // Called before the action it describes, so that a failure inside the action already has its
    // step in the report.
    void Note(std::string step)
    {
        recent.push_back(std::move(step));
        if (recent.size() > 24) recent.pop_front();
    }
    // The mask is printed in its stored form, where an editable 9 is the byte 0xB9. The readable
    // form is in the SetMask note while that is among the last 24 steps.
    std::string Report() const
    {
        std::ostringstream out;
        out << "seed " << seed << ", mask \"" << pic.m_strMask.str() << "\", text \"" << pic.m_strText.str() << "\"; last steps:";
        for (const std::string& s : recent) out << "\n  " << s;
        return out.str();
    }

    static Qt::KeyboardModifiers Mods(int bits)
    {
        Qt::KeyboardModifiers m;
        if (bits & 1) m |= Qt::ShiftModifier;
        if (bits & 2) m |= Qt::ControlModifier;
        return m;
    }

    QString RandomClipText()
    {
        // Decoded from UTF-8 first, so that at() picks a whole e-acute or euro sign and not one of
        // its bytes.
        static const QString pool = QString::fromUtf8("0123456789abcqXYZ()- /[]\xC3\xA9\xE2\x82\xAC\x01");
        QString text;
        for (int i = Pick(0, 12); i > 0; --i) text += pool.at(Pick(0, static_cast<int>(pool.size()) - 1));
        return text;
    }

    // One random step; true when it delivered a character to the control (the only source of beeps).
    bool Step()
    {
        const int n = pic.m_strMask.GetLength();
        // Drawn on every step, even when the chosen case has no use for it.
        const int x = Pick(0, line->width() - 1);
        const int y = line->height() / 2;
        // Repeated labels are weights: plain characters get 4 chances in 22, the editing keys 3,
        // and default takes the two values without a label.
        switch (Pick(0, 21)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            static const char typable[] = "0123456789012345678901234567890123456789abcxyzABCXYZ -()/[].,";
            // sizeof counts the terminating zero, so the last usable index is sizeof less 2.
            // Digits fill 40 of the 61 places, which gives digit positions a fair chance of being
            // filled.
            const char c = typable[Pick(0, static_cast<int>(sizeof typable) - 2)];
            Note(std::string("type '") + c + "'");
            QTest::keyClick(line, c);
            return true;
        }
        case 4: {
            const char c = static_cast<char>('a' + Pick(0, 25));
            Note(std::string("ctrl+") + c);
            QTest::keyClick(line, c, Qt::ControlModifier);
            return true;
        }
        case 5:
            Note("type e-acute");
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"), Qt::NoModifier);
            return true;
        case 6:
        case 7:
        case 8: {
            static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,  Qt::Key_Left,
                                           Qt::Key_Right,     Qt::Key_Up,     Qt::Key_Down, Qt::Key_Insert, Qt::Key_PageUp};
            const Qt::Key key = keys[Pick(0, 9)];
            // 70 percent of the keys come without a modifier; the rest are split between Shift
            // (1), Ctrl (2) and both (3).
            const int mods = Chance(70) ? 0 : Pick(1, 3);
            Note("key " + std::to_string(key) + " mods " + std::to_string(mods));
            QTest::keyClick(line, key, Mods(mods));
            // Backspace with Ctrl makes a character (0x7F) as well.
            return key == Qt::Key_Backspace && (mods & 2) != 0;
        }
        case 9:
        case 10: {
            // Both ends may lie outside the text, and the start may come after the end.
            // CheckInvariants still expects an ordered selection within the mask afterwards.
            const int s = Pick(-1, n + 3);
            const int e = Pick(-1, n + 3);
            Note("EM_SETSEL " + std::to_string(s) + "," + std::to_string(e));
            SetSel(s, e);
            return false;
        }
        case 11:
            Note("click at " + std::to_string(x));
            ClickAt(x);
            return false;
        case 12: {
            const int x2 = Pick(0, line->width() - 1);
            Note("drag " + std::to_string(x) + " to " + std::to_string(x2));
            QTest::mousePress(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            // A stop halfway, so that the control sees a move with the button down before the drag
            // reaches its end.
            QTest::mouseMove(line, QPoint((x + x2) / 2, y));
            QTest::mouseMove(line, QPoint(x2, y));
            QTest::mouseRelease(line, Qt::LeftButton, Qt::NoModifier, QPoint(x2, y));
            return false;
        }
        case 13:
            Note("double click at " + std::to_string(x));
            QTest::mouseDClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            return false;
        case 14:
        case 15: {
            static const UINT messages[] = {WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR, EM_UNDO, EM_CANUNDO, EM_EMPTYUNDOBUFFER, WM_PASTE};
            const UINT msg = messages[Pick(0, 7)];
            Note("message " + std::to_string(msg));
            // Both texts are copied before the message is sent, because handling it can change
            // them. A successful undo must swap them: text "1234" with undo "1   " becomes text "1
            // " with undo "1234".
            const CString before = pic.m_strText;
            const CString undo = pic.m_strUndo;
            const LRESULT result = Send(msg);
            if (msg == EM_UNDO && result == 1) {
                // EXPECT and not ASSERT, since a fatal assertion can only be used in a function
                // returning void. The loop in the test picks up the failure.
                EXPECT_EQ(pic.m_strText.str(), undo.str()) << Report();
                EXPECT_EQ(pic.m_strUndo.str(), before.str()) << Report();
            }
            return false;
        }
        case 16: {
            const QString text = RandomClipText();
            Note("clipboard \"" + text.toStdString() + "\"");
            SetClipboard(text);
            return false;
        }
        case 17: {
            const QString text = RandomClipText();
            const int pos = Pick(-1, n + 1);
            const BOOL insert = Chance(50);
            const BOOL skip = Chance(50);
            Note("SetText \"" + text.toStdString() + "\" at " + std::to_string(pos));
            // The temporary byte array lives until the call returns, so the pointer stays valid
            // throughout. An e-acute arrives as two bytes and a euro sign as three.
            pic.SetText(text.toUtf8().constData(), pos, insert, skip);
            return false;
        }
        case 18: {
            const int p = Pick(-2, n + 2);
            Note("primitives at " + std::to_string(p));
            // Only this call has negative positions raised to 0; the next three get p as drawn,
            // from -2 to n + 2. The results are dropped: what counts is that the invariants hold
            // and nothing beeps.
            pic.SnapCaretPos(p < 0 ? 0 : p);
            pic.NextEditPos(p);
            pic.PrevEditPos(p);
            pic.MoveCaret(p, Pick(-1, 1), 0);
            // Clearing leaves the window to its caller, as every caller does.
            if (pic.ClearRange(Pick(-1, n + 1), Pick(-1, n + 1)) != -1) pic.ShowText();
            return false;
        }
        case 19:
            Note("paint");
            line->repaint();
            return false;
        case 20:
            Note("focus away and back");
            ::SetFocus(Item(kNextId));
            ::SetFocus(pic.m_hWnd);
            return false;
        default:
            Note("events");
            QCoreApplication::processEvents();
            return false;
        }
    }

    // A failed ASSERT leaves only this function, so the caller has to test for failure itself.
    void CheckInvariants()
    {
        const CString& mask = pic.m_strMask;
        const CString& text = pic.m_strText;
        const int n = mask.GetLength();
        ASSERT_EQ(Text(), text.str()) << Report();
        // Must come before the loop, which reads the text at every mask position.
        ASSERT_EQ(text.GetLength(), n) << Report();
        for (int i = 0; i < n; ++i) {
            const char m = mask.GetAt(i);
            const char c = text.GetAt(i);
            if (pic.IsLiteral(m)) {
                ASSERT_EQ(c, m) << "position " << i << "\n" << Report();
            } else if (c != pic.m_chPrompt) {
                // IsValidChar may convert the character through the pointer, so it gets a copy.
                // The copy must come back unchanged: a 'q' under class U would be accepted but
                // returned as 'Q', which shows that it was stored unconverted.
                char accepted = c;
                ASSERT_TRUE(pic.IsValidChar(i, &accepted, mask)) << "position " << i << "\n" << Report();
                ASSERT_EQ(accepted, c) << "position " << i << "\n" << Report();
            }
        }
        const Sel sel = Selection();
        ASSERT_LE(sel.first, sel.second) << Report();
        ASSERT_LE(sel.second, n) << Report();
        CString value;
        // With FALSE the empty positions are included, so the length equals the number of editable
        // positions whatever has been entered: 10 for the phone mask, 0 for "()".
        pic.GetText(value, FALSE);
        int editable = 0;
        for (int i = 0; i < n; ++i) editable += pic.IsLiteral(mask.GetAt(i)) ? 0 : 1;
        ASSERT_EQ(value.GetLength(), editable) << Report();
    }
};

TEST_F(RandomSession, EveryMaskSurvivesLongRandomInput)
{
    seed = EnvNumber("ZELMAR_RANDOM_SEED", 20240611);
    const unsigned long steps = EnvNumber("ZELMAR_RANDOM_STEPS", 2000);
    rng.seed(static_cast<std::mt19937::result_type>(seed));
    ASSERT_NE(Attach(pic), nullptr);
    int index = 0;
    for (const char* mask : kMasks) {
        // The options vary from mask to mask; the undo text carries over from the mask before.
        pic.m_bInsertKey = index % 2;
        // The three options have periods 2, 3 and 4, so their combination repeats only after 12
        // masks. Index 1 has the Insert key on, auto-tab off and select-on-focus off; index 3 has
        // all three on. Insert mode itself is not reset here.
        pic.m_bAutoTab = index % 3 == 0;
        pic.m_bSelectOnFocus = index % 4 != 1;
        ++index;
        Note(std::string("SetMask \"") + mask + "\"");
        ASSERT_TRUE(pic.SetMask(mask));
        // Checks the fresh template before any step has touched it.
        CheckInvariants();
        for (unsigned long i = 0; i < steps; ++i) {
            // Auto-tab may have moved the focus on; the keys are for the control.
            if (::GetFocus() != pic.m_hWnd) ::SetFocus(pic.m_hWnd);
            // The counter is not reset in this loop, so the count before the step is compared with
            // the count after it.
            const unsigned beepsBefore = Beeps();
            const bool character = Step();
            // A character step may beep but does not have to, so its count is left unchecked.
            if (!character) {
                ASSERT_EQ(Beeps(), beepsBefore) << Report();
            }
            CheckInvariants();
            // Stops the whole test, remaining masks included, at the first failure. Going on would
            // push the failing step out of the 24 that are kept.
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace picedit_test
