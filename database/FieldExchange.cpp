/*
 * Turns each RFX call into a CRecordField built on the address of the caller's value, and lists it
 * only while the field type is outputColumn; otherwise the call does nothing.
 */
#include "database/FieldExchange.h"

void CFieldExchange::Exchange(CRecordField field)
{
    if (m_nFieldType == outputColumn) m_fields.push_back(std::move(field));
}

void RFX_Int(CFieldExchange* pFX, const char* szName, short& value) { pFX->Exchange(CRecordField(szName, &value)); }

void RFX_Text(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength, int nColumnType)
{
    pFX->Exchange(CRecordField(szName, &value, nMaxLength, nColumnType));
}

void RFX_LongBinary(CFieldExchange* pFX, const char* szName, CLongBinary& value) { pFX->Exchange(CRecordField(szName, &value)); }
