// The document: it stores nothing, and owns the program's one database connection.
#pragma once

#include "database/Database.h"
#include "framework/Document.h"

class CBmpDoc : public CDocument {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CBmpDoc() = default;
    ~CBmpDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    BOOL OpenDatabase();
    CDatabase* GetDatabase() const { return m_pDatabase; }

protected:
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

private:
    CDatabase* m_pDatabase = nullptr;  // owned; lent to the dialogs
};
