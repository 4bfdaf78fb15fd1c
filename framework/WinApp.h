// The application object: start-up, the message loop and idle time, the standard profile
// settings, dialog colours, the document templates and the File New / Open and Exit commands.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/String.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    // The one application object, built during static initialisation; with no name given, the
    // title is the program's string AFX_IDS_APP_TITLE.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const char* m_pszAppName = nullptr;
    const char* m_pszExeName = nullptr;
    const char* m_pszProfileName = nullptr;  // the profile file: $XDG_CONFIG_HOME/<exe>/<exe>.ini
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0));
    HBRUSH DialogBrush() const { return m_hDlgBkBrush; }
    COLORREF DialogTextColor() const { return m_clrDlgText; }

    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    CString GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault = nullptr) const;
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue) const;
    UINT GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault) const;
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue) const;
    void AddToRecentFileList(const char* lpszPathName);
    const std::vector<CString>& RecentFiles() const { return m_recentFiles; }

    // The application owns its templates from here on.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    virtual CDocument* OpenDocumentFile(const char* lpszFileName);
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    void HideApplication();

    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

private:
    friend bool AfxWinInit(int& argc, char** argv);
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    HBRUSH m_hDlgBkBrush = nullptr;
    COLORREF m_clrDlgText = 0;
    std::vector<CString> m_recentFiles;
    UINT m_nMaxMRU = 0;
    bool m_bRecentLoaded = false;
    bool m_bRecentChanged = false;
    int m_nExitCode = 0;
    CString m_strAppName, m_strExeName, m_strProfileName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
const char* AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

// Starts the window system and the framework's hooks; false when there is no display.
bool AfxWinInit(int& argc, char** argv);
void AfxWinTerm();
// The framework's entry point: initialisation, InitInstance, the message loop, exit processing.
int AfxWinMain(int argc, char** argv);
