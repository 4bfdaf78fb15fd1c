// The program's menu, accelerators, strings, dialog templates and icon.
#include "res/Resource.h"

#include "platform/user/Resources.h"
#include "platform/user/User.h"

// Declares the program's resources as constant tables and hands them to the platform in one
// registration object. Each kind is built bottom up: items form popups or dialog templates, and
// these go into arrays keyed by resource number. Each kind has its own array, so IDR_MAINFRAME can
// number a menu, an accelerator table, a string and an icon without a clash.
extern const unsigned char kZelmarIcon[];
extern const std::size_t kZelmarIconSize;

namespace {

using Menu = MenuItemTemplate;

constexpr Menu kFileMenu[] = {
    Menu::Separator(),
    Menu::Item("E&xit", ID_APP_EXIT),
};
constexpr Menu kBitmapMenu[] = {
    Menu::Item("&Store Bitmap", ID_STORE_BITMAP),
    Menu::Item("&Load Bitmap", ID_LOAD_BITMAP),
};
constexpr Menu kHelpMenu[] = {
    Menu::Item("&About Zelmar...", ID_APP_ABOUT),
};
constexpr Menu kMainMenu[] = {
    Menu::Popup("&File", kFileMenu),
    Menu::Popup("Bitmap", kBitmapMenu),
    Menu::Popup("&Help", kHelpMenu),
};
constexpr MenuResource kMenus[] = {{IDR_MAINFRAME, kMainMenu}};

// FVIRTKEY makes the letters virtual key codes, which are the uppercase characters, so a lowercase
// 'n' here would name another key. Modifiers must match exactly: plain F6 gives ID_NEXT_PANE,
// Shift+F6 gives ID_PREV_PANE.
constexpr ACCEL kMainAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
    {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
};
constexpr AcceleratorResource kAccelerators[] = {{IDR_MAINFRAME, kMainAccelerators}};

// The IDR_MAINFRAME string holds seven fields told apart only by position. The fourth and fifth
// are empty, so their newlines must stay or Tavlin.Document would move out of sixth place.
constexpr StringResource kStrings[] = {
    {IDR_MAINFRAME, "Zelmar Windows Application\nTavlin\nTavlin Document\n\n\nTavlin.Document\nTavlin Document"},
    {AFX_IDS_APP_TITLE, "Zelmar Windows Application"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_STORE_BITMAP, "Store a Bitmap in the Database"},
    {ID_LOAD_BITMAP, "Load a Bitmap from the Database"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Positions and sizes are dialog units: a quarter of the base width across, an eighth of the base
// height down. With base units of 6 by 13, the 217 by 55 box is about 325 by 89 pixels.
constexpr DialogItemTemplate kAboutItems[] = {
    {"STATIC", -1, "", 11, 17, 20, 20, kChild | SS_ICON, IDR_MAINFRAME},
    {"STATIC", -1, "Zelmar Application Version 1.0", 40, 10, 119, 8, kChild | SS_LEFT | WS_GROUP},
    {"BUTTON", IDOK, "OK", 176, 6, 32, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
};
constexpr DialogTemplate kAboutBox{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                   34, 22, 217, 55, "About Zelmar", "MS Sans Serif", 8, kAboutItems};

// ES_AUTOHSCROLL lets a text grow past the visible width, which a long path needs.
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;

// Tab order follows creation order, so moving a row changes it: identifier, description, path,
// Browse, Save, Cancel.
constexpr DialogItemTemplate kStoreItems[] = {
    {"EDIT", IDC_ID, "", 76, 12, 40, 13, kEdit},
    {"EDIT", IDC_DESCR, "", 76, 34, 135, 13, kEdit},
    {"EDIT", IDC_PATH, "", 76, 56, 135, 13, kEdit},
    {"BUTTON", IDC_BROWSE, "&Browse", 212, 55, 34, 14, kButton},
    {"BUTTON", IDC_SAVE, "&Save", 75, 104, 50, 14, kButton},
    {"BUTTON", IDCANCEL, "Cancel", 141, 104, 50, 14, kButton},
    {"STATIC", -1, "Identifier:", 29, 15, 41, 8, kLabel},
    {"STATIC", -1, "Description:", 29, 36, 42, 8, kLabel},
    {"STATIC", -1, "Bitmap File:", 29, 58, 45, 8, kLabel},
    {"STATIC", IDC_PREVIEW, "Static", 273, 21, 48, 48, kLabel},
};
constexpr DialogTemplate kStoreDialog{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                      0, 0, 345, 124, "Update Bitmap Database", "MS Sans Serif", 8, kStoreItems};

// CBS_SORT orders entries by text, so a list position says nothing about the order of insertion.
// The height of 64 includes the dropped list.
constexpr DialogItemTemplate kLoadItems[] = {
    {"COMBOBOX", IDC_BITMAPS, "", 74, 26, 100, 64, kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT},
    {"BUTTON", IDCANCEL, "&Cancel", 118, 72, 50, 14, kButton},
    {"STATIC", -1, "Select Bitmap:", 19, 28, 52, 8, kLabel},
    {"STATIC", IDC_PREVIEW, "Static", 205, 16, 48, 48, kLabel},
};
constexpr DialogTemplate kLoadDialog{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                     0, 0, 286, 92, "Display Database Bitmap", "MS Sans Serif", 8, kLoadItems};

constexpr DialogResource kDialogs[] = {
    {IDD_ABOUTBOX, &kAboutBox},
    {IDD_STOREBMP, &kStoreDialog},
    {IDD_LOADBMP, &kLoadDialog},
};

// Not constexpr, because the icon's size is only declared above and its value is unknown at
// compile time.
const IconResource kIcons[] = {{IDR_MAINFRAME, {kZelmarIcon, kZelmarIconSize}}};

// Keep this last: objects in one source file are initialised in order of definition, and kIcons
// may be filled at run time.
const platform::ResourceRegistration g_registration{
    ResourceModule{kStrings, kMenus, kAccelerators, kDialogs, kIcons}, platform::ResourceOrder::Program};

}  // namespace
