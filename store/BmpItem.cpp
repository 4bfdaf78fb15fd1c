#include "store/BmpItem.h"

#include "database/DBException.h"
#include "dib/DibFile.h"
#include "store/ZelmarRecordset.h"

#include <cstdio>

namespace {

// The filter for one identifier, written in place as the pattern says.
void SetFilter(zelmarRecordset& rs, const char* pattern, short nID)
{
    const CString strPattern = pattern;
    std::snprintf(rs.m_strFilter.GetBuffer(255), 256, strPattern, static_cast<int>(nID));
    rs.m_strFilter.ReleaseBuffer();
}

}  // namespace

short CBmpItem::Store(CDatabase* pDatabase)
{
    short result = 0;
    try {
        zelmarRecordset rs(pDatabase);
        SetFilter(rs, "ID= %d", m_nID);
        rs.Open(1, nullptr, 0);
        rs.MoveFirst();
        if (rs.IsBOF() || rs.IsEOF()) {
            rs.AddNew();
            rs.m_ID = m_nID;
        } else {
            rs.Edit();
        }
        rs.m_Descr = m_strDescr;
        // A picture the stored format cannot hold is not written at all: the row would otherwise
        // keep its old picture under the new description without a word.
        if (!rs.SetBitmap(this) && GetSafeHandle() != nullptr) {
            rs.Close();
            return kPictureNotStored;
        }
        rs.Update();
        rs.Close();
        result = 0;
    } catch (const CDBException& e) {
        result = e.m_nRetCode;
    }
    return result;
}

short CBmpItem::Load(short nID, CDatabase* pDatabase)
{
    m_nID = nID;
    short result = 0;
    try {
        zelmarRecordset rs(pDatabase);
        SetFilter(rs, "ID=%d", nID);
        result = static_cast<short>(rs.Open(1, nullptr, 0));
        rs.MoveFirst();
        if (rs.IsBOF() || rs.IsEOF()) {
            result = -1;
        } else {
            m_strDescr = rs.m_Descr;
            rs.GetBitmap(this);
        }
        rs.Close();
    } catch (const CDBException&) {
        result = 0;
    }
    return result;
}

BOOL CBmpItem::LoadFromFile(CString& strPath)
{
    const HBITMAP hBitmap = BitmapFromFile(strPath);
    if (hBitmap == nullptr) return FALSE;
    // An item still holding a bitmap keeps it (its owner should have released it first).
    if (!Attach(hBitmap)) {
        ::DeleteObject(hBitmap);
        return FALSE;
    }
    return TRUE;
}
