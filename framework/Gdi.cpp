/*
 * Moves system handles into and out of the wrapper objects and gives each back by the call that
 * matches how it was obtained. Attach fills only an empty wrapper, and Detach empties it, so a
 * handle has one owner at a time. Deletion goes through Detach, which leaves the member null
 * before the system call runs. The paint and client contexts empty themselves in their own
 * destructors, which run before ~CDC, so the base finds null and does not call DeleteDC on a
 * context owed to EndPaint or ReleaseDC.
 */
#include "framework/Gdi.h"

#include "framework/Wnd.h"

#include <utility>

const CRuntimeClass CGdiObject::runtimeClass{"CGdiObject", sizeof(CGdiObject), 0xFFFF, nullptr, &CObject::runtimeClass};
const CRuntimeClass* CGdiObject::GetRuntimeClass() const { return &runtimeClass; }
const CRuntimeClass CBitmap::runtimeClass{"CBitmap", sizeof(CBitmap), 0xFFFF, &CreateObjectOf<CBitmap>, &CGdiObject::runtimeClass};
const CRuntimeClass* CBitmap::GetRuntimeClass() const { return &runtimeClass; }
const CRuntimeClass CDC::runtimeClass{"CDC", sizeof(CDC), 0xFFFF, &CreateObjectOf<CDC>, &CObject::runtimeClass};
const CRuntimeClass* CDC::GetRuntimeClass() const { return &runtimeClass; }

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // On FALSE the wrapper is unchanged and the caller still owns hObject.
    if (hObject == nullptr || m_hObject != nullptr) return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr) return FALSE;
    // The member is already null when the system call runs, so even after a failed deletion a
    // second call returns FALSE.
    return ::DeleteObject(Detach());
}

CDC::~CDC()
{
    if (m_hDC != nullptr) ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr || m_hDC != nullptr) return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() { return std::exchange(m_hDC, nullptr); }

BOOL CDC::CreateDC(const char* lpszDriverName, const char* lpszDeviceName, const char* lpszOutput, const void* lpInitData)
{
    return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
}

// A null pDC passes a null handle, which asks for a memory context compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr) return FALSE;
    return ::DeleteDC(Detach());
}

CSize CDC::GetTextExtent(const char* lpszString, int nCount) const
{
    const DWORD extent = ::GetTextExtent(m_hDC, lpszString, nCount);
    // The extent is packed into one value: 0x0010002A means a width of 42 (0x2A) and a height of
    // 16 (0x10).
    return CSize(LOWORD(extent), HIWORD(extent));
}

// m_hWnd is kept because EndPaint needs the same window and the m_ps that BeginPaint fills here.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(CWnd::SafeHwnd(pWnd)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(CWnd::SafeHwnd(pWnd)) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC()
{
    if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, Detach());
}
