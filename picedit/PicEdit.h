// A single-line edit control that takes input only where, and only as, a picture mask allows.
//
// The control keeps its own copy of the text (the display text: one character per mask position,
// literals included) and writes it into the edit window after every change; the window only draws
// it, shows the caret and keeps the selection. In the stored mask a byte below 0x80 is a literal and
// a byte with bit 7 set is an editable position whose class is the mask character (9 A N L U X).
//
// Every operation below the public ones is virtual and is always called through the virtual table,
// so a derived control can replace any one of them (the literal test, the character test...); a
// derived control also sets the options (auto-tab, select on focus, the Insert key) and the prompt.
#pragma once

#include "framework/Edit.h"
#include "framework/String.h"
#include "framework/Types.h"

class CPicEdit : public CEdit {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CPicEdit();
    ~CPicEdit() override;

    // Attaches to the edit control nID of a dialog or form view, or to an edit window by handle.
    // Neither touches the mask or the text.
    BOOL SubclassEdit(UINT nID, CWnd* pParent);
    BOOL SubclassEdit(HWND hWnd);
    // A new mask resets the text to the empty template and puts the caret on the first editable
    // position; the undo text survives it.
    BOOL SetMask(const char* pszMask);
    // One of the predefined masks, 1 to 7.
    BOOL SetMaskType(int nType);
    // Writes the characters of the source into the editable positions from nPos on, through the
    // mask. Starting at 0 clears the field first.
    BOOL SetText(const CString& str, int nPos, BOOL bInsert, BOOL bSkipPrompt);
    BOOL SetText(const char* psz, int nPos, BOOL bInsert, BOOL bSkipPrompt);
    // The characters of the editable positions only, empty ones as blanks.
    void GetText(CString& str, BOOL bTrim);

    // ---- virtual operations, in their table order ----
    // Clipboard and undo: the message's parameters in, the message's result out.
    virtual LRESULT OnCopy(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCut(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnUndo(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCanUndo(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnEmptyUndoBuffer(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnClear(WPARAM wParam, LPARAM lParam);
    // May *pch go into position nPos of the stored mask? Converts the case for L and U.
    virtual BOOL IsValidChar(int nPos, char* pch, const CString& strMask);
    // The empty template of a stored mask: its literals, the prompt everywhere else.
    virtual void MakeDisplayText(const CString& strMask, CString& strText);
    // The caller's mask into the stored form, in place.
    virtual void EncodeMask(CString& strMask);
    virtual BOOL IsLiteral(char ch);
    virtual void ShowText();
    // The caret onto the editable position before (nDir -1) or after (+1) nPos; the position, or -1.
    virtual int MoveCaret(int nPos, int nDir, int nSelLen);
    virtual int NextEditPos(int nPos);
    virtual int PrevEditPos(int nPos);
    // Where a click at nPos, or the End key, puts the caret: no further than just after the
    // entered characters.
    virtual int SnapCaretPos(int nPos);
    virtual int ClearRange(int nStart, int nEnd);
    virtual BOOL InsertChar(int nPos, char ch, BOOL bShow);
    // Removes the characters of [nStart, nEnd) and closes the gap across the literals.
    virtual void DeleteRange(int nEnd, int nStart, BOOL bSaveUndo);
    virtual void NextControl();
    virtual void PrevControl();
    // Width in pixels of the first nChars characters of the display text, or -1.
    virtual int GetTextWidth(int nChars);

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnPaint();

    CString m_strMask;                  // stored form; its length is the number of positions
    CString m_strText;                  // the display text, one character per position
    char m_chPrompt = ' ';              // shown in an empty editable position
    CString m_strMaskChars = "9ANLUX";  // the mask characters of the caller's mask
    char m_chEscape = '/';              // makes the next character of the caller's mask a literal
    BOOL m_bKeyHandled = FALSE;         // the key-down took the key: ignore its character
    BOOL m_bAutoTab = FALSE;            // the focus moves on past the last position, back before the first
    BOOL m_bSelectOnFocus = TRUE;       // the focus selects everything, else the caret goes to the start
    BOOL m_bInsertKey = FALSE;          // the Insert key toggles the mode
    BOOL m_bInsertMode = FALSE;         // typing inserts and shifts right; otherwise it overwrites
    BOOL m_bReadOnly = FALSE;           // the window has ES_READONLY
    CString m_strUndo;                  // what an undo brings back; empty: nothing
    int m_nLastKey = 0;                 // the last key or character handled
    int m_nKeepWidth = -1;              // unchanged leading strip the next paint may leave out, or -1
    BOOL m_bClickSnapped = FALSE;       // this button press pulled the caret back
    CPoint m_ptSnapCaret;               // the caret after that, in client pixels

private:
    // SetText's work, for both forms of the source.
    BOOL PutText(const char* pch, int nLength, int nPos, BOOL bInsert, BOOL bSkipPrompt);
    // May the character (or the prompt) move into the position? Converts its case as the class does.
    BOOL Fits(int nPos, char& ch);
    // An editable position that holds a character other than the prompt.
    BOOL IsEntered(int nPos);
    // The undo text is a display text of the current mask (it may come from an earlier one).
    BOOL UndoFitsMask();
};
