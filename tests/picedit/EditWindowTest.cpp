// What the picture edit needs of the edit window class: characters beyond ASCII become WM_CHAR,
// keys never reach a line edit behind the window's back, and a strip left out of a paint never
// leaves something stale on the screen.
#include "tests/picedit/PicEditFixture.h"

#include <QBackingStore>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace picedit_test {
namespace {

constexpr char kPhone[] = "(999) 999-9999";

void TypeUnicode(QWidget* widget, Qt::Key key, const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, widget, key, text, Qt::NoModifier);
}

TEST_F(PicEditTest, CharactersBeyondAsciiAreTypedIntoAPlainEditAndRefusedByTheMask)
{
    ::SetFocus(Item(kNextId));
    auto* plain = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(plain, nullptr);
    QTest::keyClicks(plain, "gr");
    TypeUnicode(plain, Qt::Key_Udiaeresis, QString::fromUtf8("\xC3\xBC"));
    TypeUnicode(plain, Qt::Key_unknown, QString::fromUtf8("\xE2\x82\xAC"));  // the euro sign
    EXPECT_EQ(TextOf(Item(kNextId)), "gr\xC3\xBC\xE2\x82\xAC");

    ASSERT_NE(Attach(pic), nullptr);
    ASSERT_TRUE(pic.SetMask("XXX"));
    SetSel(0, 0);
    TypeUnicode(line, Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(Text(), "   ");
    EXPECT_EQ(Beeps(), 1u);
    Type("e");
    EXPECT_EQ(Text(), "e  ");
}

TEST_F(PicEditTest, KeysForALineEditWithoutTheFocusChangeNothing)
{
    ASSERT_NE(Attach(pic), nullptr);
    ASSERT_TRUE(pic.SetMask("XXXX"));
    ::SetFocus(Item(kNextId));
    QTest::keyClicks(line, "ab");
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(Text(), "    ");
    EXPECT_EQ(TextOf(Item(kNextId)), "");
}

class Painting : public AttachedTest {
protected:
    // The pixels of the field's text area as the screen has them (the frame's antialiased corners
    // blend anew with every paint).
    QImage Shown()
    {
        RECT r{};
        Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        QWidget* window = line->window();
        const QPoint at = line->mapTo(window, QPoint(r.left, r.top));
        return window->screen()->grabWindow(window->winId(), at.x(), at.y(), r.right - r.left, r.bottom - r.top).toImage();
    }
    // Paints what is pending (leaving out a strip when the control asks for it), then paints the
    // whole field again: the two must look the same.
    void ExpectNothingStale(const char* what)
    {
        line->repaint();
        const QImage pending = Shown();
        ASSERT_EQ(pic.m_nKeepWidth, -1) << what;
        line->repaint();
        EXPECT_TRUE(pending == Shown()) << what;
    }
};

TEST_F(Painting, AStripLeftOutOfAPaintShowsNothingStale)
{
    ASSERT_TRUE(pic.SetMask(kPhone));
    // The whole field selected by the focus, then the first digit typed: the "(" was highlighted.
    ::SetFocus(Item(kNextId));
    ::SetFocus(pic.m_hWnd);
    line->repaint();
    Type("1");
    ExpectNothingStale("selection");

    // The caret in front of a literal, then a digit that goes after it: the old caret was in the strip.
    ASSERT_TRUE(pic.SetText("123", 0, FALSE, TRUE));
    SetSel(4, 4);
    line->repaint();
    Type("4");
    ExpectNothingStale("caret");

    // Two changes before a paint, the second in front of the first.
    SetSel(7, 7);
    line->repaint();
    Type("5");
    SetSel(2, 2);
    Key(Qt::Key_Backspace);
    ExpectNothingStale("earlier change");

    // A change, then an undo, before a paint.
    SetSel(8, 8);
    line->repaint();
    Type("6");
    Send(EM_UNDO);
    ExpectNothingStale("undo");

    // A text wider than the field is scrolled.
    ASSERT_TRUE(pic.SetMask("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"));
    ASSERT_TRUE(pic.SetText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 0, FALSE, TRUE));
    SetSel(60, 60);
    line->repaint();
    Type("i");
    ExpectNothingStale("scrolled");
}

TEST_F(Painting, TheStripIsLeftOutOfThePaint)
{
    ASSERT_TRUE(pic.SetMask(kPhone));
    ASSERT_TRUE(pic.SetText("12", 0, FALSE, TRUE));
    SetSel(3, 3);
    line->repaint();
    Type("3");
    ASSERT_GT(pic.m_nKeepWidth, 2);
    // A mark in the backing store inside the strip: the next paint keeps it, the one after does not.
    RECT r{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    const QPoint mark = line->mapTo(line->window(), QPoint(r.left + 1, (r.top + r.bottom) / 2));
    QPaintDevice* device = line->window()->backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    auto* image = static_cast<QImage*>(device);
    image->setPixel(mark, qRgb(255, 0, 255));
    line->repaint();
    EXPECT_EQ(image->pixel(mark), qRgb(255, 0, 255));
    line->repaint();
    EXPECT_NE(image->pixel(mark), qRgb(255, 0, 255));
}

TEST_F(Painting, TypingShowsWhatAFullPaintShows)
{
    ASSERT_TRUE(pic.SetMask(kPhone));
    SetSel(1, 1);
    line->repaint();
    Type("1");
    ExpectNothingStale("typing");
    Type("2");
    ExpectNothingStale("typing");
    Key(Qt::Key_Backspace);
    ExpectNothingStale("backspace");
}

}  // namespace
}  // namespace picedit_test
