// The edit window class on its own: typing, byte positions, and text the widget must not change.
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the EDIT window class from both sides: messages and window-text calls go to the edit
// handle, while keys and mouse clicks go to the QLineEdit behind it. SetUp starts the platform,
// builds a frame with one edit, finds the widget and gives it the focus; TearDown shuts everything
// down again. Text and Selection read the state back through the window interface, so positions
// are counted in bytes even where the widget counts characters.
class EditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "edit-test";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(platform::Start(argc, argv));
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "EditTestFrame";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, "EditTestFrame", "edit test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 100, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 5, 5, 200, 24, frame,
                              reinterpret_cast<HMENU>(std::intptr_t{7}), nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<QLineEdit*>(w)) line = l;
        ASSERT_NE(line, nullptr);
        // Qt gives a widget keyboard focus only in an active window, so activation has to finish
        // before SetFocus.
        line->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(line->window()));
        SetFocus(edit);
    }
    void TearDown() override { platform::Shutdown(); }

    // The buffer starts uninitialised and relies on GetWindowText to terminate it; a text beyond
    // 255 bytes would come back cut.
    std::string Text() const
    {
        char buffer[256];
        GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }
    // EM_GETSEL packs the start into the low word and the end into the high word, so this form
    // holds positions up to 65535.
    std::pair<int, int> Selection() const
    {
        const auto sel = static_cast<std::uintptr_t>(SendMessage(edit, EM_GETSEL, 0, 0));
        return {LOWORD(sel), HIWORD(sel)};
    }

    HWND frame = nullptr;
    HWND edit = nullptr;
    QLineEdit* line = nullptr;
};

TEST_F(EditWindow, TypingInsertsAndTheStandardKeysEdit)
{
    QTest::keyClicks(line, "hello");
    EXPECT_EQ(Text(), "hello");
    // Backspace takes the last letter (hell), then Home and Delete take the first (ell), which
    // leaves the caret at 0.
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(Text(), "ell");
    EXPECT_EQ(Selection(), (std::pair{0, 0}));
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditWindow, SetTextPutsTheCaretAtTheStartAndPositionsCountBytes)
{
    // The literal is split before the e because a hex escape takes in every hex digit that follows
    // it.
    SetWindowText(edit, "gr\xC3\xBC\xC3\x9F" "e");  // "grüße": 7 bytes, 5 characters
    EXPECT_EQ(GetWindowTextLength(edit), 7);
    EXPECT_EQ(Selection(), (std::pair{0, 0}));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    // Each of the two letters takes two bytes, so bytes 2 to 6 are characters 2 to 4 in the
    // widget.
    SendMessage(edit, EM_SETSEL, 2, 6);  // "üß"
    EXPECT_EQ(line->selectedText(), QString::fromUtf8("\xC3\xBC\xC3\x9F"));
    EXPECT_EQ(Selection(), (std::pair{2, 6}));
    // An end of -1 selects to the end of the text, reported as byte 7 and not as character 5.
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(), (std::pair{0, 7}));
}

TEST_F(EditWindow, BytesThatAreNotUtf8ComeBackUnchanged)
{
    // C3 opens a two-byte sequence that z does not continue, FF never occurs in UTF-8, and 80 is a
    // continuation byte without a lead. Putting a replacement character in their place would
    // change both text and length.
    const std::string bytes = "a\xC3z\xFF\x80" "b";
    SetWindowText(edit, bytes.c_str());
    EXPECT_EQ(Text(), bytes);
    EXPECT_EQ(GetWindowTextLength(edit), static_cast<int>(bytes.size()));
    // Bytes 3 and 4 are FF and 80; each must count as one position of its own.
    SendMessage(edit, EM_SETSEL, 3, 5);
    EXPECT_EQ(Selection(), (std::pair{3, 5}));
}

TEST_F(EditWindow, ReturnEscapeAndMiddleClickChangeNothing)
{
    SetWindowText(edit, "keep");
    // This is the selection clipboard that a middle click pastes from on X11, separate from the
    // one used by copy and paste.
    QApplication::clipboard()->setText("pasted", QClipboard::Selection);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Escape);
    QTest::mouseClick(line, Qt::MiddleButton);
    EXPECT_EQ(Text(), "keep");
}

TEST_F(EditWindow, ClipboardMessagesUseTheRealClipboard)
{
    SetWindowText(edit, "copy me");
    SendMessage(edit, EM_SETSEL, 0, 4);
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "copy");
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(edit));
    EXPECT_FALSE(OpenClipboard(frame));  // one owner at a time
    // The handle still belongs to the clipboard, so it is not freed here.
    const HGLOBAL data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    CloseClipboard();
}

}  // namespace
