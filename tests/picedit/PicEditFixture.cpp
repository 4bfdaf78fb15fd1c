/*
 * Gives the tests a real dialog with edit windows and the helpers that drive and read them. SetUp
 * starts the framework, creates the dialog and waits until it is active, because the focus decides
 * which line edit Attach finds. The helpers that measure or click use the line edit remembered by
 * Attach, so they need the fixture's own control attached first; AttachedTest does that in its
 * SetUp.
 */
#include "tests/picedit/PicEditFixture.h"

#include "platform/user/Resources.h"

#include <QEventLoop>
#include <QTimer>

namespace picedit_test {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

constexpr DialogItemTemplate kItems[] = {
    {"EDIT", kPicId, "", 10, 10, 150, 13, kEdit},
    {"EDIT", kNextId, "", 10, 30, 150, 13, kEdit},
    {"EDIT", kReadOnlyId, "", 10, 50, 150, 13, kEdit | ES_READONLY},
    {"BUTTON", IDCANCEL, "Cancel", 10, 70, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
};
constexpr DialogTemplate kDialog{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                 0, 0, 180, 92, "Picture edit", "MS Sans Serif", 8, kItems};
constexpr DialogResource kDialogs[] = {{kDialogId, &kDialog}};

// Registers during static initialisation, so the dialog is known before a test's SetUp creates it.
const platform::ResourceRegistration g_registration{ResourceModule{{}, {}, {}, kDialogs, {}}, platform::ResourceOrder::Program};

// Static storage, because Qt's application object keeps referring to its argc and argv while it
// lives.
int g_argc = 1;
char g_name[] = "picedit-test";
char* g_argv[] = {g_name, nullptr};

}  // namespace

void PicEditTest::SetUp()
{
    ASSERT_TRUE(AfxWinInit(g_argc, g_argv));
    ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
    QWidget* window = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Picture edit")) window = w;
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    platform::ResetBeepCount();
}

void PicEditTest::TearDown()
{
    // A test may have destroyed the dialog itself. The window goes before the framework that
    // serves it.
    if (dialog.m_hWnd != nullptr) dialog.DestroyWindow();
    AfxWinTerm();
}

QLineEdit* PicEditTest::Attach(Probe& edit, int nID)
{
    if (!edit.SubclassEdit(static_cast<UINT>(nID), &dialog)) return nullptr;
    ::SetFocus(edit.m_hWnd);
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Attaching another probe leaves line on the fixture's own control.
    if (&edit == &pic) line = focused;
    return focused;
}

std::string PicEditTest::TextOf(HWND hWnd)
{
    // One more for the terminator GetWindowText writes; the resize drops it again, so "12" goes
    // from 3 characters to 2.
    std::string text(static_cast<std::size_t>(::GetWindowTextLength(hWnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowText(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

Sel PicEditTest::SelectionOf(HWND hWnd)
{
    // The start is in the low word and the end in the high word: 0x00030001 is {1, 3}.
    const auto sel = static_cast<std::uintptr_t>(::SendMessage(hWnd, EM_GETSEL, 0, 0));
    return {LOWORD(sel), HIWORD(sel)};
}

int PicEditTest::XOf(int k) const
{
    // The middle of the pixels a click at which puts the caret at k.
    const int y = line->height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < line->width(); ++x) {
        if (line->cursorPositionAt(QPoint(x, y)) != k) continue;
        if (first < 0) first = x;
        last = x;
    }
    // Pixels 12 to 18 give 15; -1 means no pixel leads to k, as when it is scrolled out of view.
    return first < 0 ? -1 : (first + last) / 2;
}

void PicEditTest::ClickAt(int x) { QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2)); }

void AttachedTest::SetUp()
{
    PicEditTest::SetUp();
    ASSERT_NE(Attach(pic), nullptr);
}

void AttachedTest::Hold(const char* mask, const char* text)
{
    // The mask comes first, since the text is laid into its positions: "12" in "9999" becomes "12"
    // and two blanks.
    ASSERT_TRUE(pic.SetMask(mask));
    ASSERT_TRUE(pic.SetText(text, 0, FALSE, TRUE));
}

void PicEditTest::Settle(int ms)
{
    // A nested event loop, unlike a sleep, lets timers and posted events run meanwhile.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace picedit_test
