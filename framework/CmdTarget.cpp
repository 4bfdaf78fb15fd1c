/*
 * Runs a command by finding its id and notification code in the object's message table, and uses
 * the same route to learn the command's user-interface state. DoUpdate first sends the update
 * notification; if that leaves the enabled state undecided, it asks OnCmdMsg whether the command
 * itself has a handler.
 */
#include "framework/CmdTarget.h"

#include "platform/user/User.h"

const CRuntimeClass CCmdTarget::runtimeClass{"CCmdTarget", sizeof(CCmdTarget), 0xFFFF, nullptr, &CObject::runtimeClass};
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return &runtimeClass; }

const MessageMap CCmdTarget::messageMap{nullptr, {}};
const MessageMap* CCmdTarget::GetMessageMap() const { return &messageMap; }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const MessageEntry* entry = GetMessageMap()->Find(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (entry == nullptr) return FALSE;
    // A query stops here: it reports the target without running the handler.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    entry->invoke(*this, nID, reinterpret_cast<LPARAM>(pExtra));
    return TRUE;
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_hMenu != nullptr) EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    // Set even without a menu, since it tells DoUpdate that the state has been decided.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetText(const char*) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (pTarget == nullptr) return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // An update handler that did not call Enable still leaves the state to this test. Passing info
    // makes the second call a query, so the command does not run.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_COMMAND), this, &info));
    }
    return handled;
}
