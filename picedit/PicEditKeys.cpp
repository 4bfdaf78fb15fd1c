// Typing, the caret keys, mouse clicks, focus and painting. Every character and nearly every key
// is handled here and never reaches the edit window's own processing; only focus changes, the
// mouse, painting and Shift with Left or Right are passed on.
#include "picedit/PicEdit.h"

#include "platform/gdi/Gdi.h"

namespace {

BOOL ShiftDown() { return ::GetKeyState(static_cast<int>(VK_SHIFT)) < 0 ? TRUE : FALSE; }
void Beep() { ::MessageBeep(MB_ICONEXCLAMATION); }

}  // namespace

// ---- keys --------------------------------------------------------------------------------------------
void CPicEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    const int n = m_strMask.GetLength();
    int s = 0;
    int e = 0;
    GetSel(s, e);
    BOOL bHandled = TRUE;  // the end step: the character that follows is ignored
    switch (nChar) {
    case VK_BACK: {
        // Without a mask there is nothing to remove (and the window's own text stays).
        if (m_bReadOnly || n == 0) break;
        const BOOL bSave = m_nLastKey != static_cast<int>(VK_BACK);
        if (e != s) {
            DeleteRange(e, s, bSave);
            ShowText();
            int p = NextEditPos(s - 1);
            if (p == -1) p = PrevEditPos(n);
            SetSel(p, p);
        } else {
            const int p = PrevEditPos(s);
            if (p == -1) break;  // nothing editable in front of the caret
            if (m_nKeepWidth == -1) m_nKeepWidth = GetTextWidth(p);
            DeleteRange(s, p, bSave);
            ShowText();
            SetSel(p, p);
        }
        break;
    }
    case VK_DELETE: {
        if (m_bReadOnly || n == 0) break;
        const BOOL bSave = m_nLastKey != static_cast<int>(VK_DELETE);
        if (m_nKeepWidth == -1) m_nKeepWidth = GetTextWidth(s);
        if (e != s) {
            DeleteRange(e, s, bSave);
            ShowText();
            int p = NextEditPos(s - 1);
            if (p == -1) p = PrevEditPos(n) + 1;
            SetSel(p, p);
        } else {
            const int q = NextEditPos(s);
            if (q != -1 && s >= n) {
                m_nKeepWidth = -1;  // the caret is at the end: nothing changes
                break;
            }
            if (q != -1) DeleteRange(q, s, bSave);
            else DeleteRange(s + 1, s, bSave);
            ShowText();
            SetSel(s, s);
        }
        break;
    }
    case VK_HOME:
        if (ShiftDown()) SetSel(0, s);
        else MoveCaret(-1, 1, 0);
        break;
    case VK_END:
        if (ShiftDown()) {
            SetSel(s, n);
        } else {
            const int p = SnapCaretPos(n);
            SetSel(p, p);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Shift moves the selection's end: the edit window does that itself.
        if (ShiftDown()) Default();
        else MoveCaret(e, nChar == VK_LEFT ? -1 : 1, 0);
        break;
    case VK_INSERT:
        if (m_bInsertKey && !m_bReadOnly) m_bInsertMode = !m_bInsertMode;
        else bHandled = m_bKeyHandled;  // not taken: the flag keeps its value
        break;
    default: bHandled = FALSE; break;
    }
    m_bKeyHandled = bHandled;
    m_nLastKey = static_cast<int>(nChar);
}

void CPicEdit::OnChar(UINT nChar, UINT, UINT)
{
    // Whatever becomes of the character, the next key starts afresh.
    [&] {
        if (m_bKeyHandled || m_bReadOnly) return;
        m_nLastKey = static_cast<int>(nChar);
        char ch = static_cast<char>(nChar & 0xFF);
        int s = 0;
        int e = 0;
        GetSel(s, e);
        if (e != s) {
            if (IsLiteral(m_strMask.GetAt(s))) s = MoveCaret(s, 1, 0);
            if (e <= s || s == -1) return Beep();
        } else {
            s = MoveCaret(s - 1, 1, 0);  // the first editable position at or after the caret
            if (s == -1) return Beep();
        }
        // A character beyond ASCII is several bytes of the window's UTF-8 text, not one position.
        if (nChar > 0x7F || !IsValidChar(s, &ch, m_strMask)) return Beep();
        if (m_nKeepWidth == -1) m_nKeepWidth = GetTextWidth(s);
        // Insert mode may find no room even once the selection is gone (the characters after it
        // need not fit the positions they would move to): then nothing changes at all.
        const CString strText = m_bInsertMode ? m_strText : CString();
        const CString strUndo = m_bInsertMode ? m_strUndo : CString();
        if (e != s) DeleteRange(e, s, TRUE);
        if (m_bInsertMode) {
            if (!InsertChar(s, ch, TRUE)) {
                m_strText = strText;
                m_strUndo = strUndo;
                return Beep();  // the field is full
            }
            if (m_bAutoTab && NextEditPos(s) == -1) NextControl();
        } else {
            m_strText.SetAt(s, ch);
            ShowText();
            const int r = MoveCaret(s, 1, 0);
            if (r == -1 && m_bAutoTab) NextControl();
        }
    }();
    m_bKeyHandled = FALSE;
}

// ---- the mouse -----------------------------------------------------------------------------------------
void CPicEdit::OnLButtonDown(UINT, CPoint)
{
    // The edit window places the caret (or extends the selection) and captures the mouse.
    Default();
    int s = 0;
    int e = 0;
    GetSel(s, e);
    if (s != e) return;
    const int p = SnapCaretPos(s);
    if (p != s) {
        SetSel(p, p);
        m_bClickSnapped = TRUE;
        POINT caret{};
        ::GetCaretPos(&caret);
        m_ptSnapCaret = CPoint(caret.x, caret.y);
    }
}

void CPicEdit::OnMouseMove(UINT, CPoint point)
{
    // Dragging right from a pulled-back caret would select empty positions: it selects nothing.
    if (m_bClickSnapped && point.x >= m_ptSnapCaret.x) return;
    Default();
}

void CPicEdit::OnLButtonUp(UINT, CPoint)
{
    m_bClickSnapped = FALSE;
    Default();
}

int CPicEdit::SnapCaretPos(int nPos)
{
    const int n = m_strMask.GetLength();
    if (n == 0) return nPos;  // no positions: nothing to pull back to
    int s = nPos < 0 ? 0 : nPos > n ? n : nPos;
    if (s >= n) {
        if (IsEntered(s - 1)) return s;
        s = s - 1;
    }
    const int t = IsLiteral(m_strMask.GetAt(s)) ? NextEditPos(s) : s;
    if (t != -1 && IsEntered(t)) return s;  // in, or directly in front of, entered text
    if (IsLiteral(m_strMask.GetAt(s))) s = PrevEditPos(s);
    while (s > 0 && !IsEntered(s)) s = PrevEditPos(s);
    if (s > 0) return s + 1;  // directly after the last entered character before the position
    if (s == 0 && IsEntered(0)) return 1;
    return NextEditPos(-1);
}

// ---- focus -----------------------------------------------------------------------------------------------
void CPicEdit::OnSetFocus(CWnd*)
{
    Default();  // the edit window makes and shows its caret
    if (m_bSelectOnFocus) SetSel(0, GetWindowTextLength());
    else MoveCaret(-1, 1, 0);
}

void CPicEdit::OnKillFocus(CWnd*) { Default(); }

// ---- painting --------------------------------------------------------------------------------------------
int CPicEdit::GetTextWidth(int nChars)
{
    const auto hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    const HDC hdc = ::GetDC(m_hWnd);
    if (hdc == nullptr) return -1;
    const HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
    // Never more characters than the text has.
    const int nCount = nChars < 0 ? 0 : nChars > m_strText.GetLength() ? m_strText.GetLength() : nChars;
    const DWORD extent = ::GetTextExtent(hdc, m_strText, nCount);
    if (hOld != nullptr) ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
    return LOWORD(extent);
}

void CPicEdit::OnPaint()
{
    if (m_nKeepWidth != -1) {
        // The unchanged text in front of the change keeps what it shows.
        RECT rect{};
        GetRect(&rect);
        rect.right = rect.left + m_nKeepWidth - 1;
        ::ValidateRect(m_hWnd, &rect);
        m_nKeepWidth = -1;
    }
    Default();
}
