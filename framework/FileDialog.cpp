/*
 * Fills an OPENFILENAME and runs the system's open or save dialog on it. The structure points into
 * buffers and strings of the object, so the setters store their text in a member first and then
 * hand out its address. The chosen path lands in m_szFileName, from which the getters cut their
 * parts.
 */
#include "framework/FileDialog.h"

#include "framework/WinApp.h"

#include <algorithm>
#include <cstring>

const CRuntimeClass CFileDialog::runtimeClass{"CFileDialog", sizeof(CFileDialog), 0xFFFF, nullptr, &CDialog::runtimeClass};
const CRuntimeClass* CFileDialog::GetRuntimeClass() const { return &runtimeClass; }

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    // The dialog template number given to the base is 0, since DoModal calls the system dialog
    // instead.
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    if (lpszDefExt != nullptr) SetDefaultExtension(lpszDefExt);
    SetFileName(lpszFileName);
    if (lpszFilter != nullptr) {
        std::string filter(lpszFilter);
        // The structure wants null characters between the texts, so "Text|*.txt||" becomes Text,
        // null, *.txt, null, null.
        std::replace(filter.begin(), filter.end(), '|', '\0');
        filter.push_back('\0');
        SetFilterPairs(filter);
    }
}

void CFileDialog::SetDefaultExtension(const CString& ext)
{
    m_strDefExt = ext;
    m_ofn.lpstrDefExt = m_strDefExt;
}

void CFileDialog::SetFilterPairs(const std::string& pairs)
{
    m_strFilter = pairs;
    // An empty string ends the filter list, hence the extra null. The pointer taken next holds
    // only until m_strFilter changes again.
    m_strFilter.push_back('\0');
    m_ofn.lpstrFilter = m_strFilter.c_str();
}

void CFileDialog::SetFileName(const char* lpszFileName)
{
    // Clearing the whole buffer and copying one byte less than its size guarantees a terminator;
    // longer names are cut.
    std::memset(m_szFileName, 0, sizeof m_szFileName);
    if (lpszFileName != nullptr) std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
}

int CFileDialog::DoModal()
{
    // Without a parent of its own the dialog is owned by the main window.
    CWnd* parent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    m_ofn.hwndOwner = SafeHwnd(parent);
    const BOOL ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_szFileName); }

CString CFileDialog::GetFileName() const
{
    const char* slash = std::strrchr(m_szFileName, '/');
    return CString(slash != nullptr ? slash + 1 : m_szFileName);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Only the last period counts: "a.tar.gz" gives "gz" here and "a.tar" from GetFileTitle.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
