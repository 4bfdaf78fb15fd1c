// Document templates: which document, frame and view classes serve one resource number, and the
// single-document template that creates the three once and reuses them.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/String.h"

class CDocument;
class CFrameWnd;
class CView;

// CFrameWnd::OnCreate takes this back out of lpCreateParams, and OnCreateClient builds the view
// from it.
struct CCreateContext {
    // Null makes a frame without a view. Otherwise the class must be able to create objects, and
    // these must be CWnds, or CFrameWnd::CreateView fails.
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    class CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CDocTemplate : public CCmdTarget {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    // The fields of the template string, separated by newlines, in this order.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // CDocument::DoSave tests both the result and the string for emptiness before it uses
    // filterExt.
    BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual void AddDocument(CDocument* pDoc);
    // Runs from ~CDocument, when the parts of a derived document are already gone, so an override
    // may rely on nothing beyond the CDocument base.
    virtual void RemoveDocument(CDocument* pDoc);
    // Callers must be ready for null: the single-document template returns its pointer as it
    // stands, and that starts out null.
    virtual CDocument* GetOnlyDocument() const = 0;
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

protected:
    // Protected because a template is only made through a derived class; the pure virtual methods
    // above leave this one abstract.
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
};

class CSingleDocTemplate : public CDocTemplate {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                       const CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;
    void AddDocument(CDocument* pDoc) override;
    // The destructor of the document makes this call, so it is the last moment to drop m_pOnlyDoc
    // before that pointer dangles.
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* GetOnlyDocument() const override { return m_pOnlyDoc; }

private:
    // Null while there is no document to reuse.
    CDocument* m_pOnlyDoc = nullptr;
};
