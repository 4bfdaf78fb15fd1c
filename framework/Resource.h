// The framework's standard command, window and string numbers.
#pragma once

#include "platform/Windows.h"

// Standard commands.
inline constexpr UINT ID_FILE_NEW = 0xE100;      // 57600
// A command's number is also the number of its prompt in the framework's string table, so the
// command and its text must change together.
inline constexpr UINT ID_FILE_OPEN = 0xE101;     // 57601
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;     // 57603
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_EDIT_CLEAR = 0xE120;
inline constexpr UINT ID_EDIT_COPY = 0xE122;     // 57634
inline constexpr UINT ID_EDIT_CUT = 0xE123;      // 57635
inline constexpr UINT ID_EDIT_PASTE = 0xE125;    // 57637
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;     // 57643
inline constexpr UINT ID_APP_ABOUT = 0xE140;     // 57664
inline constexpr UINT ID_APP_EXIT = 0xE141;      // 57665
inline constexpr UINT ID_NEXT_PANE = 0xE150;     // 57680
inline constexpr UINT ID_PREV_PANE = 0xE151;     // 57681

// Status bar indicators.
inline constexpr UINT ID_SEPARATOR = 0;
// An indicator's number serves twice in CStatusBar: SetIndicators loads the pane's text by it, and
// OnUpdateCmdUI routes it as a command to decide whether that text shows.
inline constexpr UINT ID_INDICATOR_EXT = 0xE700;   // 59136
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;  // 59137
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;   // 59138
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;  // 59139
inline constexpr UINT ID_INDICATOR_OVR = 0xE704;   // 59140
inline constexpr UINT ID_INDICATOR_REC = 0xE705;   // 59141

// Window identifiers.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;     // 59392
// The default id of CStatusBar::Create, and also the number of the prompt for showing or hiding
// the bar.
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;  // 59393
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// Control bar styles (low word of a bar's window style).
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
// The same bit as FWS_ADDTOTITLE. The low word of a window style is read according to the kind of
// window, so bar styles and frame styles must not be mixed.
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// 0x8000 | 0x0200 = 0x8200. This stays in the low word, clear of WS_CHILD and WS_VISIBLE in the
// high word, so Create can combine them.
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;  // 0x8200

// Frame styles.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Strings the program supplies.
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;    // 57344
// Neither this number nor AFX_IDS_APP_TITLE has an entry in the framework's string table, so no
// default text stands behind them.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;  // 57345

// Strings the framework supplies.
inline constexpr UINT AFX_IDS_UNTITLED = 0xF000;
inline constexpr UINT AFX_IDS_OPENFILE = 0xF001;
inline constexpr UINT AFX_IDS_SAVEFILE = 0xF002;
// Has its own number although its default text equals that of AFX_IDS_SAVEFILE, so a program can
// replace one title without the other.
inline constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF003;
inline constexpr UINT AFX_IDS_ALLFILTER = 0xF004;
inline constexpr UINT AFX_IDS_MEMORY_EXCEPTION = 0xF005;
inline constexpr UINT AFX_IDP_NO_ERROR_AVAILABLE = 0xF100;
inline constexpr UINT AFX_IDP_INVALID_FILENAME = 0xF101;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF102;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF103;
// Its text has a %1 for the document's name.
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF104;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF105;
inline constexpr UINT AFX_IDP_FILE_ERROR = 0xF106;
inline constexpr UINT AFX_IDP_INTERNAL_FAILURE = 0xF107;
inline constexpr UINT AFX_IDP_COMMAND_FAILURE = 0xF108;
inline constexpr UINT AFX_IDP_NO_DISPLAY = 0xF109;
// Not consecutive with the number above: 0xF10A to 0xF113 are unassigned in this list.
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;  // 61716
