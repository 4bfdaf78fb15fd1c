// Menus: records built from menu templates, shown as the menu bar of the window that holds them.
// The bar sends the window WM_INITMENUPOPUP before a popup opens, WM_MENUSELECT for each
// highlighted item (and 0xFFFF when the menu closes) and WM_COMMAND for a chosen command.
#include "platform/user/Window.h"

#include "platform/Handles.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstring>

namespace platform::user {
namespace {

// Keeps menus as records in a handle table, apart from the toolkit objects that show them. Build
// makes the records from a template, one for each popup level, and AttachMenuBar and FillPopup
// later create the Qt menus and link each item to its action. An item's grayed state belongs to
// the record and is copied to the action, so the menu functions work with or without a bar. Signal
// handlers capture handles and ids instead of record pointers and look the record up again when
// they run.
struct MenuItem {
    UINT id = 0;
    std::string text;
    bool separator = false;
    // Handle of the nested menu's own record, or null for a command or separator.
    HMENU popup = nullptr;
    bool grayed = false;
    // Owned by the Qt menu or bar, not by the record. It is null before a bar is attached and
    // becomes null again when Qt deletes the action.
    QPointer<QAction> action;
};

struct MenuRecord {
    std::vector<MenuItem> items;
    QPointer<QMenu> qmenu;
    QPointer<QMenuBar> bar;
};

HandleTable<MenuRecord, HMENU>& Menus()
{
    static HandleTable<MenuRecord, HMENU> table;
    return table;
}

// Works depth first: a popup's record is in the table before the item that refers to it is stored.
HMENU Build(std::span<const MenuItemTemplate> items)
{
    auto record = std::make_unique<MenuRecord>();
    for (const MenuItemTemplate& t : items) {
        MenuItem item;
        // An entry with neither text nor popup is a separator. A popup without text is kept as a
        // popup with an empty title.
        if (t.text == nullptr && t.popup.empty()) item.separator = true;
        else item.text = t.text != nullptr ? t.text : "";
        item.id = t.id;
        if (!t.popup.empty()) item.popup = Build(t.popup);
        record->items.push_back(std::move(item));
    }
    return Menus().Add(std::move(record));
}

// Finds the item by command (searching popups) or by position.
MenuItem* FindItem(HMENU menu, UINT idOrPos, UINT flags, HMENU* holder = nullptr)
{
    MenuRecord* m = Menus().Find(menu);
    if (m == nullptr) return nullptr;
    // A position counts only within this menu, while a command search goes down into popups.
    // Pointers into items stay valid as long as the record does, because only Build adds to the
    // vector.
    if ((flags & MF_BYPOSITION) != 0) {
        if (idOrPos >= m->items.size()) return nullptr;
        if (holder != nullptr) *holder = menu;
        return &m->items[idOrPos];
    }
    for (MenuItem& item : m->items) {
        // A popup item's own id is not compared. The search runs in menu order, so with duplicate
        // ids the first one wins.
        if (item.popup != nullptr) {
            if (MenuItem* inner = FindItem(item.popup, idOrPos, flags, holder)) return inner;
        } else if (!item.separator && item.id == idOrPos) {
            // Reports the menu that directly contains the item, which may be nested below the one
            // asked about.
            if (holder != nullptr) *holder = menu;
            return &item;
        }
    }
    return nullptr;
}

void SendMenuSelect(HWND hwnd, UINT item, UINT flags, HMENU menu)
{
    DispatchFromToolkit(hwnd, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(item), static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(menu));
}

// The menu loop has ended once no popup of the application is open any more.
void CheckMenuClosed(HWND hwnd)
{
    // aboutToHide comes while the popup is still closing, so the check waits for the event loop.
    // If the user has moved to a neighbouring popup, that one is open by then and no closing
    // message is sent. The window may also be gone, hence IsWindow.
    QTimer::singleShot(0, [hwnd] {
        if (QApplication::activePopupWidget() != nullptr || !IsWindow(hwnd)) return;
        SendMenuSelect(hwnd, 0, 0xFFFF, nullptr);
        DispatchFromToolkit(hwnd, WM_EXITMENULOOP, FALSE, 0);
    });
}

void FillPopup(HMENU hmenu, QMenu* qmenu, HWND hwnd)
{
    MenuRecord* m = Menus().Find(hmenu);
    if (m == nullptr) return;
    m->qmenu = qmenu;
    // Qt would otherwise hide leading, trailing and doubled separators, and the visible menu would
    // no longer match the record's positions.
    qmenu->setSeparatorsCollapsible(false);
    for (MenuItem& item : m->items) {
        if (item.separator) {
            item.action = qmenu->addSeparator();
        } else if (item.popup != nullptr) {
            QMenu* sub = qmenu->addMenu(ToQString(item.text));
            item.action = sub->menuAction();
            FillPopup(item.popup, sub, hwnd);
        } else {
            item.action = qmenu->addAction(ToQString(item.text));
            // Copied so that the handler does not depend on the item. The command is posted, not
            // dispatched, so it runs outside the toolkit's menu handling.
            const UINT id = item.id;
            QObject::connect(item.action, &QAction::triggered, item.action,
                             [hwnd, id] { PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); });
        }
        item.action->setEnabled(!item.grayed);
    }
    QObject::connect(qmenu, &QMenu::hovered, qmenu, [hwnd, hmenu](QAction* action) {
        MenuRecord* rec = Menus().Find(hmenu);
        if (rec == nullptr) return;
        for (std::size_t i = 0; i < rec->items.size(); ++i) {
            const MenuItem& item = rec->items[i];
            if (item.action != action) continue;
            // A popup is reported by its position and a command by its id: a submenu in third
            // place sends 2 with MF_POPUP.
            if (item.separator) SendMenuSelect(hwnd, 0, MF_SEPARATOR, hmenu);
            else if (item.popup != nullptr) SendMenuSelect(hwnd, static_cast<UINT>(i), MF_POPUP, hmenu);
            else SendMenuSelect(hwnd, item.id, item.grayed ? MF_GRAYED : 0, hmenu);
        }
    });
    QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, [hwnd] { CheckMenuClosed(hwnd); });
}

}  // namespace

void AttachMenuBar(WindowRecord& record)
{
    MenuRecord* m = Menus().Find(record.menu);
    QWidget* outer = record.widget;
    // Does nothing without a valid menu or an outer widget with a layout, since the layout is what
    // holds the bar.
    if (m == nullptr || outer == nullptr || outer->layout() == nullptr) return;
    const HWND hwnd = record.hwnd;
    const HMENU barMenu = record.menu;
    auto* bar = new QMenuBar(outer);
    bar->setNativeMenuBar(false);
    m->bar = bar;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& item = m->items[i];
        if (item.popup != nullptr) {
            QMenu* popup = bar->addMenu(ToQString(item.text));
            item.action = popup->menuAction();
            FillPopup(item.popup, popup, hwnd);
            const HMENU hpopup = item.popup;
            const int index = static_cast<int>(i);
            QObject::connect(popup, &QMenu::aboutToShow, popup, [hwnd, hpopup, index] {
                // Dispatched directly, so the handler has finished calling EnableMenuItem before
                // the states are copied below and the popup appears. The low word is the popup's
                // place in the bar, 1 for the second.
                DispatchFromToolkit(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hpopup), MAKELPARAM(static_cast<WORD>(index), FALSE));
                // The window may have changed the items' states: show them as they are now.
                if (MenuRecord* rec = Menus().Find(hpopup))
                    for (MenuItem& it : rec->items)
                        if (it.action != nullptr) it.action->setEnabled(!it.grayed);
            });
        } else if (item.separator) {
            item.action = bar->addSeparator();
        } else {
            item.action = bar->addAction(ToQString(item.text));
            const UINT id = item.id;
            QObject::connect(item.action, &QAction::triggered, item.action,
                             [hwnd, id] { PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); });
        }
        item.action->setEnabled(!item.grayed);
    }
    QObject::connect(bar, &QMenuBar::hovered, bar, [hwnd, barMenu](QAction* action) {
        MenuRecord* rec = Menus().Find(barMenu);
        if (rec == nullptr) return;
        for (std::size_t i = 0; i < rec->items.size(); ++i)
            if (rec->items[i].action == action)
                SendMenuSelect(hwnd, rec->items[i].popup != nullptr ? static_cast<UINT>(i) : rec->items[i].id,
                               rec->items[i].popup != nullptr ? MF_POPUP : 0, barMenu);
    });
    outer->layout()->setMenuBar(bar);
}

// Looks the bar up through record.menu, so it must run before that handle is replaced. The bar
// leaves the layout first and is deleted later by the event loop, which allows a call from one of
// the bar's own signals. The menu record itself stays.
void DetachMenuBar(WindowRecord& record)
{
    if (MenuRecord* m = Menus().Find(record.menu); m != nullptr && m->bar != nullptr) {
        if (record.widget != nullptr && record.widget->layout() != nullptr) record.widget->layout()->setMenuBar(nullptr);
        m->bar->deleteLater();
    }
}

}  // namespace platform::user

using namespace platform::user;

// Each call builds a new set of records, which lasts until DestroyMenu. An unknown name gives
// null.
HMENU LoadMenu(HINSTANCE, LPCRESOURCE lpMenuName)
{
    const MenuResource* resource = platform::FindMenu(lpMenuName);
    return resource == nullptr ? nullptr : Build(resource->items);
}

BOOL DestroyMenu(HMENU hMenu)
{
    // The record leaves the table first, so a second call with the same handle returns FALSE, and
    // handlers still connected to a bar find nothing and return.
    auto m = Menus().Remove(hMenu);
    if (!m) return FALSE;
    for (const MenuItem& item : m->items)
        if (item.popup != nullptr) DestroyMenu(item.popup);
    return TRUE;
}

HMENU GetMenu(HWND hWnd)
{
    const WindowRecord* r = Find(hWnd);
    return r == nullptr ? nullptr : r->menu;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    WindowRecord* r = Find(hWnd);
    // A child window cannot have a menu. The previous menu is only detached, not destroyed, so it
    // can be set again or destroyed by its holder.
    if (r == nullptr || (r->style & WS_CHILD) != 0) return FALSE;
    if (r->menu != nullptr) DetachMenuBar(*r);
    r->menu = hMenu;
    if (hMenu != nullptr) AttachMenuBar(*r);
    return TRUE;
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    const MenuItem* item = nPos < 0 ? nullptr : FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return item == nullptr ? nullptr : item->popup;
}

int GetMenuItemCount(HMENU hMenu)
{
    const MenuRecord* m = Menus().Find(hMenu);
    return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    const MenuItem* item = nPos < 0 ? nullptr : FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    // A popup has no command id and gives the same answer as a missing position; a separator gives
    // 0.
    if (item == nullptr || item->popup != nullptr) return 0xFFFFFFFF;
    return item->separator ? 0 : item->id;
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag)
{
    const MenuItem* item = FindItem(hMenu, uIDItem, uFlag);
    if (item == nullptr) return 0;
    // Without a usable buffer the result is the full length. Otherwise one byte is kept for the
    // terminator: "Open..." into 5 bytes copies min(7, 4) = 4 characters, "Open".
    if (lpString == nullptr || nMaxCount <= 0) return static_cast<int>(item->text.size());
    const int n = std::min(static_cast<int>(item->text.size()), nMaxCount - 1);
    std::memcpy(lpString, item->text.data(), static_cast<std::size_t>(n));
    lpString[n] = '\0';
    return n;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    const MenuItem* item = FindItem(hMenu, uId, uFlags);
    if (item == nullptr) return 0xFFFFFFFF;
    UINT state = item->grayed ? (MF_GRAYED | MF_DISABLED) : 0;
    if (item->separator) state |= MF_SEPARATOR;
    // For a popup the item count goes above the low byte, so three enabled or grayed entries give
    // 0x300 | MF_POPUP = 0x310.
    if (item->popup != nullptr) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(item->popup)) << 8);
    return state;
}

// uEnable serves twice, choosing the lookup by command or position and giving the new state.
// MF_DISABLED alone also grays the item. Without a bar only the record changes, and the action
// takes the state when it is created.
int EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    MenuItem* item = FindItem(hMenu, uIDEnableItem, uEnable);
    if (item == nullptr) return -1;
    const int previous = item->grayed ? static_cast<int>(MF_GRAYED) : static_cast<int>(MF_ENABLED);
    item->grayed = (uEnable & (MF_GRAYED | MF_DISABLED)) != 0;
    if (item->action != nullptr) item->action->setEnabled(!item->grayed);
    return previous;
}

namespace platform::user {

// The popup that holds a command, searched from the menu bar, with its position in the bar.
HMENU PopupHolding(HMENU bar, UINT command, int* position)
{
    const MenuRecord* m = Menus().Find(bar);
    if (m == nullptr) return nullptr;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const HMENU popup = m->items[i].popup;
        // FindItem searches nested popups too, so a command deep in a submenu yields the popup on
        // the bar that leads to it. The position is written only on success.
        if (popup != nullptr && FindItem(popup, command, MF_BYCOMMAND) != nullptr) {
            if (position != nullptr) *position = static_cast<int>(i);
            return popup;
        }
    }
    return nullptr;
}

}  // namespace platform::user
