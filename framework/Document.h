// Documents: the data behind a frame's views, with the standard New, Open, Save and close steps.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/String.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Also sets the title, from the last component of the path.
    virtual void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    BOOL IsModified() const { return m_bModified; }
    // Only stores the flag; titles are not refreshed.
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // The list does not own the views: the destructor clears their back pointers but deletes none
    // of them.
    void AddView(CView* pView);
    // Removing the last view closes the document, and deletes it while m_bAutoDelete is set.
    void RemoveView(CView* pView);
    const std::vector<CView*>& Views() const { return m_viewList; }
    void UpdateFrameCounts();

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    // Clears the modified flag on success; on failure it has already shown the error when it
    // returns FALSE.
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    // Destroys the frames showing the document, then (when it deletes itself) the document.
    virtual void OnCloseDocument();
    // Empty in the base. A derived class resets its data here and must cope with repeated calls,
    // since new, open, a failed load and close all come through it.
    virtual void DeleteContents();
    virtual BOOL SaveModified();
    // FALSE keeps the frame open; the base asks SaveModified whichever frame is closing.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    BOOL DoSave(const char* lpszPathName, BOOL bReplace = TRUE);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void OnFileSave();
    void OnFileSaveAs();

    // While TRUE, the document must have been made with new, because closing it runs delete on it.
    BOOL m_bAutoDelete = TRUE;

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    virtual void OnChangedViewList();

private:
    // Lets the template reach m_pDocTemplate, which has no public setter.
    friend class CDocTemplate;
    CDocTemplate* m_pDocTemplate = nullptr;
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
};
