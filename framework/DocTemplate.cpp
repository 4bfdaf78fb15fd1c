/*
 * Creates a document with its frame and view from their runtime classes, and opens files into a
 * single document that is reused from one call to the next. OpenDocumentFile sets the order:
 * obtain the document, obtain a frame, fill the document, then let the frame do its first update.
 * A null result means that a step failed or that SaveModified refused. m_pOnlyDoc decides between
 * reuse and creation, so AddDocument and RemoveDocument must keep it in step with the documents.
 */
#include "framework/DocTemplate.h"

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/Resource.h"
#include "framework/View.h"
#include "framework/WinApp.h"

const CRuntimeClass CDocTemplate::runtimeClass{"CDocTemplate", sizeof(CDocTemplate), 0xFFFF, nullptr, &CCmdTarget::runtimeClass};
const CRuntimeClass* CDocTemplate::GetRuntimeClass() const { return &runtimeClass; }
const CRuntimeClass CSingleDocTemplate::runtimeClass{"CSingleDocTemplate", sizeof(CSingleDocTemplate), 0xFFFF, nullptr,
                                                     &CDocTemplate::runtimeClass};
const CRuntimeClass* CSingleDocTemplate::GetRuntimeClass() const { return &runtimeClass; }

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    m_strDocStrings.LoadString(nIDResource);
}

// The resource string holds fields separated by newlines. The loop steps past index of them, and
// the field runs to the next newline or the end: with the fields A, B and C, index 1 gives B. Too
// few fields give FALSE and an empty string, but a field that is present and empty gives TRUE.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    const std::string& all = m_strDocStrings.str();
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = all.find('\n', start);
        if (start == std::string::npos) {
            rString.Empty();
            return FALSE;
        }
        ++start;
    }
    const std::size_t end = all.find('\n', start);
    rString = CString(std::string_view(all).substr(start, end == std::string::npos ? std::string::npos : end - start));
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }
void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* pDocument = DynamicDowncast<CDocument>(m_pDocClass != nullptr ? m_pDocClass->CreateObject() : nullptr);
    if (pDocument != nullptr) AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*)
{
    // Tells LoadFrame which document and view class the frame is for. It lives on this stack, so
    // its address must not be kept after the call.
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* pFrame = DynamicDowncast<CFrameWnd>(m_pFrameClass != nullptr ? m_pFrameClass->CreateObject() : nullptr);
    if (pFrame == nullptr) return nullptr;
    // A frame that fails to load has already deleted itself.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    CDocument* pDoc = GetOnlyDocument();
    // With no document there is nothing to save, which counts as success.
    return pDoc == nullptr || pDoc->SaveModified() ? TRUE : FALSE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    if (CDocument* pDoc = GetOnlyDocument()) pDoc->OnCloseDocument();
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document still open at the end is closed with its frame.
    if (m_pOnlyDoc != nullptr) m_pOnlyDoc->OnCloseDocument();
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    // Overwrites whatever was there; OpenDocumentFile creates a document only while this is null.
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document must not make the template forget the current one.
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    // GetDocString succeeds on an empty field too, so emptiness is tested separately before
    // falling back to the untitled text.
    if (!GetDocString(title, docName) || title.IsEmpty()) title.LoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

// A null path asks for a new, empty document; otherwise the named file is loaded.
CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    bool bCreated = false;
    if (m_pOnlyDoc != nullptr) {
        // The one document is reused, with its frame and view.
        pDocument = m_pOnlyDoc;
        // Asked before anything is touched, so a refusal leaves the document and its frame as they
        // were.
        if (!pDocument->SaveModified()) return nullptr;
        // Null when the main window is not a CFrameWnd; the document then gets a new frame below.
        pFrame = DynamicDowncast<CFrameWnd>(AfxGetMainWnd());
    } else {
        pDocument = CreateNewDocument();
        bCreated = true;
    }
    if (pDocument == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (pFrame == nullptr) {
        const BOOL autoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;  // the frame's failure must not delete the document
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = autoDelete;
        if (pFrame == nullptr) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            delete pDocument;
            return nullptr;
        }
    }

    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            // A frame made for this call goes again on failure, while a reused document keeps the
            // one it had.
            if (bCreated) pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        // The flag is cleared before loading, so its old value is kept: a reused document that
        // fails to load gets it back and does not pass for unmodified.
        const BOOL wasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (bCreated) pFrame->DestroyWindow();
            else pDocument->SetModifiedFlag(wasModified);
            return nullptr;
        }
        // Set after the load has succeeded, so a failed open does not put the new path on a reused
        // document.
        pDocument->SetPathName(lpszPathName);
    }

    // Makes the first frame the main window if there is none yet. The next call looks for its
    // frame there when it reuses the document.
    if (bCreated && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == nullptr) AfxGetApp()->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
