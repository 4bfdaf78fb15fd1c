#include "store/ZelmarRecordset.h"

#include "framework/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <cstring>

const CRuntimeClass zelmarRecordset::runtimeClass{"zelmarRecordset", sizeof(zelmarRecordset), 0xFFFF, nullptr,
                                                  &CRecordset::runtimeClass};
const CRuntimeClass* zelmarRecordset::GetRuntimeClass() const { return &runtimeClass; }

zelmarRecordset::zelmarRecordset(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    m_ID = 0;
    m_Descr = "";
    m_nFields = 3;
}

zelmarRecordset::~zelmarRecordset() = default;

CString zelmarRecordset::GetDefaultConnect() { return "ODBC;DSN=BitmapDB;"; }

CString zelmarRecordset::GetDefaultSQL() { return "BITMAPS"; }

void zelmarRecordset::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Int(pFX, "ID", m_ID);
    RFX_Text(pFX, "Descr", m_Descr, 255, SQL_VARCHAR);
    RFX_LongBinary(pFX, "Bmp", m_Bmp);
}

// ---- the stored picture format ---------------------------------------------------------------------
// 14 bytes of description, little-endian: type (2), width (2), height (2), row bytes (2), planes
// (1), bits per pixel (1), bits pointer (4, always written as 0); then planes x height x row bytes
// of bits as the display's get-bits operation gives them.
namespace {

constexpr DWORD kDescriptionBytes = 14;

void PutWord(BYTE* p, std::int16_t v)
{
    p[0] = static_cast<BYTE>(static_cast<std::uint16_t>(v) & 0xFF);
    p[1] = static_cast<BYTE>(static_cast<std::uint16_t>(v) >> 8);
}

std::int16_t GetWord(const BYTE* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

void PackDescription(const BITMAP& bm, BYTE* p)
{
    PutWord(p + 0, bm.bmType);
    PutWord(p + 2, bm.bmWidth);
    PutWord(p + 4, bm.bmHeight);
    PutWord(p + 6, bm.bmWidthBytes);
    p[8] = bm.bmPlanes;
    p[9] = bm.bmBitsPixel;
    std::memset(p + 10, 0, 4);  // the bits pointer: no reader uses it
}

BITMAP UnpackDescription(const BYTE* p)
{
    BITMAP bm;
    bm.bmType = GetWord(p + 0);
    bm.bmWidth = GetWord(p + 2);
    bm.bmHeight = GetWord(p + 4);
    bm.bmWidthBytes = GetWord(p + 6);
    bm.bmPlanes = p[8];
    bm.bmBitsPixel = p[9];
    bm.bmBits = 0;
    return bm;
}

// N = planes x height x row bytes, without overflow; -1 for a description of no picture.
std::int64_t BitsBytes(const BITMAP& bm)
{
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmWidthBytes <= 0 || bm.bmPlanes == 0) return -1;
    return std::int64_t{bm.bmPlanes} * bm.bmHeight * bm.bmWidthBytes;
}

}  // namespace

BOOL zelmarRecordset::SetBitmap(CBitmap* pBitmap)
{
    if (!IsOpen() || pBitmap == nullptr || pBitmap->GetSafeHandle() == nullptr) return FALSE;
    BITMAP bm;
    if (pBitmap->GetObject(sizeof bm, &bm) != static_cast<int>(kDescriptionBytes)) return FALSE;
    const std::int64_t n = BitsBytes(bm);
    if (n < 0) return FALSE;
    const std::size_t total = kDescriptionBytes + static_cast<std::size_t>(n);

    // The description and the bits go straight into the new block, without a work area: a photo
    // is tens of megabytes. One byte more than the description promises shows whether the bitmap
    // has exactly those bits (one too large for the 16-bit fields has more); the count leaves it
    // out. The new block comes first: a failure leaves the field as it was.
    const HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(total + 1));
    if (hData == nullptr) return FALSE;
    auto* bytes = static_cast<BYTE*>(GlobalLock(hData));
    PackDescription(bm, bytes);
    const LONG got = GetBitmapBits(reinterpret_cast<HBITMAP>(pBitmap->GetSafeHandle()), static_cast<LONG>(n + 1),
                                   bytes + kDescriptionBytes);
    GlobalUnlock(hData);
    if (got != n) {
        GlobalFree(hData);
        return FALSE;
    }
    if (m_Bmp.m_hData != nullptr) GlobalFree(m_Bmp.m_hData);
    m_Bmp.m_hData = hData;
    m_Bmp.m_dwDataLength = static_cast<DWORD>(total);
    SetFieldDirty(&m_Bmp);
    SetFieldNull(&m_Bmp, FALSE);
    return TRUE;
}

BOOL zelmarRecordset::GetBitmap(CBitmap* pBitmap)
{
    if (pBitmap == nullptr) return FALSE;
    if (pBitmap->GetSafeHandle() != nullptr) ::DeleteObject(pBitmap->Detach());
    if (IsBOF() || IsEOF()) return FALSE;
    CDC dc;
    if (!dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr)) return FALSE;
    // The picture's bytes come from the data source only now, for this row.
    if (!FetchLongBinary(m_Bmp) || m_Bmp.m_hData == nullptr) return FALSE;

    const DWORD size = GlobalSize(m_Bmp.m_hData);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(m_Bmp.m_hData));
    if (bytes == nullptr) return FALSE;
    BOOL result = FALSE;
    if (size >= kDescriptionBytes) {
        const BITMAP bm = UnpackDescription(bytes);
        const std::int64_t n = BitsBytes(bm);
        // Nothing is read past the stored bytes: a short value gives no bitmap.
        if (n >= 0 && kDescriptionBytes + static_cast<std::uint64_t>(n) <= size) {
            const HBITMAP hBitmap = CreateCompatibleBitmap(dc.m_hDC, bm.bmWidth, bm.bmHeight);
            if (hBitmap != nullptr) {
                pBitmap->Attach(hBitmap);
                SetBitmapBits(hBitmap, static_cast<DWORD>(n), bytes + kDescriptionBytes);
                result = TRUE;
            }
        }
    }
    GlobalUnlock(m_Bmp.m_hData);
    return result;
}
