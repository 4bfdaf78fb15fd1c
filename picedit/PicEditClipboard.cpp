// Cut, copy, paste and clear through the mask, and the single-level undo. The clipboard carries
// plain text: copying takes only the characters of editable positions; pasting feeds the clipboard
// text through the mask from the selection start.
#include "picedit/PicEdit.h"

#include "framework/Exception.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Clipboard.h"

#include <cstring>

LRESULT CPicEdit::OnCopy(WPARAM, LPARAM)
{
    const int n = m_strMask.GetLength();
    int s = 0;
    int e = 0;
    GetSel(s, e);
    // Nothing selected, or no mask whose positions could be copied: the clipboard stays as it was.
    if (e == s || n == 0) return 0;
    const HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(e - s + 1));
    if (hData == nullptr) return 0;
    auto* pData = static_cast<char*>(::GlobalLock(hData));
    if (pData == nullptr) {
        ::GlobalFree(hData);
        return 0;
    }
    int k = 0;
    for (int i = s; i < e && i < n; ++i) {
        if (IsLiteral(m_strMask.GetAt(i))) continue;
        const char ch = m_strText.GetAt(i);
        pData[k++] = ch == m_chPrompt ? ' ' : ch;
    }
    ::GlobalUnlock(hData);  // the zero fill ends the text
    if (::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        if (::SetClipboardData(CF_TEXT, hData) == nullptr) ::GlobalFree(hData);
        ::CloseClipboard();
    } else {
        ::GlobalFree(hData);
    }
    return 1;
}

LRESULT CPicEdit::OnPaste(WPARAM, LPARAM)
{
    if (m_bReadOnly) return 0;
    if (!::IsClipboardFormatAvailable(CF_TEXT)) return 0;
    const int n = m_strMask.GetLength();
    int s = 0;
    int e = 0;
    GetSel(s, e);
    if (s < 0 || s >= n) return 0;
    if (e != s) DeleteRange(e, s, TRUE);
    if (::OpenClipboard(m_hWnd)) {
        const HGLOBAL hData = ::GetClipboardData(CF_TEXT);
        const auto* pData = hData != nullptr ? static_cast<const char*>(::GlobalLock(hData)) : nullptr;
        if (pData != nullptr) {
            m_strUndo = m_strText;
            // The text ends at its NUL, and never past the block.
            const CString strClip(pData, static_cast<int>(strnlen(pData, ::GlobalSize(hData))));
            SetText(strClip, s, TRUE, TRUE);
            ::GlobalUnlock(hData);
        }
        ::CloseClipboard();
    }
    ShowText();
    // The caret stands at the start of the pasted characters.
    int p = s;
    if (IsLiteral(m_strMask.GetAt(s)) && NextEditPos(s) != -1) p = NextEditPos(s);
    SetSel(p, p);
    return 1;
}

LRESULT CPicEdit::OnCut(WPARAM, LPARAM)
{
    OnCopy(0, 0);
    if (m_bReadOnly) return 0;  // a read-only control copies but does not cut
    CString strKept;
    try {
        strKept = m_strText;
    } catch (const CMemoryException&) {
        return 0;
    }
    int s = 0;
    int e = 0;
    GetSel(s, e);
    if (e != s) DeleteRange(e, s, TRUE);
    if (!(m_strText == strKept)) ShowText();
    SetSel(s, s);
    return 0;
}

LRESULT CPicEdit::OnUndo(WPARAM, LPARAM)
{
    if (m_strUndo.IsEmpty() || m_bReadOnly || !UndoFitsMask()) return 0;
    const CString strTemp = m_strText;
    m_strText = m_strUndo;
    m_strUndo = strTemp;
    ShowText();
    SetSel(0, -1);
    return 1;
}

LRESULT CPicEdit::OnCanUndo(WPARAM, LPARAM)
{
    return !m_strUndo.IsEmpty() && !m_bReadOnly && UndoFitsMask() ? 1 : 0;
}

LRESULT CPicEdit::OnEmptyUndoBuffer(WPARAM, LPARAM)
{
    m_strUndo.Empty();
    return 0;
}

LRESULT CPicEdit::OnClear(WPARAM, LPARAM)
{
    OnKeyDown(VK_DELETE, 0, 0);
    return 1;
}

// An undo text kept under an earlier mask may not fit the current one; bringing it back would
// break the display text, so it is not offered.
BOOL CPicEdit::UndoFitsMask()
{
    const int n = m_strMask.GetLength();
    if (m_strUndo.GetLength() != n) return FALSE;
    for (int i = 0; i < n; ++i) {
        const char m = m_strMask.GetAt(i);
        const char ch = m_strUndo.GetAt(i);
        if (IsLiteral(m)) {
            if (ch != m) return FALSE;
        } else if (ch != m_chPrompt) {
            char converted = ch;
            if (!IsValidChar(i, &converted, m_strMask) || converted != ch) return FALSE;
        }
    }
    return TRUE;
}
