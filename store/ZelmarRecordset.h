// The recordset over table BITMAPS of the data source BitmapDB: the program's only access to it.
// Each use is short: built on the stack over the document's open connection, a filter set when
// one row is wanted, opened, read or written, closed.
//
// The picture column is fetched on demand. Opening and moving read ID and Descr only, so that
// listing all rows moves no picture bytes; m_Bmp then holds no block. A member that needs the
// current row's picture (GetBitmap) first calls FetchLongBinary(m_Bmp), which reads the bytes
// of this row into a new movable block in m_Bmp (TRUE), and only then locks m_Bmp.m_hData.
// FetchLongBinary returns FALSE, with no block, when there is no current row or the row has no
// picture; after SetBitmap it keeps the block that SetBitmap installed.
#pragma once

#include "database/Recordset.h"

class CBitmap;

class zelmarRecordset : public CRecordset {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    explicit zelmarRecordset(CDatabase* pDatabase);
    ~zelmarRecordset() override;

    short m_ID;
    CString m_Descr;
    CLongBinary m_Bmp;

    // Packs the bitmap into m_Bmp in the stored picture format (the 14-byte description, then the
    // bits) and marks the field for the next write. FALSE, with m_Bmp unchanged, when the
    // recordset is not open, there is no bitmap, or the bitmap does not fit the format's 16-bit
    // fields.
    BOOL SetBitmap(CBitmap* pBitmap);
    // Rebuilds the bitmap from the current row's picture: whatever bitmap pBitmap held is deleted
    // first; FALSE, with pBitmap empty, when there is no current row, no picture, or a picture
    // shorter than its description says.
    BOOL GetBitmap(CBitmap* pBitmap);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
};
