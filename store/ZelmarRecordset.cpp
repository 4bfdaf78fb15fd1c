#include "store/ZelmarRecordset.h"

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
