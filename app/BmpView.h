// The view: it draws nothing, has the document open the connection, and takes the Bitmap commands.
#pragma once

#include "app/BmpDoc.h"
#include "framework/View.h"

class CBmpView : public CView {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CBmpView() = default;
    ~CBmpView() override = default;

    CBmpDoc* GetDocument() const { return static_cast<CBmpDoc*>(CView::GetDocument()); }

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    void OnLoadBitmap();
    void OnStoreBitmap();
};
