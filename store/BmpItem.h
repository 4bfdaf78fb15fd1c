// A device bitmap that also carries the identifier and description it is stored under, and stores
// and loads itself.
#pragma once

#include "framework/Gdi.h"
#include "framework/String.h"

class CDatabase;

class CBmpItem : public CBitmap {
public:
    CBmpItem() = default;
    ~CBmpItem() override = default;

    short m_nID = 0;  // the constructor gives it no meaning; Load and the store dialog set it
    CString m_strDescr;

    // Store's result for a picture that the stored format cannot hold (nothing is written); it is
    // not a return code of the driver's.
    static constexpr short kPictureNotStored = -100;

    // Adds the row of m_nID or replaces its description and picture: 0 when the operation ran to
    // its end, else the database exception's return code, or kPictureNotStored.
    short Store(CDatabase* pDatabase);
    // Reads the row of nID: nonzero when found and loaded, -1 when no row has nID, 0 when the
    // database failed. m_nID becomes nID in every case.
    short Load(short nID, CDatabase* pDatabase);
    // TRUE when the item now holds the file's picture; otherwise the item is unchanged.
    BOOL LoadFromFile(CString& strPath);
};
