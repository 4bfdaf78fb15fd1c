// The application shell driven through real widgets: menu, status bar, accelerators, the About
// box, documents and the data source.
#include "tests/app/ShellFixture.h"

#include "framework/Resource.h"
#include "framework/View.h"
#include "platform/gdi/Gdi.h"
#include "res/Resource.h"

#include <QClipboard>
#include <filesystem>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

std::vector<QString> Texts(const QList<QAction*>& actions)
{
    std::vector<QString> texts;
    for (QAction* a : actions) texts.push_back(a->isSeparator() ? QStringLiteral("<separator>") : a->text());
    return texts;
}

// Records the commands that reach the main window.
std::vector<WORD> g_commands;
// The window procedure the spy replaced. CommandSpy forwards to it, and the test that installs the
// spy puts it back at the end.
WNDPROC g_framePrevious = nullptr;
LRESULT CommandSpy(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low word of WM_COMMAND's wParam is the command ID; the high word tells where the command
    // came from and is dropped. The message is still passed on, so the frame reacts as it would
    // without the spy.
    if (message == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
    return CallWindowProc(g_framePrevious, hWnd, message, wParam, lParam);
}

using Shell = ShellTest;

TEST_F(Shell, MenuBarHasThePopupsAndItemsInOrderWithTheirMnemonics)
{
    EXPECT_EQ(Texts(MenuBar()->actions()), (std::vector<QString>{"&File", "Bitmap", "&Help"}));
    EXPECT_EQ(Texts(Popup("&File")->actions()), (std::vector<QString>{"<separator>", "E&xit"}));
    EXPECT_EQ(Texts(Popup("Bitmap")->actions()), (std::vector<QString>{"&Store Bitmap", "&Load Bitmap"}));
    EXPECT_EQ(Texts(Popup("&Help")->actions()), (std::vector<QString>{"&About Zelmar..."}));
    // The leading separator is shown, not collapsed away.
    EXPECT_FALSE(Popup("&File")->separatorsCollapsible());
}

TEST_F(Shell, EveryMenuCommandHasAHandlerAndIsEnabledWhenItsPopupOpens)
{
    QMenu* bitmap = Popup("Bitmap");
    // The popup is opened by a click in the middle of its title, and the items are looked at only
    // once it is visible, because what matters is their state at opening.
    QTest::mouseClick(MenuBar(), Qt::LeftButton, {}, MenuBar()->actionGeometry(bitmap->menuAction()).center());
    ASSERT_TRUE(WaitFor([&] { return bitmap->isVisible(); }));
    for (QAction* a : bitmap->actions()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // Closes this popup first, so that the click on the Help title starts from a menu bar with
    // nothing open.
    QTest::keyClick(bitmap, Qt::Key_Escape);

    QMenu* help = Popup("&Help");
    QTest::mouseClick(MenuBar(), Qt::LeftButton, {}, MenuBar()->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(WaitFor([&] { return help->isVisible(); }));
    EXPECT_TRUE(help->actions().front()->isEnabled());
    QTest::keyClick(help, Qt::Key_Escape);
}

TEST_F(Shell, StatusBarShowsReadyAndThePromptOfTheHighlightedItem)
{
    EXPECT_TRUE(WaitFor([] { return Pane(0) == "Ready"; }));
    QMenu* bitmap = Popup("Bitmap");
    QTest::mouseClick(MenuBar(), Qt::LeftButton, {}, MenuBar()->actionGeometry(bitmap->menuAction()).center());
    ASSERT_TRUE(WaitFor([&] { return bitmap->isVisible(); }));
    // The popup's title is highlighted: nothing is shown for it.
    EXPECT_TRUE(WaitFor([] { return Pane(0).isEmpty(); }));
    // The first Down moves from the title to "&Store Bitmap", the second to "&Load Bitmap". Each
    // prompt is polled, as the pane may change only while the event loop runs.
    QTest::keyClick(bitmap, Qt::Key_Down);
    EXPECT_TRUE(WaitFor([] { return Pane(0) == "Store a Bitmap in the Database"; })) << Pane(0).toStdString();
    QTest::keyClick(bitmap, Qt::Key_Down);
    EXPECT_TRUE(WaitFor([] { return Pane(0) == "Load a Bitmap from the Database"; })) << Pane(0).toStdString();
    // Over to the File popup: the framework's own prompt for Exit, without its tooltip part.
    QTest::keyClick(bitmap, Qt::Key_Left);
    QMenu* file = Popup("&File");
    ASSERT_TRUE(WaitFor([&] { return file->isVisible(); }));
    QTest::keyClick(file, Qt::Key_Down);
    QTest::keyClick(file, Qt::Key_Down);
    // By MFC convention a command's string holds the prompt, a newline and then the tooltip. A
    // newline in the pane would mean that the whole string was shown instead of the first part.
    EXPECT_TRUE(WaitFor([] { return Pane(0).startsWith("Leave the program") && !Pane(0).contains('\n'); }))
        << Pane(0).toStdString();
    // Two Escapes are sent: one to the popup and one to the menu bar, which can keep the keyboard
    // after its popup has closed. "Ready" is expected only after both.
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(MenuBar(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([] { return Pane(0) == "Ready"; })) << Pane(0).toStdString();
}

TEST_F(Shell, LockIndicatorsShowWhileTheirLockIsOn)
{
    // The cases below toggle the locks, so they depend on all three starting off. Pane 0 is the
    // message pane, which is why the indicators begin at 1.
    EXPECT_TRUE(WaitFor([] { return Pane(1).isEmpty() && Pane(2).isEmpty() && Pane(3).isEmpty(); }));
    struct Case {
        Qt::Key key;
        int pane;
        const char* text;
    };
    // Each key is pressed twice, which leaves its lock as it was found. For Caps Lock, pane 1 goes
    // from empty to "CAP" and back to empty.
    for (const Case& c : {Case{Qt::Key_CapsLock, 1, "CAP"}, Case{Qt::Key_NumLock, 2, "NUM"}, Case{Qt::Key_ScrollLock, 3, "SCRL"}}) {
        Key(c.key);
        EXPECT_TRUE(WaitFor([&] { return Pane(c.pane) == c.text; })) << c.text;
        Key(c.key);
        EXPECT_TRUE(WaitFor([&] { return Pane(c.pane).isEmpty(); })) << c.text;
    }
    EXPECT_EQ(Pane(4), "<none>");  // four panes, no more
}

TEST_F(Shell, EditAndPaneAcceleratorsReachNoHandlerAndChangeNothing)
{
    const HWND frame = Frame()->m_hWnd;
    // From here on, commands sent to the frame pass through CommandSpy first. The handle is kept
    // in a local because the same window must get its old procedure back below.
    g_framePrevious = SubclassWindowProc(frame, &CommandSpy);
    // A known text on the clipboard reveals a Cut or Copy that was carried out after all, since
    // either could replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    const QString title = FrameWidget()->windowTitle();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        WORD command;
    };
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, ID_EDIT_UNDO},    {Qt::Key_X, Qt::ControlModifier, ID_EDIT_CUT},
        {Qt::Key_C, Qt::ControlModifier, ID_EDIT_COPY},    {Qt::Key_V, Qt::ControlModifier, ID_EDIT_PASTE},
        {Qt::Key_Backspace, Qt::AltModifier, ID_EDIT_UNDO}, {Qt::Key_Delete, Qt::ShiftModifier, ID_EDIT_CUT},
        {Qt::Key_Insert, Qt::ControlModifier, ID_EDIT_COPY}, {Qt::Key_Insert, Qt::ShiftModifier, ID_EDIT_PASTE},
        {Qt::Key_F6, Qt::NoModifier, ID_NEXT_PANE},         {Qt::Key_F6, Qt::ShiftModifier, ID_PREV_PANE},
    };
    for (const Case& c : cases) {
        // Emptied for each key, so the comparison below demands exactly one command: Ctrl+Z must
        // leave {ID_EDIT_UNDO}, and a repeated or additional command fails too.
        g_commands.clear();
        Key(c.key, c.modifiers);
        // That nothing happens cannot be polled for, so the loop simply runs for a moment to let a
        // late command or message box appear.
        Settle(10);
        // The table translated the key into its command, and nothing took it.
        EXPECT_EQ(g_commands, std::vector<WORD>{c.command}) << c.command;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(FrameWidget()->windowTitle(), title);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    // The spy is removed before TearDown sends WM_CLOSE, so the window shuts down under its own
    // procedure.
    SubclassWindowProc(frame, g_framePrevious);
}

TEST_F(Shell, AboutBoxOpensAgainAndAgainAndClosesWithOkEnterEscapeAndClose)
{
    // The two key entries ignore the box they are given: Key() sends to the focused widget, which
    // the step below expects to be the OK button.
    const std::vector<std::function<void(QWidget*)>> ways = {
        [](QWidget* about) { QTest::mouseClick(about->findChild<QPushButton*>(), Qt::LeftButton); },
        [](QWidget*) { Key(Qt::Key_Return); },
        [](QWidget*) { Key(Qt::Key_Escape); },
        [](QWidget* about) { about->close(); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        bool seen = false;
        // Armed before the menu is used, because the box runs its own modal loop and the step has
        // to be called from inside it. Waiting for a focus widget as well keeps the focus check
        // and the key presses from coming too early.
        WhenReady([] { return TopLevelTitled("About Zelmar") != nullptr && QApplication::focusWidget() != nullptr; },
                  [&, i] {
                      QWidget* about = TopLevelTitled("About Zelmar");
                      // Without this flag the wait at the end of the round could succeed before
                      // the box had even opened, since no window with its title exists then
                      // either.
                      seen = true;
                      // The main window takes no input while the box is up.
                      EXPECT_FALSE(IsWindowEnabled(Frame()->m_hWnd));
                      auto* ok = about->findChild<QPushButton*>();
                      ASSERT_NE(ok, nullptr);
                      EXPECT_EQ(ok->text(), "OK");
                      EXPECT_TRUE(ok->isDefault());
                      EXPECT_TRUE(ok->hasFocus());
                      ways[i](about);
                  });
        // Help > About through the menu's mnemonics.
        Key(Qt::Key_H, Qt::AltModifier);
        QMenu* help = Popup("&Help");
        ASSERT_TRUE(WaitFor([&] { return help->isVisible(); }));
        // The plain letter A is the mnemonic of "&About Zelmar..." and works because the popup is
        // already open.
        QTest::keyClick(help, Qt::Key_A);
        EXPECT_TRUE(WaitFor([&] { return seen && TopLevelTitled("About Zelmar") == nullptr; })) << "way " << i;
        EXPECT_TRUE(IsWindowEnabled(Frame()->m_hWnd));
    }
    // A box left behind by each of the four rounds would push up the number of top-level widgets.
    // The limit is a loose bound, not an exact count.
    EXPECT_TRUE(WaitFor([] { return QApplication::topLevelWidgets().size() < 8; }));
}

TEST_F(Shell, TheViewDrawsNothing)
{
    CView* view = Frame()->GetActiveView();
    ASSERT_NE(view, nullptr);
    // Gives the view time to be painted before its pixels are read.
    Settle(50);
    const HDC dc = GetDC(view->m_hWnd);
    RECT r{};
    GetClientRect(view->m_hWnd, &r);
    // With a width of 0 the last sample point would lie at x = -1, outside the view.
    ASSERT_GT(r.right, 0);
    // Samples the first pixel, the middle and the last pixel. A client rectangle's right and
    // bottom are exclusive, hence the minus one: a width of 400 gives x = 0, 200 and 399.
    for (const POINT p : {POINT{0, 0}, POINT{r.right / 2, r.bottom / 2}, POINT{r.right - 1, r.bottom - 1}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), GetSysColor(COLOR_WINDOW));
    ReleaseDC(view->m_hWnd, dc);
}

TEST_F(Shell, SaveThroughCtrlSWritesAnEmptyFileAndOpenThroughCtrlOReadsNothing)
{
    const std::string saved = dir + "/first.tvl";
    // The answer is set up before the key is pressed, because the file dialog is modal and has to
    // be filled in from within its own loop.
    AnswerFileDialog(saved);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return testsupport::FileExists(saved); }));
    EXPECT_EQ(testsupport::ReadFile(saved), "");
    EXPECT_TRUE(WaitFor([] { return FrameWidget()->windowTitle() == "Zelmar Windows Application - first.tvl"; }))
        << FrameWidget()->windowTitle().toStdString();

    const std::string other = dir + "/other.tvl";
    // The file has content so that the check after opening can show that it was left untouched.
    testsupport::WriteFile(other, "whatever a file holds");
    AnswerFileDialog(other);
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([] { return FrameWidget()->windowTitle() == "Zelmar Windows Application - other.tvl"; }))
        << FrameWidget()->windowTitle().toStdString();
    EXPECT_EQ(testsupport::ReadFile(other), "whatever a file holds");
    EXPECT_EQ(Document()->GetPathName(), CString(other.c_str()));

    // The documents are the standard profile settings' recent files, kept under XDG_CONFIG_HOME.
    theApp.SaveStdProfileSettings();
    const std::string profile = testsupport::ReadFile(dir + "/config/zelmar/zelmar.ini");
    // The newest document comes first: other.tvl was opened after first.tvl was saved, so it is
    // File1 and the saved one is File2.
    EXPECT_NE(profile.find("File1=" + other), std::string::npos) << profile;
    EXPECT_NE(profile.find("File2=" + saved), std::string::npos) << profile;
    theApp.LoadStdProfileSettings();
    // Loading the settings again must replace the list, not append to it; appending would give 4
    // entries.
    EXPECT_EQ(theApp.RecentFiles().size(), 2u);

    // New goes back to an untitled document in the same frame.
    CFrameWnd* frame = Frame();
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([] { return FrameWidget()->windowTitle() == "Zelmar Windows Application - Tavlin"; }));
    EXPECT_EQ(Frame(), frame);
}

TEST_F(Shell, AMissingDataSourceIsSilentAndTheWindowComesUpAnyway)
{
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(FrameWidget()->isVisible());
    EXPECT_EQ(Pane(0), "Ready");
    // The document has a database object even though the connection failed; it is merely not open.
    ASSERT_NE(Document()->GetDatabase(), nullptr);
    EXPECT_FALSE(Document()->GetDatabase()->IsOpen());
    EXPECT_EQ(odbc->ConnectCount(), 1);  // it was tried once
}

// The data source is named from the start, but its database cannot be reached until its folder
// exists: the first open fails, the next New succeeds, and after that nothing reconnects.
class ShellWithLateDataSource : public ShellTest {
protected:
    // Runs after the ODBC environment exists and before InitInstance, so the program finds the
    // data source at its first attempt. The folder is only named here, and SQLite does not create
    // missing directories.
    void BeforeStart() override
    {
        folder = dir + "/later";
        odbc->AddSqliteDsn("BitmapDB", folder + "/bitmaps.db", false);
    }
    std::string folder;
};

TEST_F(ShellWithLateDataSource, IsOpenedByTheNextNewAndNeverReopened)
{
    ASSERT_FALSE(Document()->GetDatabase()->IsOpen());
    EXPECT_EQ(odbc->ConnectCount(), 1);
    std::filesystem::create_directories(folder);
    CDatabase* database = Document()->GetDatabase();
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([] { return Document()->GetDatabase()->IsOpen() != FALSE; }));
    // One failed attempt at start-up plus the successful one makes 2. If every New reconnected,
    // the three that follow would raise it to 5.
    EXPECT_EQ(odbc->ConnectCount(), 2);
    EXPECT_EQ(Document()->GetDatabase(), database);  // the same connection object
    for (int i = 0; i < 3; ++i) Key(Qt::Key_N, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(odbc->ConnectCount(), 2);
    EXPECT_TRUE(Document()->GetDatabase()->IsOpen());
}

class ShellWithArguments : public ShellTest {
protected:
    void BeforeStart() override
    {
        odbc->AddSqliteDsn("BitmapDB", dir + "/bitmaps.db");
        document = dir + "/picture.tvl";
        // SetUp builds argv from this list after BeforeStart returns, so replacing it here is
        // early enough. The first entry is the program name; the others are a document, a switch
        // and an option with a file that does not exist.
        args = {"zelmar", document, "/p", "--open", dir + "/missing.tvl"};
    }
    std::string document;
};

TEST_F(ShellWithArguments, ArgumentsOnTheCommandLineChangeNothing)
{
    EXPECT_EQ(FrameWidget()->windowTitle(), "Zelmar Windows Application - Tavlin");
    EXPECT_TRUE(Document()->GetPathName().IsEmpty());
    EXPECT_FALSE(testsupport::FileExists(document));
    EXPECT_TRUE(Document()->GetDatabase()->IsOpen());
    // A complaint about missing.tvl would show up here as a modal widget.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Shell, ExitClosesTheWindowAndEndsTheLoop)
{
    Key(Qt::Key_F, Qt::AltModifier);
    QMenu* file = Popup("&File");
    ASSERT_TRUE(WaitFor([&] { return file->isVisible(); }));
    QTest::keyClick(file, Qt::Key_X);
    EXPECT_TRUE(WaitFor([] { return theApp.m_pMainWnd == nullptr; }));
    // Starts at -1 so that the 0 expected below must come from the posted quit message.
    int code = -1;
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(FrameWidget(), nullptr);
}

}  // namespace
