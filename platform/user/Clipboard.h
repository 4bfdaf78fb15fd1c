// The clipboard, in the text format. Blocks handed to SetClipboardData belong to the clipboard
// from then on; blocks from GetClipboardData belong to it as well and stay valid until it is
// emptied or closed.
#pragma once

#include "platform/Windows.h"

inline constexpr UINT CF_TEXT = 1;

// Only one window at a time can have the clipboard open; FALSE while another has it.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes a movable global block holding NUL-terminated text; returns it, or 0 when refused (the
// clipboard not open by the caller, another format); a refused block still belongs to the caller.
HGLOBAL SetClipboardData(UINT uFormat, HGLOBAL hMem);
HGLOBAL GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
