#include "app/BmpDoc.h"

const CRuntimeClass CBmpDoc::runtimeClass{"CBmpDoc", sizeof(CBmpDoc), 0xFFFF, &CreateObjectOf<CBmpDoc>, &CDocument::runtimeClass};
const CRuntimeClass* CBmpDoc::GetRuntimeClass() const { return &runtimeClass; }

const MessageMap CBmpDoc::messageMap{&CDocument::messageMap, {}};
const MessageMap* CBmpDoc::GetMessageMap() const { return &messageMap; }

CBmpDoc::~CBmpDoc()
{
    if (m_pDatabase != nullptr) {
        if (m_pDatabase->IsOpen()) m_pDatabase->Close();
        delete m_pDatabase;
    }
}

void CBmpDoc::Serialize(CArchive&) {}

BOOL CBmpDoc::OnNewDocument() { return CDocument::OnNewDocument() != FALSE; }

BOOL CBmpDoc::OpenDatabase()
{
    BOOL result = FALSE;
    // The connection object stays with the document whatever the open does.
    if (m_pDatabase == nullptr) m_pDatabase = new CDatabase;
    try {
        if (m_pDatabase->IsOpen()) result = TRUE;
        else result = m_pDatabase->Open(nullptr, FALSE, FALSE, "ODBC;DSN=BitmapDB;");
    } catch (const CDBException&) {
        result = FALSE;  // silent: the program runs on with an unopened connection
    }
    return result;
}
