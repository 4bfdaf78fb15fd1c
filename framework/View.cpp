/*
 * Joins a child window to its document. Creation hands the view to the document named in the
 * creation context, painting arrives at OnDraw, and a command the window does not take goes on to
 * the document. When the window is gone the view deletes itself, and its destructor takes it off
 * the document.
 */
#include "framework/View.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Gdi.h"
#include "framework/Messages.h"

// The null creator fits an abstract class: no plain CView can be made at run time.
const CRuntimeClass CView::runtimeClass{"CView", sizeof(CView), 0xFFFF, nullptr, &CWnd::runtimeClass};
const CRuntimeClass* CView::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CView::messageEntries[] = {
    on::Msg<WM_CREATE, &CView::OnCreate>(),
    on::Msg<WM_PAINT, &CView::OnPaint>(),
    on::Raw<WM_INITIALUPDATE, &CView::OnInitialUpdateMessage>(),
};
const MessageMap CView::messageMap{&CWnd::messageMap, messageEntries};
const MessageMap* CView::GetMessageMap() const { return &messageMap; }

CView::~CView()
{
    if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID, CCreateContext* pContext)
{
    // Views draw on the window colour.
    if (lpszClassName == nullptr)
        lpszClassName = AfxRegisterWndClass(CS_DBLCLKS, reinterpret_cast<HBRUSH>(std::uintptr_t{COLOR_WINDOW + 1}));
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    // The default handling comes first, so a refused creation returns before the document hears of
    // the view.
    if (Default() == -1) return -1;
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() {}
void CView::OnActivateView(BOOL, CView*, CView*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// CWnd calls this as its last step, after a normal end and after a failed creation, so nothing
// touches the view afterwards.
void CView::PostNcDestroy() { delete this; }
