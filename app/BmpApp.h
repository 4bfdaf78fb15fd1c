// The application object.
#pragma once

#include "framework/WinApp.h"

class CBmpApp : public CWinApp {
public:
    CBmpApp() = default;
    ~CBmpApp() override = default;

    BOOL InitInstance() override;

    void OnAppAbout();

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    // Virtual, so that a lookup starts at the most derived map and reaches CWinApp's through the
    // parent pointer.
    const MessageMap* GetMessageMap() const override;
};

// The one application object.
extern CBmpApp theApp;
