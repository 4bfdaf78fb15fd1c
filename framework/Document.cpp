/*
 * Keeps a document's views, title, path and modified flag, and carries out new, open, save and
 * close. Views join and leave through AddView and RemoveView, which both end in OnChangedViewList;
 * losing the last view there closes an auto-deleting document. A save runs through DoSave, which
 * settles the name, to OnSaveDocument, which writes through an archive. Closing can end in the
 * document deleting itself, so callers of RemoveView and OnCloseDocument must not touch it
 * afterwards while m_bAutoDelete is set.
 */
#include "framework/Document.h"

#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/File.h"
#include "framework/FrameWnd.h"
#include "framework/Resource.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

const CRuntimeClass CDocument::runtimeClass{"CDocument", sizeof(CDocument), 0xFFFF, nullptr, &CCmdTarget::runtimeClass};
const CRuntimeClass* CDocument::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CDocument::messageEntries[] = {
    on::Command<&CDocument::OnFileSave>(ID_FILE_SAVE),
    on::Command<&CDocument::OnFileSaveAs>(ID_FILE_SAVE_AS),
};
const MessageMap CDocument::messageMap{&CCmdTarget::messageMap, messageEntries};
const MessageMap* CDocument::GetMessageMap() const { return &messageMap; }

CDocument::~CDocument()
{
    // A view can outlive its document; the cleared pointer keeps it from reaching freed memory.
    for (CView* pView : m_viewList) pView->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    const char* slash = std::strrchr(lpszPathName, '/');
    // The title is the last path component: "/home/docs/notes.txt" gives "notes.txt", and a path
    // without a slash is used whole.
    SetTitle(slash != nullptr ? slash + 1 : lpszPathName);
    if (bAddToMRU && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), pView), m_viewList.end());
    // Cleared before the notification, because OnChangedViewList may delete this document; no
    // member may be used after that call.
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // A document that lost its last view is closed.
    if (m_viewList.empty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    // Views without a frame, or whose frame has no window yet, are skipped, so a title can be set
    // before the frame exists.
    for (CView* pView : m_viewList)
        if (CFrameWnd* pFrame = pView->GetParentFrame(); pFrame != nullptr && pFrame->m_hWnd != nullptr)
            pFrame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead, &fe)) {
        fe.ReportError(MB_ICONEXCLAMATION, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The old contents go only once the file is open, so a failed open leaves the current document
    // as it was.
    DeleteContents();
    // The document counts as modified while it loads; only a complete load clears the flag again.
    SetModifiedFlag(TRUE);
    try {
        CArchive archive(&file, CArchive::load);
        archive.m_pDocument = this;
        // An empty file is not an error: Serialize is skipped and the document stays as
        // DeleteContents left it.
        if (file.GetLength() != 0) Serialize(archive);
        archive.Close();
        file.Close();
    } catch (const CException& e) {
        DeleteContents();
        e.ReportError(MB_ICONEXCLAMATION, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite, &fe)) {
        fe.ReportError(MB_ICONEXCLAMATION, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    try {
        CArchive archive(&file, CArchive::store);
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
        // Closed inside the try because Close throws on failure; such a save then reports an error
        // and leaves the modified flag alone.
        file.Close();
    } catch (const CException& e) {
        e.ReportError(MB_ICONEXCLAMATION, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The frames go first; the document must not delete itself while its views are closed.
    const BOOL autoDelete = m_bAutoDelete;
    // With the flag still set, removing the last view would enter this method again through
    // OnChangedViewList and delete the document twice.
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame == nullptr || !pFrame->DestroyWindow()) {
            // Without a frame, or when the frame will not go, the view is taken off by hand;
            // otherwise the loop would meet the same view forever.
            RemoveView(pView);
            continue;
        }
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

void CDocument::DeleteContents() {}

// TRUE means the caller may go on and drop the contents. Answering No also gives TRUE; Cancel, a
// dismissed file prompt or a failed save gives FALSE.
BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    CString prompt;
    // A document that was never saved has no path, so the question names its title instead.
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, m_strPathName.IsEmpty() ? m_strTitle : m_strPathName);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoSave(m_strPathName);
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

// An empty or null name means the user is asked for one. With bReplace FALSE a copy is written and
// the document keeps its own path.
BOOL CDocument::DoSave(const char* lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            // The extension is appended as it stands, so it must bring its own period: title
            // "Notes" with ".txt" suggests "Notes.txt".
            newName = m_strTitle;
            CString ext;
            if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
                newName += ext;
        }
        if (!AfxGetApp()->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE, m_pDocTemplate))
            return FALSE;
    }
    OFSTRUCT probe;
    // OF_EXIST only tests for the file. The test has to come before OnSaveDocument, which creates
    // the file and would make the answer yes in either case.
    const bool existed = OpenFile(newName, &probe, OF_EXIST) != HFILE_ERROR;
    if (!OnSaveDocument(newName)) {
        // A file this save created and could not finish is not left behind; one that existed
        // before is never removed.
        if (!existed) std::remove(newName);
        return FALSE;
    }
    // The new path is adopted only after a complete write, so a failed Save As keeps the old one.
    if (bReplace) SetPathName(newName);
    return TRUE;
}

// A document without a path passes an empty name here, which turns Save into Save As.
void CDocument::OnFileSave() { DoSave(m_strPathName); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands the document does not handle go on to its template.
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
