// A picture edit attached to a real edit window of a real (modeless) dialog, driven with real key
// and mouse events on the line edit that shows the window, and the real clipboard.
#pragma once

#include "framework/Dialog.h"
#include "framework/WinApp.h"
#include "picedit/PicEdit.h"
#include "platform/user/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace picedit_test {

// The test dialog: the picture edit's window, a plain edit after it in the tab order, a read-only
// edit, and a button.
inline constexpr UINT kDialogId = 9100;
inline constexpr int kPicId = 100;
inline constexpr int kNextId = 101;
inline constexpr int kReadOnlyId = 102;

// The control with its state in view, and its options settable, as a derived control would.
class Probe : public CPicEdit {
public:
    using CPicEdit::m_bAutoTab;
    using CPicEdit::m_bClickSnapped;
    using CPicEdit::m_bInsertKey;
    using CPicEdit::m_bInsertMode;
    using CPicEdit::m_bKeyHandled;
    using CPicEdit::m_bReadOnly;
    using CPicEdit::m_bSelectOnFocus;
    using CPicEdit::m_chPrompt;
    using CPicEdit::m_nKeepWidth;
    using CPicEdit::m_nLastKey;
    using CPicEdit::m_strMask;
    using CPicEdit::m_strText;
    using CPicEdit::m_strUndo;
};

using Sel = std::pair<int, int>;

class PicEditTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The control attached to the dialog's edit item nID (and focused), or nullptr on failure.
    QLineEdit* Attach(Probe& edit, int nID = kPicId);

    HWND Item(int nID) const { return ::GetDlgItem(dialog.m_hWnd, nID); }
    static std::string TextOf(HWND hWnd);
    std::string Text() const { return TextOf(pic.m_hWnd); }
    Sel Selection() const { return SelectionOf(pic.m_hWnd); }
    static Sel SelectionOf(HWND hWnd);
    void SetSel(int s, int e) { ::SendMessage(pic.m_hWnd, EM_SETSEL, static_cast<WPARAM>(s), e); }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(pic.m_hWnd, msg, w, l); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(line, key, modifiers); }
    void Type(const char* text) { QTest::keyClicks(line, text); }
    // A left-button click (or press, move, release) at the caret position of character k.
    int XOf(int k) const;
    void ClickAt(int x);

    static unsigned Beeps() { return platform::BeepCount(MB_ICONEXCLAMATION); }
    static QString Clipboard() { return QApplication::clipboard()->text(); }
    static void SetClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
    // Runs the event loop for a while, so that posted events and paints happen.
    static void Settle(int ms = 20);

    CDialog dialog;
    Probe pic;
    QLineEdit* line = nullptr;
};

// The control attached and focused; Hold gives it a mask and writes a text through it.
class AttachedTest : public PicEditTest {
protected:
    void SetUp() override;
    void Hold(const char* mask, const char* text);
};

}  // namespace picedit_test
