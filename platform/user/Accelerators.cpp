// Accelerator tables of virtual-key entries, matched against key-down messages.
#include "platform/user/Window.h"

#include "platform/Handles.h"

#include <vector>

namespace platform::user {
HMENU PopupHolding(HMENU bar, UINT command, int* position);  // Menu.cpp
}

namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

// One handle table serves loading, lookup and destruction. As a function-local static it is built
// on first use, so no start-up order matters.
platform::HandleTable<AcceleratorTable, HACCEL>& Tables()
{
    static platform::HandleTable<AcceleratorTable, HACCEL> table;
    return table;
}

// A held key sets the top bit of the returned state, making it negative; the toggle bit is
// ignored.
bool Down(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCRESOURCE lpTableName)
{
    const AcceleratorResource* resource = platform::FindAccelerators(lpTableName);
    if (resource == nullptr) return nullptr;
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(resource->entries.begin(), resource->entries.end());
    return Tables().Add(std::move(table));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) { return Tables().Remove(hAccel) ? TRUE : FALSE; }

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, const MSG* lpMsg)
{
    const AcceleratorTable* table = Tables().Find(hAccTable);
    // FALSE tells the message loop the key was not used, so it can go on to translate and dispatch
    // the message.
    if (table == nullptr || lpMsg == nullptr || !IsWindow(hWnd)) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return FALSE;
    const bool alt = (lpMsg->lParam & KF_ALTDOWN_LPARAM) != 0;
    const bool ctrl = Down(VK_CONTROL);
    const bool shift = Down(VK_SHIFT);
    for (const ACCEL& a : table->entries) {
        if ((a.fVirt & FVIRTKEY) == 0 || a.key != lpMsg->wParam) continue;
        // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S, and the
        // search goes on to later entries.
        if (((a.fVirt & FALT) != 0) != alt || ((a.fVirt & FCONTROL) != 0) != ctrl || ((a.fVirt & FSHIFT) != 0) != shift)
            continue;
        // As on the original system, the menu is brought up to date first and a grayed or
        // disabled menu command is not sent.
        if (const HMENU menu = GetMenu(hWnd)) {
            int position = 0;
            // A command found in no popup skips the menu update and the gray check, and is sent
            // directly.
            if (const HMENU popup = platform::user::PopupHolding(menu, a.cmd, &position)) {
                SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(position), FALSE));
                // TRUE without a command: the key is still consumed, so it does not reach the
                // window as ordinary input.
                if ((GetMenuState(menu, a.cmd, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0) return TRUE;
            }
        }
        // The 1 in the high word marks the command as coming from an accelerator.
        SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return TRUE;
    }
    return FALSE;
}
