// Views: the child window of a frame that shows a document and receives commands before it.
#pragma once

#include "framework/Wnd.h"

class CDC;
class CDocument;

class CView : public CWnd {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // pContext travels as the creation parameter to OnCreate, which finds the document there.
    // Without it the view is still created, but joins no document.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CCreateContext* pContext = nullptr) override;

    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Deletes the object, so a view has to come from new and must not be a local or a member.
    void PostNcDestroy() override;

protected:
    CView() = default;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

private:
    friend class CDocument;
    // CView itself only gives it the null start value; the friend CDocument can set it.
    // GetDocument may therefore return null.
    CDocument* m_pDocument = nullptr;
};
