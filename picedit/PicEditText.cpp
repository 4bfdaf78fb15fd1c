// The four operations that change the characters of the display text: writing a string through
// the mask, inserting, deleting and clearing. Characters move only between editable positions,
// jumping over the literals, so the literals never move and are never removed.
#include "picedit/PicEdit.h"

#include <cstring>

BOOL CPicEdit::SetText(const CString& str, int nPos, BOOL bInsert, BOOL bSkipPrompt)
{
    return PutText(str, str.GetLength(), nPos, bInsert, bSkipPrompt);
}

BOOL CPicEdit::SetText(const char* psz, int nPos, BOOL bInsert, BOOL bSkipPrompt)
{
    // Only a null pointer can be recognised as not designating a string.
    if (psz == nullptr) return FALSE;
    return PutText(psz, static_cast<int>(std::strlen(psz)), nPos, bInsert, bSkipPrompt);
}

BOOL CPicEdit::PutText(const char* pch, int nLength, int nPos, BOOL bInsert, BOOL bSkipPrompt)
{
    const int n = m_strMask.GetLength();
    if (n == 0 || nPos < 0 || nPos >= n) return FALSE;
    if (nPos == 0) MakeDisplayText(m_strMask, m_strText);
    int p = nPos;
    if (IsLiteral(m_strMask.GetAt(p))) p = NextEditPos(p);
    if (p == -1 || p >= n) return FALSE;
    for (int i = 0; i < nLength && p >= 0 && p < n; ++i) {
        char c = pch[i];
        if (IsValidChar(p, &c, m_strMask)) {
            if (bInsert) InsertChar(p, c, FALSE);
            else m_strText.SetAt(p, c);
            p = NextEditPos(p);
        } else if (!bSkipPrompt && c == m_chPrompt) {
            p = NextEditPos(p);  // the position stays empty
        }
        // Any other character is dropped and the position waits for the next one.
    }
    ShowText();
    return TRUE;
}

BOOL CPicEdit::InsertChar(int nPos, char ch, BOOL bShow)
{
    const int n = m_strMask.GetLength();
    // Only an editable position takes a character: a literal must never be written over.
    if (nPos < 0 || nPos >= n || IsLiteral(m_strMask.GetAt(nPos))) return FALSE;
    const int last = PrevEditPos(n);
    int s = last;
    while (s >= 0 && m_strText.GetAt(s) == m_chPrompt) s = PrevEditPos(s);
    // The last editable position is taken, so nothing can move right.
    if (s == last) return FALSE;
    // Nor can it when a character would land in a position of a class that refuses it.
    for (int t = s; nPos <= t; t = PrevEditPos(t)) {
        char moved = m_strText.GetAt(t);
        if (!Fits(NextEditPos(t), moved)) return FALSE;
    }
    for (; nPos <= s; s = PrevEditPos(s)) {
        char moved = m_strText.GetAt(s);
        Fits(NextEditPos(s), moved);
        m_strText.SetAt(NextEditPos(s), moved);
    }
    m_strText.SetAt(nPos, ch);
    if (bShow) {
        ShowText();
        int q = NextEditPos(nPos);
        if (q == -1) q = nPos + 1;
        SetSel(q, q);
    }
    return TRUE;
}

void CPicEdit::DeleteRange(int nEnd, int nStart, BOOL bSaveUndo)
{
    const int n = m_strMask.GetLength();
    if (nEnd < 0 || nEnd > n) return;
    // A start outside the positions has nothing to remove (and no end to its walk).
    if (nStart < 0 || nStart >= n) return;
    if (nStart > nEnd) {
        // A caret that stood in front of a literal: nothing goes, the text is kept for an undo.
        if (bSaveUndo) m_strUndo = m_strText;
        return;
    }
    if (IsLiteral(m_strMask.GetAt(nStart))) {
        nStart = NextEditPos(nStart);
        if (nStart > nEnd) return;
    }
    int src = nEnd;
    if (nEnd == n) src = -1;
    else if (IsLiteral(m_strMask.GetAt(nEnd))) src = NextEditPos(nEnd);
    if (bSaveUndo) m_strUndo = m_strText;
    int dst = nStart;
    for (; src >= 0 && dst >= 0; src = NextEditPos(src), dst = NextEditPos(dst)) {
        // A character moves only into a position whose class takes it; from the first that does
        // not, the characters stay where they are.
        char moved = m_strText.GetAt(src);
        if (!Fits(dst, moved)) break;
        m_strText.SetAt(dst, moved);
    }
    // The freed positions become empty: up to where the characters stopped, or to the end.
    for (; dst >= 0 && (src < 0 || dst < src); dst = NextEditPos(dst)) m_strText.SetAt(dst, m_chPrompt);
}

BOOL CPicEdit::Fits(int nPos, char& ch)
{
    return ch == m_chPrompt || IsValidChar(nPos, &ch, m_strMask) ? TRUE : FALSE;
}

int CPicEdit::ClearRange(int nStart, int nEnd)
{
    const int n = m_strMask.GetLength();
    if (nStart < 0 || nEnd < 0 || nEnd > n || nEnd < nStart) return -1;
    if (m_bInsertMode) {
        DeleteRange(nEnd, nStart, TRUE);
    } else {
        for (int i = nStart; i < nEnd; ++i)
            if (!IsLiteral(m_strMask.GetAt(i))) m_strText.SetAt(i, m_chPrompt);
    }
    return nStart;
}
