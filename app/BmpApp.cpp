/*
 * Starts the program: the global application object registers a document template, then creates a
 * first document, which brings up the main window. The message map routes the About, New and Open
 * commands to it.
 */
#include "app/BmpApp.h"

#include "app/AboutDlg.h"
#include "app/BmpDoc.h"
#include "app/BmpFrm.h"
#include "app/BmpView.h"
#include "framework/DocTemplate.h"
#include "res/Resource.h"

#include <memory>

const MessageEntry CBmpApp::messageEntries[] = {
    on::Command<&CBmpApp::OnAppAbout>(ID_APP_ABOUT),
    on::Command<&CWinApp::OnFileNew>(ID_FILE_NEW),
    on::Command<&CWinApp::OnFileOpen>(ID_FILE_OPEN),
};
const MessageMap CBmpApp::messageMap{&CWinApp::messageMap, messageEntries};
const MessageMap* CBmpApp::GetMessageMap() const { return &messageMap; }

CBmpApp theApp;

BOOL CBmpApp::InitInstance()
{
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings();
    // Must come before OnFileNew, which needs a registered template to make the document, frame
    // and view.
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RuntimeClass<CBmpDoc>(), RuntimeClass<CBmpFrm>(),
                                                        RuntimeClass<CBmpView>()));
    // Not through command routing: the first document makes the main window.
    OnFileNew();
    return TRUE;
}

void CBmpApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
