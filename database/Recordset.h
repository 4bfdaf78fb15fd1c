// A recordset: the rows a query selects from one table, over a borrowed connection, with the
// derived class's members holding the current row. Open reads the selected rows as a snapshot,
// with each row's identity in the data source; Edit and Update change exactly that row.
//
// A long binary column is not read with its row: both drivers pay for a selected long value
// even when nobody reads it. FetchLongBinary reads it for the current row when the program
// asks for the bytes, so listing rows never moves pictures.
#pragma once

#include "database/Database.h"
#include "database/FieldExchange.h"
#include "database/LongBinary.h"
#include "database/Snapshot.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace odbc {
struct RowIdentity;
}

class CRecordset : public CObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    enum OpenType { dynaset = 0, snapshot = 1, forwardOnly = 2 };
    enum OpenOptions { none = 0 };
    // Move's code for the first row.
    static constexpr LONG moveFirst = std::numeric_limits<LONG>::min();

    // Uses pDatabase and never opens, closes or deletes it. Without one, Open makes a
    // connection of its own with GetDefaultConnect, which Close ends.
    explicit CRecordset(CDatabase* pDatabase = nullptr);
    ~CRecordset() override;
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Selects the bound columns of the table that lpszSQL (or GetDefaultSQL) names, restricted
    // by m_strFilter when it is set, and stands on the first selected row (both flags set when
    // there is none). Only a snapshot without options is offered. Nonzero on success; every
    // failure raises CDBException.
    virtual BOOL Open(UINT nOpenType = snapshot, const char* lpszSQL = nullptr, DWORD dwOptions = none);
    virtual void Close();
    // Moves to the first row (moveFirst) or by lRows rows; past either end the beginning or end
    // flag is set. Moving further past an end raises CDBException. A pending AddNew or Edit is
    // dropped.
    virtual void Move(LONG lRows);
    void MoveFirst() { Move(moveFirst); }
    void MoveNext() { Move(1); }

    BOOL IsOpen() const { return m_bOpen ? TRUE : FALSE; }
    BOOL IsBOF() const;
    BOOL IsEOF() const;

    // Starts a new row: every field is null and holds its null value (see CRecordField).
    void AddNew();
    // Starts changing the current row.
    void Edit();
    // Writes the fields assigned (or marked changed) since AddNew or Edit: a new row, or the
    // current row found by its identity. FALSE when there was nothing to write. A row that is
    // gone, or changed by someone else since it was read, raises CDBException. After a new row
    // the fields hold the current row again (the snapshot does not take new rows); after an
    // edit they hold what was written, which is now the current row's.
    BOOL Update();

    // pv is a bound member, or null for every field.
    void SetFieldDirty(void* pv, BOOL bDirty = TRUE);
    void SetFieldNull(void* pv, BOOL bNull = TRUE);
    BOOL IsFieldNull(void* pv);

    // Fetch on demand: reads the long binary field `value` of the current row into its block.
    // TRUE when the field then holds a value (also when it already held the row's bytes, or the
    // program assigned them for the write); FALSE without a current row or for NULL, with no
    // block. Raises CDBException when the read fails or the row is gone.
    BOOL FetchLongBinary(CLongBinary& value);

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    UINT m_nFields = 0;
    CString m_strFilter;

protected:
    CDatabase* m_pDatabase;

private:
    enum class Mode { none, addNew, edit };

    CDatabase& Database();
    void RequireOpen() const;
    const odbc::RowIdentity& RequireIdentity() const;
    CRecordField& FieldOf(const void* pv);
    bool HasCurrentRow() const;
    void LoadCurrentRow();
    odbc::Snapshot Select(const std::string& sql);
    odbc::Snapshot SelectWhole(const std::string& sql, std::size_t nColumns);
    std::string CurrentKey() const;

    std::unique_ptr<CDatabase> m_pOwnDatabase;
    std::vector<CRecordField> m_fields;
    // Per row: its identity in the data source (when there is one), then the short fields.
    odbc::Snapshot m_rows;
    std::size_t m_nFirstValue = 0;
    std::ptrdiff_t m_nCurrent = -1;  // -1 before the first row, m_rows.Rows() after the last
    std::string m_strTable;
    const odbc::RowIdentity* m_pIdentity = nullptr;
    Mode m_mode = Mode::none;
    bool m_bOpen = false;
};
