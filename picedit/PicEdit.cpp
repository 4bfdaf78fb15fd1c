// The picture edit control: its class record and message table, attaching, masks, reading the
// value, and the position and caret primitives the editing is built on.
#include "picedit/PicEdit.h"

#include "framework/Dialog.h"

#include <array>

// Keeps an edit control's text in step with a picture mask. SetMask turns the caller's mask into
// the stored form, builds the empty template from it and writes that into the window; from then on
// m_strMask and m_strText run in parallel, one character per position, and index each other.
// IsLiteral decides for the other methods which positions are editable, so the search, validation
// and reading code all follow an override of it. The caret methods step over literals by searching
// the stored mask, and an attached window is needed before they or ShowText can have an effect.
const CRuntimeClass CPicEdit::runtimeClass{"CPicEdit", sizeof(CPicEdit), 0xFFFF, nullptr, &CEdit::runtimeClass};
const CRuntimeClass* CPicEdit::GetRuntimeClass() const { return &runtimeClass; }

// on::Msg entries unpack the parameters and have the handler's signature checked at compile time;
// the on::Raw handlers take wParam and lParam as they come and supply the message's result
// themselves.
const MessageEntry CPicEdit::messageEntries[] = {
    on::Msg<WM_SETFOCUS, &CPicEdit::OnSetFocus>(),
    on::Msg<WM_KILLFOCUS, &CPicEdit::OnKillFocus>(),
    on::Msg<WM_KEYDOWN, &CPicEdit::OnKeyDown>(),
    on::Msg<WM_CHAR, &CPicEdit::OnChar>(),
    on::Msg<WM_LBUTTONDOWN, &CPicEdit::OnLButtonDown>(),
    on::Msg<WM_MOUSEMOVE, &CPicEdit::OnMouseMove>(),
    on::Msg<WM_LBUTTONUP, &CPicEdit::OnLButtonUp>(),
    on::Raw<WM_COPY, &CPicEdit::OnCopy>(),
    on::Raw<WM_PASTE, &CPicEdit::OnPaste>(),
    on::Raw<WM_CUT, &CPicEdit::OnCut>(),
    on::Raw<EM_UNDO, &CPicEdit::OnUndo>(),
    on::Raw<EM_CANUNDO, &CPicEdit::OnCanUndo>(),
    on::Raw<EM_EMPTYUNDOBUFFER, &CPicEdit::OnEmptyUndoBuffer>(),
    on::Msg<WM_PAINT, &CPicEdit::OnPaint>(),
    on::Raw<WM_CLEAR, &CPicEdit::OnClear>(),
};
const MessageMap CPicEdit::messageMap{&CWnd::messageMap, messageEntries};
const MessageMap* CPicEdit::GetMessageMap() const { return &messageMap; }

namespace {

// Brackets, parentheses, blanks and dashes are not mask characters, so they become literals that
// are always displayed; the bracketed digits are ordinary editable positions.
constexpr std::array<const char*, 7> kMaskTypes{
    "(999) 999-9999",       "(999) 999-9999 [9999]", "(999) 999-9999 [99999]", "999-99-9999",
    "99999",                "99999-9999",            "99999-999999",
};

bool IsDigit(signed char c) { return c >= '0' && c <= '9'; }
bool IsLower(signed char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(signed char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

CPicEdit::CPicEdit() = default;
CPicEdit::~CPicEdit() = default;

// ---- attaching -------------------------------------------------------------------------------------
BOOL CPicEdit::SubclassEdit(UINT nID, CWnd* pParent)
{
    if (nID == 0 || pParent == nullptr) return FALSE;
    // A form view is asked for by its record, so the control does not need the view classes.
    const CRuntimeClass* pFormView = CRuntimeClass::FromName("CFormView");
    // FromName may find no such record, so the null test must come before IsKindOf; in that case
    // only dialogs are accepted as parents.
    if (!(pFormView != nullptr && pParent->IsKindOf(pFormView)) && !pParent->IsKindOf(RuntimeClass<CDialog>()))
        return FALSE;
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    // The style can be read only after subclassing, because m_hWnd is not set until then.
    if ((::GetWindowLong(m_hWnd, GWL_STYLE) & ES_READONLY) != 0) m_bReadOnly = TRUE;
    return TRUE;
}

BOOL CPicEdit::SubclassEdit(HWND hWnd)
{
    if (!::IsWindow(hWnd)) return FALSE;
    if (!SubclassWindow(hWnd)) return FALSE;
    if ((::GetWindowLong(m_hWnd, GWL_STYLE) & ES_READONLY) != 0) m_bReadOnly = TRUE;
    return TRUE;
}

// ---- masks and the value ---------------------------------------------------------------------------
BOOL CPicEdit::SetMask(const char* pszMask)
{
    m_strMask = pszMask;
    // The order matters: the template is built from the encoded mask, where bit 7 tells editable
    // positions from literals.
    EncodeMask(m_strMask);
    MakeDisplayText(m_strMask, m_strText);
    ShowText();
    // Must follow ShowText, which marks a writable control as modified; a fresh template does not
    // count as a user's change.
    SetModify(FALSE);
    // Starting from -1 lets position 0 be considered too. With "(999) 999-9999" the caret lands on
    // 1, just after the parenthesis.
    MoveCaret(-1, 1, 0);
    return TRUE;
}

BOOL CPicEdit::SetMaskType(int nType)
{
    if (nType < 1 || nType > static_cast<int>(kMaskTypes.size())) return FALSE;
    // Types count from 1 and the array from 0: type 4 takes index 3, "999-99-9999".
    return SetMask(kMaskTypes[static_cast<std::size_t>(nType - 1)]);
}

void CPicEdit::GetText(CString& str, BOOL bTrim)
{
    str.Empty();
    for (int i = 0; i < m_strMask.GetLength(); ++i) {
        if (IsLiteral(m_strMask.GetAt(i))) continue;
        const char ch = m_strText.GetAt(i);
        // Empty positions become blanks rather than being dropped, so each character keeps its
        // place in the value. "(555) 12 -    " gives "55512" and five blanks.
        str += ch == m_chPrompt ? ' ' : ch;
    }
    // Only trailing blanks go; gaps between entered characters stay.
    if (bTrim) {
        int n = str.GetLength();
        while (n > 0 && str.GetAt(n - 1) == ' ') --n;
        str = str.Left(n);
    }
}

// ---- the mask model --------------------------------------------------------------------------------
BOOL CPicEdit::IsValidChar(int nPos, char* pch, const CString& strMask)
{
    if (pch == nullptr || *pch == '\0') return FALSE;
    if (nPos < 0 || nPos >= strMask.GetLength()) return FALSE;
    const char m = strMask.GetAt(nPos);
    if (IsLiteral(m)) return FALSE;
    // The letter and digit tests take the character as signed, so codes from 0x80 are neither.
    const auto c = static_cast<signed char>(*pch);
    // Removing bit 7 recovers the class character: 0xB9 - 0x80 is 0x39, '9'.
    switch (static_cast<unsigned char>(m) - 0x80) {
    case '9': return IsDigit(c) ? TRUE : FALSE;
    case 'A': return IsLower(c) || IsUpper(c) ? TRUE : FALSE;
    case 'N': return IsLower(c) || IsUpper(c) || IsDigit(c) ? TRUE : FALSE;
    case 'L':
        // Changes the caller's character in place, 'Q' to 'q'; the test below still uses the
        // original held in c.
        if (IsUpper(c)) *pch = static_cast<char>(c + 0x20);
        return IsLower(c) || IsUpper(c) ? TRUE : FALSE;
    case 'U':
        if (IsLower(c)) *pch = static_cast<char>(c - 0x20);
        return IsLower(c) || IsUpper(c) ? TRUE : FALSE;
    case 'X': return TRUE;
    default: return FALSE;  // an editable position of no known class
    }
}

void CPicEdit::MakeDisplayText(const CString& strMask, CString& strText)
{
    strText.Empty();
    for (int i = 0; i < strMask.GetLength(); ++i) {
        const char m = strMask.GetAt(i);
        strText += IsLiteral(m) ? m : m_chPrompt;
    }
}

void CPicEdit::EncodeMask(CString& strMask)
{
    CString encoded;
    BOOL bEscape = FALSE;
    for (int i = 0; i < strMask.GetLength(); ++i) {
        const char ch = strMask.GetAt(i);
        // Three outcomes: an ordinary character is copied, an escaped one is copied whatever it
        // is, and a bare mask character gets bit 7. With the default settings "/99" becomes a
        // literal '9' followed by 0xB9, and "//" a single literal slash.
        if (m_strMaskChars.Find(ch) < 0 && !bEscape) {
            if (ch == m_chEscape) bEscape = TRUE;
            else encoded += ch;
        } else if (bEscape) {
            encoded += ch;
            bEscape = FALSE;
        } else {
            encoded += static_cast<char>(static_cast<unsigned char>(ch) + 0x80);
        }
    }
    // An escape at the very end has nothing to make literal and is dropped.
    strMask = encoded;
}

BOOL CPicEdit::IsLiteral(char ch) { return static_cast<unsigned char>(ch) < 0x80 ? TRUE : FALSE; }

void CPicEdit::ShowText()
{
    SetWindowText(m_strText);
    if (!m_bReadOnly) SetModify(TRUE);
}

// ---- positions and the caret -----------------------------------------------------------------------
int CPicEdit::MoveCaret(int nPos, int nDir, int nSelLen)
{
    const int n = m_strMask.GetLength();
    // Without a mask there is nothing to search, and the selection is left alone.
    if (n == 0) return nPos;
    int d = nPos;
    if (nDir == -1) {
        d = PrevEditPos(nPos);
        if (d >= 0) SetSel(d, d + nSelLen);
        else if (m_bAutoTab) PrevControl();
    } else if (nDir == 1) {
        d = NextEditPos(nPos);
        if (d != -1) SetSel(d, d + nSelLen);
        else if (nPos == -1) SetSel(0, 0);  // no editable position at all
        else if (IsLiteral(m_strMask.GetAt(nPos))) SetSel(nPos, nPos + nSelLen);
        else SetSel(nPos + 1, nPos + 1 + nSelLen);  // just after the last editable position
    }
    // The result reports an editable position, not whether the caret moved: from 13, the last
    // position of "(999) 999-9999", the caret goes to 14 and -1 is returned.
    return d >= 0 && d < n ? d : -1;
}

int CPicEdit::NextEditPos(int nPos)
{
    const int n = m_strMask.GetLength();
    // A position at or past the end comes back unchanged, not as -1, so callers must check the
    // range themselves, as MoveCaret does on return.
    if (n == 0 || nPos >= n) return nPos;
    for (int i = nPos < 0 ? 0 : nPos + 1; i < n; ++i)
        if (!IsLiteral(m_strMask.GetAt(i))) return i;
    return -1;
}

int CPicEdit::PrevEditPos(int nPos)
{
    const int n = m_strMask.GetLength();
    if (n == 0) return nPos;
    // A position beyond the end counts as the end.
    for (int i = (nPos > n ? n : nPos) - 1; i >= 0; --i)
        if (!IsLiteral(m_strMask.GetAt(i))) return i;
    return -1;
}

BOOL CPicEdit::IsEntered(int nPos)
{
    if (nPos < 0 || nPos >= m_strMask.GetLength() || IsLiteral(m_strMask.GetAt(nPos))) return FALSE;
    // A typed character equal to the prompt cannot be told from an empty position and counts as
    // not entered.
    return m_strText.GetAt(nPos) != m_chPrompt ? TRUE : FALSE;
}

// ---- the dialog's tab order ------------------------------------------------------------------------
void CPicEdit::NextControl()
{
    // With lParam 0, wParam gives the direction: 0 moves the focus to the next tab stop, nonzero
    // to the previous one.
    if (const HWND hParent = ::GetParent(m_hWnd)) ::SendMessage(hParent, WM_NEXTDLGCTL, 0, 0);
}

void CPicEdit::PrevControl()
{
    if (const HWND hParent = ::GetParent(m_hWnd)) ::SendMessage(hParent, WM_NEXTDLGCTL, 1, 0);
}
