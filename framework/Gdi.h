// Drawing objects and device contexts, each releasing its handle when it goes.
#pragma once

#include "framework/Object.h"
#include "framework/Types.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

class CWnd;

// Owns one drawing object's handle. Copying is deleted because two wrappers holding the same
// handle would both delete it.
class CGdiObject : public CObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CGdiObject() = default;
    // The object must no longer be selected into a context at this point, since GDI objects may
    // not be deleted while selected.
    ~CGdiObject() override { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null means empty, and Attach, DeleteObject and the destructor all decide by that.
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Refuses a null handle and does nothing while a handle is held.
    BOOL Attach(HGDIOBJ hObject);
    // Hands ownership to the caller: the destructor then has nothing to delete.
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CBitmap : public CGdiObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    // The cast does not check the kind of object, and the inherited Attach takes any handle, so
    // only bitmaps may be attached here.
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    int GetObject(int nCount, void* lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
};

// Owns a device context that is to be deleted. A context that has to be released in another way
// needs a derived class whose destructor detaches it first, as CPaintDC and CClientDC do.
class CDC : public CObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateDC(const char* lpszDriverName, const char* lpszDeviceName, const char* lpszOutput, const void* lpInitData);
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Returns the object selected before. Keep it and select it back before the new object or the
    // context is destroyed.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    // The result is a plain handle, not a wrapper, so restoring it goes through the other
    // overload.
    HGDIOBJ SelectObject(CGdiObject* pObject) { return ::SelectObject(m_hDC, pObject != nullptr ? pObject->m_hObject : nullptr); }
    // A null pSrcDC passes a null source context, which suits raster operations that read no
    // source.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                    DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, dwRop);
    }
    CSize GetTextExtent(const char* lpszString, int nCount) const;
    void FillRect(const RECT* lpRect, HBRUSH hBrush) { ::FillRect(m_hDC, lpRect, hBrush); }
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
};

// The context of a WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// A context for the client area of a window, released on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    // Kept as a handle, so the release names the window the context came from even if the CWnd has
    // since let go of it.
    HWND m_hWnd;
};
