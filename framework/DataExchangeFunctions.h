// Data exchange between dialog controls and members, and the checks that go with it.
#pragma once

#include "framework/DataExchange.h"
#include "framework/String.h"

// The text of control nIDC to or from value, in the exchange's direction.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// At most nChars characters (counted as characters of the UTF-8 text, not bytes). A longer text
// shows the framework's message and ends the exchange; towards the controls it limits the edit.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
