// The framework's own window messages.
#pragma once

#include "platform/Windows.h"

inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;  // wParam: string id, or lParam: text
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;   // wParam: disable commands without handlers
inline constexpr UINT WM_INITIALUPDATE = 0x0364;     // sent to a frame's descendants once per document
