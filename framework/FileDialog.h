// The common file dialog in open or save mode.
#pragma once

#include "framework/Dialog.h"
#include "platform/user/CommonDialogs.h"

#include <string>

class CFileDialog : public CDialog {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    // lpszFilter is "description|pattern|...||"; the texts between the bars are taken as they are.
    explicit CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    int DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    // The text after the last period of the chosen name; empty when there is none.
    CString GetFileExt() const;
    CString GetFileTitle() const;

    void SetDefaultExtension(const CString& ext);
    void SetFilterPairs(const std::string& pairs);
    void SetFileName(const char* lpszFileName);

    OPENFILENAME m_ofn{};

private:
    BOOL m_bOpenFileDialog;
    char m_szFileName[4096] = {};
    char m_szFileTitle[1024] = {};
    std::string m_strFilter;
    CString m_strDefExt;
};
