/*
 * Runs the program around one global application object. AfxWinMain starts the platform, installs
 * the creation, message and idle hooks, works out the program's names and profile path, and then
 * goes through InitInstance, Run and ExitInstance before AfxWinTerm shuts down. The hooks find the
 * object through AfxGetApp and do without it when there is none. The object also keeps the recent
 * file list between the profile file and memory, and passes document work to the templates it
 * owns.
 */
#include "framework/WinApp.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Exception.h"
#include "framework/FileDialog.h"
#include "framework/Messages.h"
#include "framework/Resource.h"
#include "framework/Wnd.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace afx {
const void* FrameworkStrings();
}

const CRuntimeClass CWinApp::runtimeClass{"CWinApp", sizeof(CWinApp), 0xFFFF, nullptr, &CCmdTarget::runtimeClass};
const CRuntimeClass* CWinApp::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CWinApp::messageEntries[] = {
    on::Command<&CWinApp::OnAppExit>(ID_APP_EXIT),
};
const MessageMap CWinApp::messageMap{&CCmdTarget::messageMap, messageEntries};
const MessageMap* CWinApp::GetMessageMap() const { return &messageMap; }

namespace {

// Set by the constructor, so the object built last is the current one. The destructor clears it
// only when it still points to the object being destroyed.
CWinApp* g_pApp = nullptr;

constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kRecentEntry = "File%d";

bool FrameworkIdle(long count)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnIdle(count) != FALSE;
}

bool FrameworkFilter(MSG& msg)
{
    // The windows come first, from the target up to its top-level window; the application sees
    // only what none of them took.
    if (AfxPreTranslateMessage(msg)) return true;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->PreTranslateMessage(&msg) != FALSE;
}

std::string ConfigHome()
{
    // Only an absolute path is accepted here; an empty or relative value falls through to HOME,
    // where /home/me gives /home/me/.config.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/.config";
    return "/tmp";
}

}  // namespace

CWinApp::CWinApp(const char* lpszAppName) : m_pszAppName(lpszAppName)
{
    g_pApp = this;
    (void)afx::FrameworkStrings();
}

CWinApp::~CWinApp()
{
    // The templates go while g_pApp still points here, so code run by their destructors can still
    // reach the application.
    m_templates.clear();
    if (m_hDlgBkBrush != nullptr) DeleteObject(m_hDlgBkBrush);
    if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }
CWnd* AfxGetMainWnd() { return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr; }
const char* AfxGetAppName() { return g_pApp != nullptr && g_pApp->m_pszAppName != nullptr ? g_pApp->m_pszAppName : ""; }
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }

int AfxMessageBox(const char* lpszText, UINT nType, UINT)
{
    // The box belongs to the window the user is working in (a dialog while the main window is
    // disabled for it), which has the keyboard again when the box goes.
    HWND owner = ::GetActiveWindow();
    if (owner == nullptr) owner = CWnd::SafeHwnd(AfxGetMainWnd());
    return ::MessageBox(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType);
}

// ---- start and end ---------------------------------------------------------------------------------
bool AfxWinInit(int& argc, char** argv)
{
    if (!platform::Start(argc, argv)) return false;
    // This has to be in place before the first window is made: CWnd::CreateEx counts a creation as
    // failed when the hook has not attached its object.
    platform::SetCreationHook(&AfxCreationHook);
    platform::SetMessageFilter(&FrameworkFilter);
    platform::SetIdleHandler(&FrameworkIdle);
    if (CWinApp* app = AfxGetApp()) {
        // The names depend on resources and the command line, which static initialisation may
        // not have reached yet.
        const char* exe = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "zelmar";
        const char* slash = std::strrchr(exe, '/');
        app->m_strExeName = slash != nullptr ? slash + 1 : exe;
        // The public pointers look into the CString members, so a change to one of those members
        // calls for setting its pointer again.
        app->m_pszExeName = app->m_strExeName;
        // A name given to the constructor stays. Otherwise the title resource is used, and without
        // one the name of the executable.
        if (app->m_pszAppName == nullptr) {
            if (!app->m_strAppName.LoadString(AFX_IDS_APP_TITLE)) app->m_strAppName = app->m_strExeName;
            app->m_pszAppName = app->m_strAppName;
        }
        // For /usr/bin/editor with a configuration home of /home/me/.config this gives
        // /home/me/.config/editor/editor.ini.
        app->m_strProfileName = CString(ConfigHome().c_str()) + "/" + app->m_strExeName + "/" + app->m_strExeName + ".ini";
        app->m_pszProfileName = app->m_strProfileName;
    }
    return true;
}

void AfxWinTerm()
{
    platform::Shutdown();
    CWnd::DeleteTempMap();
}

int AfxWinMain(int argc, char** argv)
{
    // The application object is a global, so its constructor has already registered it by now.
    // With no such object the platform is started and ended again and the result is -1.
    CWinApp* app = AfxGetApp();
    if (!AfxWinInit(argc, argv)) {
        CString text;
        text.LoadString(AFX_IDP_NO_DISPLAY);
        // AfxWinInit failed before it set the names, and there is no display for a message box, so
        // argv[0] and the error stream serve instead.
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "zelmar", static_cast<const char*>(text));
        return 1;
    }
    int code = -1;
    if (app != nullptr) {
        try {
            if (!app->InitInstance()) {
                // InitInstance may have made the main window before it gave up; no loop will run
                // to close it, so it is destroyed here.
                if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
                code = app->ExitInstance();
            } else {
                code = app->Run();
            }
        } catch (const CException& e) {
            // The report comes before AfxWinTerm, while the window system is still running.
            e.ReportError(MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
            code = -1;
        }
    }
    AfxWinTerm();
    return code;
}

// ---- the loop --------------------------------------------------------------------------------------
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    // Without a main window nothing could ever end the loop.
    if (m_pMainWnd == nullptr) PostQuitMessage(0);
    m_nExitCode = platform::RunMessageLoop();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    int code = 0;
    // A posted quit code takes the place of the stored one. This also covers the call after a
    // failed InitInstance, when no loop has set a code.
    if (platform::QuitPosted(&code)) m_nExitCode = code;
    return m_nExitCode;
}

// Idle work comes in two steps. Count 0 refreshes the command state and returns TRUE to be called
// again; count 1 may drop the temporary window objects, and FALSE ends the round.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0) {
        if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) {
            // The main window gets its own message because SendMessageToDescendants leaves out the
            // window it starts from.
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
        return TRUE;
    }
    // Temporary window objects may be held by code further up the stack while a nested loop runs.
    if (lCount == 1 && platform::LoopLevel() <= 1) CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText)
{
    // The old brush is freed here, so a handle taken from DialogBrush() must not be kept across
    // this call.
    if (m_hDlgBkBrush != nullptr) DeleteObject(m_hDlgBkBrush);
    m_hDlgBkBrush = CreateSolidBrush(clrCtlBk);
    m_clrDlgText = clrCtlText;
}

// ---- profile -----------------------------------------------------------------------------------------
CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault) const
{
    // A longer value is cut to 4095 characters, which leaves room for the zero.
    char buffer[4096];
    GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault != nullptr ? lpszDefault : "", buffer, sizeof buffer,
                            m_pszProfileName);
    return CString(buffer);
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue) const
{
    // A null lpszValue removes the entry; SaveStdProfileSettings relies on this.
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

UINT CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault) const
{
    return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue) const
{
    return WriteProfileString(lpszSection, lpszEntry, std::to_string(nValue).c_str());
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
    m_recentFiles.clear();
    for (UINT i = 0; i < nMaxMRU; ++i) {
        char entry[16];
        std::snprintf(entry, sizeof entry, kRecentEntry, static_cast<int>(i + 1));
        CString name = GetProfileString(kRecentSection, entry);
        // Empty slots are skipped, so File1 and File3 alone become indexes 0 and 1. The list does
        // not count as changed for that, and the file keeps its gap until a path is added.
        if (!name.IsEmpty()) m_recentFiles.push_back(name);
    }
    m_bRecentLoaded = true;
    m_bRecentChanged = false;
}

void CWinApp::SaveStdProfileSettings()
{
    if (!m_bRecentLoaded || !m_bRecentChanged) return;
    for (UINT i = 0; i < m_nMaxMRU; ++i) {
        char entry[16];
        std::snprintf(entry, sizeof entry, kRecentEntry, static_cast<int>(i + 1));
        // Slots past the end of the list get null, which removes entries left from a longer list:
        // with a maximum of 4 and two files, File3 and File4 go.
        WriteProfileString(kRecentSection, entry, i < m_recentFiles.size() ? static_cast<const char*>(m_recentFiles[i]) : nullptr);
    }
    m_bRecentChanged = false;
}

void CWinApp::AddToRecentFileList(const char* lpszPathName)
{
    if (!m_bRecentLoaded || m_nMaxMRU == 0 || lpszPathName == nullptr || *lpszPathName == '\0') return;
    // The copy is taken first because lpszPathName may point into an entry of the list that is
    // about to be moved.
    const CString path(lpszPathName);
    // Taking the path out before putting it in front prevents duplicates: adding C to A, B, C
    // gives C, A, B. Paths are compared byte for byte, so case counts.
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
    m_bRecentChanged = true;
}

// ---- documents -----------------------------------------------------------------------------------------
void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    if (pTemplate) m_templates.push_back(std::move(pTemplate));
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }

void CWinApp::OnFileNew()
{
    // A null path asks the template for a new, empty document.
    if (CDocTemplate* pTemplate = GetFirstDocTemplate()) pTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(newName);
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName)
{
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    return pTemplate != nullptr ? pTemplate->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    CFileDialog dlgFile(bOpenFileDialog);
    CString title;
    title.LoadString(nIDSTitle);
    dlgFile.m_ofn.Flags |= lFlags;

    // The filter: the template's documents when it names a type, then all files.
    CString filter;
    // The list has zeros inside it, so it is built in a std::string; a CString made from a plain
    // pointer would stop at the first one.
    std::string pairs;
    for (const auto& t : m_templates) {
        if (pTemplate != nullptr && t.get() != pTemplate) continue;
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() && t->GetDocString(ext, CDocTemplate::filterExt) &&
            !ext.IsEmpty()) {
            // The name "Notes" with the extension ".txt" adds "Notes", a zero, "*.txt" and a zero.
            pairs += name.str() + '\0' + "*" + ext.str() + '\0';
            // The first usable extension becomes the default, without its dot: ".txt" is passed as
            // "txt".
            if (dlgFile.m_ofn.lpstrDefExt == nullptr) dlgFile.SetDefaultExtension(ext.Mid(1));
        }
    }
    CString allFilter;
    allFilter.LoadString(AFX_IDS_ALLFILTER);
    // The second zero at the end closes the whole list.
    pairs += allFilter.str() + '\0' + "*.*" + '\0' + '\0';
    dlgFile.SetFilterPairs(pairs);
    // The dialog only borrows this pointer, so title has to live until DoModal returns.
    dlgFile.m_ofn.lpstrTitle = title;
    dlgFile.SetFileName(fileName);

    const int result = dlgFile.DoModal();
    if (result == IDOK) fileName = dlgFile.GetPathName();
    return result == IDOK ? TRUE : FALSE;
}

BOOL CWinApp::SaveAllModified()
{
    // The first refusal ends the round: later templates are not asked, and the caller must not go
    // on closing.
    for (const auto& t : m_templates)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (const auto& t : m_templates) t->CloseAllDocuments(bEndSession);
}

void CWinApp::HideApplication()
{
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnAppExit()
{
    // Sending WM_CLOSE, rather than destroying the window, lets the main window's own handler
    // refuse.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}
