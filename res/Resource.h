// The program's resource numbers.
#pragma once

#include "framework/Resource.h"

inline constexpr UINT IDR_MAINFRAME = 2;  // menu, accelerators, icon and document template string
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_STOREBMP = 102;
inline constexpr UINT IDD_LOADBMP = 103;

inline constexpr UINT ID_STORE_BITMAP = 32771;
inline constexpr UINT ID_LOAD_BITMAP = 32772;

// Controls of the store and load dialogs.
inline constexpr int IDC_SAVE = 1000;
inline constexpr int IDC_ID = 1002;
inline constexpr int IDC_DESCR = 1003;
inline constexpr int IDC_PATH = 1004;
inline constexpr int IDC_BROWSE = 1005;
inline constexpr int IDC_PREVIEW = 1006;
inline constexpr int IDC_BITMAPS = 1007;
