#include "app/BmpView.h"

const CRuntimeClass CBmpView::runtimeClass{"CBmpView", sizeof(CBmpView), 0xFFFF, &CreateObjectOf<CBmpView>, &CView::runtimeClass};
const CRuntimeClass* CBmpView::GetRuntimeClass() const { return &runtimeClass; }

const MessageMap CBmpView::messageMap{&CView::messageMap, {}};
const MessageMap* CBmpView::GetMessageMap() const { return &messageMap; }

void CBmpView::OnInitialUpdate() { GetDocument()->OpenDatabase(); }

void CBmpView::OnDraw(CDC*) {}
