// The sorted drop-down list: where entries go, their values, and which changes the parent hears of.
#include "platform/user/User.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a sorted drop-down list through two doors: window messages sent to the combo handle, and
// key presses sent to the QComboBox behind it. The fixture builds a frame window with the combo as
// its child, and ParentProc records the wParam of each WM_COMMAND the frame receives. The tests
// then compare the list's state with that record. Nothing here empties the record between tests,
// so a check for an empty record counts on earlier tests having caused no WM_COMMAND.
std::vector<WPARAM> g_notifications;

LRESULT ParentProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) g_notifications.push_back(wParam);
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

class ComboWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QApplication needs argc and argv to stay valid as long as it lives, so these are static
        // and not locals of SetUp.
        static int argc = 1;
        static char name[] = "combo-test";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(platform::Start(argc, argv));
        WNDCLASS wc;
        wc.lpfnWndProc = &ParentProc;
        wc.lpszClassName = "ComboTestFrame";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, "ComboTestFrame", "combo test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the control id; 1007 comes back in the low
        // word of the WM_COMMAND wParam.
        combo = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 5, 5,
                               150, 96, frame, reinterpret_cast<HMENU>(std::intptr_t{1007}), nullptr, nullptr);
        ASSERT_NE(combo, nullptr);
        // The last match wins, so this counts on the process holding a single QComboBox.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* c = qobject_cast<QComboBox*>(w)) box = c;
        ASSERT_NE(box, nullptr);
        box->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        SetFocus(combo);
    }
    void TearDown() override { platform::Shutdown(); }

    int Add(const char* text) { return static_cast<int>(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // CB_GETLBTEXT is given no buffer size, so entries must stay below 64 bytes. The zeroed buffer
    // gives an empty string if nothing is written.
    std::string Text(int i) const
    {
        char buffer[64] = {};
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    HWND frame = nullptr;
    HWND combo = nullptr;
    QComboBox* box = nullptr;
};

TEST_F(ComboWindow, EntriesSortWithoutRegardToCaseAndTheAddTellsWhere)
{
    struct Case {
        const char* text;
        int index;
    };
    // Each index is the place at the moment of the add. Before BANANA the list is Apple, apricot,
    // banana, cherry; it goes behind its equal at 2, so it lands at 3.
    for (const Case& c : {Case{"banana", 0}, Case{"Apple", 0}, Case{"cherry", 2}, Case{"apricot", 1}, Case{"BANANA", 3},
                          Case{"Zebra", 5}})
        EXPECT_EQ(Add(c.text), c.index) << c.text;
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(Text(0), "Apple");
    EXPECT_EQ(Text(3), "BANANA");  // equal texts keep their order of arrival
    // Nothing is chosen by adding entries.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(g_notifications.empty());
}

TEST_F(ComboWindow, ItemValuesAreThirtyTwoBitsSignExtendedAndFollowTheirEntries)
{
    const int first = Add("m");
    // A negative value shows the sign extension: widened without it, -5 would come back as
    // 4294967291.
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(first), -5);
    const int second = Add("a");  // sorts in front: the first entry moves to index 1
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(second), 0x7FFFFFFF);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), -5);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), 0x7FFFFFFF);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 7, 0), CB_ERR);
}

TEST_F(ComboWindow, EveryUserChangeIsASelChangeButMessagesAreNot)
{
    for (const char* t : {"one", "three", "two"}) Add(t);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(g_notifications.empty());
    // Arrow keys on the closed box.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    // The selection goes 0, 1, 2 and then stays, so three presses give two notifications.
    QTest::keyClick(box, Qt::Key_Down);  // already at the last entry: no change, no notification
    const WPARAM selchange = MAKEWPARAM(1007, CBN_SELCHANGE);
    EXPECT_EQ(g_notifications, (std::vector<WPARAM>{selchange, selchange}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
}

}  // namespace
