/*
 * Reads a table into a snapshot in memory and writes changes back one row at a time. Open collects
 * the fields through DoFieldExchange, builds the SELECT and lets Select fill m_rows; Move then
 * loads one row into the program's members. AddNew or Edit sets m_mode, the program assigns
 * members, and Update makes an INSERT or UPDATE from the changed fields. Where the product has a
 * row identity, it is column 0 of the snapshot, and updates and long binary reads find their row
 * by it.
 */
#include "database/Recordset.h"

#include "database/Odbc.h"
#include "database/Statement.h"

#include <algorithm>
#include <cctype>
#include <string_view>

const CRuntimeClass CRecordset::runtimeClass{"CRecordset", sizeof(CRecordset), 0xFFFF, nullptr, &CObject::runtimeClass};
const CRuntimeClass* CRecordset::GetRuntimeClass() const { return &runtimeClass; }

namespace odbc {

// How a product names a row, so that a later statement finds exactly that row again. Neither
// driver updates through a cursor (no WHERE CURRENT OF, and the SQLite driver's positioned
// update spoils long data), and a search by the row's values would change every duplicate.
struct RowIdentity {
    std::string_view dbms;       // as SQLGetInfo names the product
    const char* column;          // selected first with each row
    const char* match;           // the condition that finds the row again
    const char* returning;       // for an update that moves the row: what reports where to
};

namespace {

// The key is bound as text, so each condition casts it to the identity's own type.
constexpr RowIdentity kRowIdentities[] = {
    {"SQLite", "rowid", "rowid = CAST(? AS INTEGER)", ""},
    // An update writes a new version of the row somewhere else in the table.
    {"PostgreSQL", "ctid", "ctid = CAST(? AS tid)", " RETURNING ctid"},
};

const RowIdentity* IdentityFor(std::string_view dbms)
{
    // The name must match exactly. For other products the result is null: their rows can be read
    // and added, but RequireIdentity refuses to edit them or to fetch their long values.
    for (const RowIdentity& identity : kRowIdentities)
        if (identity.dbms == dbms) return &identity;
    return nullptr;
}

// Table and column names go into the statements as they are (unquoted, so that PostgreSQL
// folds them as it folded the schema's): only plain names, optionally with a schema.
bool IsPlainName(std::string_view name)
{
    // True at the beginning and after each dot, where a letter or underscore must follow. "a.b"
    // and "_x1" pass; "1a", ".a" and "a..b" do not.
    bool atStart = true;
    for (const char c : name) {
        if (c == '.' && !atStart) {
            atStart = true;
            continue;
        }
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
        if (!letter && (atStart || std::isdigit(static_cast<unsigned char>(c)) == 0)) return false;
        atStart = false;
    }
    // Rejects the empty name and one that ends in a dot.
    return !atStart;
}

}  // namespace
}  // namespace odbc

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CRecordset::~CRecordset() { Close(); }

CString CRecordset::GetDefaultConnect() { return "ODBC;"; }

CString CRecordset::GetDefaultSQL() { return ""; }

void CRecordset::DoFieldExchange(CFieldExchange*) {}

// Without a caller's database this relies on Open having made the recordset's own, so it must not
// be called before that.
CDatabase& CRecordset::Database() { return m_pDatabase != nullptr ? *m_pDatabase : *m_pOwnDatabase; }

BOOL CRecordset::Open(UINT nOpenType, const char* lpszSQL, DWORD dwOptions)
{
    if (IsOpen()) Close();
    if (nOpenType != snapshot || dwOptions != none)
        throw odbc::OwnException("HYC00", "A recordset opens only as a snapshot without options.");

    if (m_pDatabase == nullptr) {
        m_pOwnDatabase = std::make_unique<CDatabase>();
        if (!m_pOwnDatabase->Open(nullptr, FALSE, FALSE, GetDefaultConnect())) {
            m_pOwnDatabase.reset();
            return FALSE;
        }
    }
    CDatabase& db = Database();
    if (!db.IsOpen()) throw odbc::OwnException("08003", "The connection to the data source is not open.");

    // Collected in a local vector, so that a mismatch or a bad name throws before m_fields is
    // replaced.
    std::vector<CRecordField> fields;
    CFieldExchange fx(fields);
    DoFieldExchange(&fx);
    if (fields.size() != m_nFields)
        throw odbc::OwnException("HY000", ("The recordset's field count (" + std::to_string(m_nFields) +
                                           ") differs from the columns its field exchange binds (" + std::to_string(fields.size()) + ").")
                                              .c_str());
    // Despite its name, lpszSQL carries a table name, not a statement; null or empty selects the
    // class's default.
    const std::string table = lpszSQL != nullptr && *lpszSQL != '\0' ? std::string(lpszSQL) : GetDefaultSQL().str();
    if (!odbc::IsPlainName(table)) throw odbc::OwnException("42000", ("Not a table name: \"" + table + "\".").c_str());
    for (const CRecordField& field : fields)
        if (!odbc::IsPlainName(field.Name())) throw odbc::OwnException("42000", ("Not a column name: \"" + field.Name() + "\".").c_str());

    m_fields = std::move(fields);
    m_strTable = table;
    m_pIdentity = odbc::IdentityFor(db.GetDBMSName().str());

    // The row's identity, then the short columns in binding order; long columns come on demand.
    std::string columns = m_pIdentity != nullptr ? m_pIdentity->column : "";
    for (const CRecordField& field : m_fields)
        if (!field.IsLong()) columns += (columns.empty() ? "" : ", ") + field.Name();
    // On SQLite, short fields id and name of a table items give "SELECT rowid, id, name FROM
    // items". With neither an identity nor a short column, the constant 1 keeps the statement
    // valid.
    std::string sql = "SELECT " + (columns.empty() ? std::string("1") : columns) + " FROM " + m_strTable;
    if (!m_strFilter.IsEmpty()) sql += std::string(" WHERE ") + m_strFilter.str();

    // Must agree with the column list above: the field values start behind the identity, if there
    // is one.
    m_nFirstValue = m_pIdentity != nullptr ? 1 : 0;
    m_rows = Select(sql);
    // Set only after Select has succeeded. Move and the position tests need it, so it comes before
    // the first row is loaded.
    m_bOpen = true;
    m_mode = Mode::none;
    MoveFirst();
    return TRUE;
}

odbc::Snapshot CRecordset::Select(const std::string& sql)
{
    // Values are read into bound buffers (far cheaper per row than asking for each value); a
    // value too long for its buffer sends the whole read the slow way, which takes any length.
    std::vector<long> sizes;
    // The sizes follow the order of the SELECT list, identity first, because columns are bound by
    // position.
    if (m_pIdentity != nullptr) sizes.push_back(64);
    for (const CRecordField& field : m_fields)
        if (!field.IsLong()) sizes.push_back(field.BoundSize());
    CDatabase& db = Database();
    return db.Run([&] {
        odbc::Snapshot rows(sizes.size());
        bool whole = false;
        {
            // The inner block ends this statement's life before SelectWhole opens another on the
            // same connection.
            odbc::Statement statement(db.m_hdbc);
            statement.Prepare(sql);
            statement.Execute();
            std::vector<std::vector<char>> buffers;
            // Sized up front, because the addresses of its elements are bound. The outer buffers
            // vector may grow: moving an inner vector leaves its heap memory, and so the bound
            // address, in place.
            std::vector<SQLLEN> indicators(sizes.size());
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                buffers.emplace_back(static_cast<std::size_t>(sizes[i]));
                statement.BindColumn(static_cast<SQLUSMALLINT>(i + 1), buffers[i].data(), sizes[i], &indicators[i]);
            }
            // Both drivers hold the whole result by now and can say how many rows it has.
            const SQLLEN count = statement.RowCount();
            // Only a hint for reserving memory. A driver may report -1 for an unknown count, and a
            // huge count is not reserved in advance.
            if (count > 0 && count < 1000000) rows.Reserve(static_cast<std::size_t>(count));
            while (!whole && statement.Fetch()) {
                rows.AddRow();
                for (std::size_t i = 0; i < sizes.size() && !whole; ++i) {
                    const SQLLEN n = indicators[i];
                    // The indicator is the value's full length, and the terminator takes one byte:
                    // a buffer of 41 holds 40 bytes, so a length of 41 is too long. SQL_NO_TOTAL
                    // is negative and needs its own test; SQL_NULL_DATA, also negative, passes and
                    // is stored as NULL below.
                    whole = n == SQL_NO_TOTAL || n >= sizes[i];
                    if (!whole)
                        rows.Append(n == SQL_NULL_DATA ? std::nullopt
                                                       : std::optional(std::string_view(buffers[i].data(), static_cast<std::size_t>(n))));
                }
            }
        }
        // The rows gathered so far are dropped and the query is run again from the start.
        return whole ? SelectWhole(sql, sizes.size()) : rows;
    });
}

// Reads each value with GetText instead of bound buffers. It is called inside the function that
// Select passes to Run, so it does not call Run itself.
odbc::Snapshot CRecordset::SelectWhole(const std::string& sql, std::size_t nColumns)
{
    odbc::Statement statement(Database().m_hdbc);
    statement.Prepare(sql);
    statement.Execute();
    odbc::Snapshot rows(nColumns);
    while (statement.Fetch()) {
        rows.AddRow();
        for (std::size_t i = 0; i < nColumns; ++i) {
            const std::optional<std::string> value = statement.GetText(static_cast<SQLUSMALLINT>(i + 1));
            rows.Append(value ? std::optional<std::string_view>(*value) : std::nullopt);
        }
    }
    return rows;
}

std::string CRecordset::CurrentKey() const
{
    // Column 0 is the key only if the product has an identity, and the row must exist. Edit checks
    // both before an update, FetchLongBinary before a read.
    return std::string(m_rows.Get(static_cast<std::size_t>(m_nCurrent), 0).value_or(""));
}

void CRecordset::Close()
{
    m_bOpen = false;
    m_mode = Mode::none;
    m_rows = odbc::Snapshot();
    m_fields.clear();
    m_nCurrent = -1;
    m_pIdentity = nullptr;
    // Only the connection that the recordset made itself ends here; a caller's database is left as
    // it is.
    m_pOwnDatabase.reset();
}

void CRecordset::RequireOpen() const
{
    if (!m_bOpen) throw odbc::OwnException("HY010", "The recordset is not open.");
}

const odbc::RowIdentity& CRecordset::RequireIdentity() const
{
    if (m_pIdentity == nullptr)
        throw odbc::OwnException("HYC00", "The data source gives its rows no identity that a row could be changed or read by.");
    return *m_pIdentity;
}

// Positions run from -1, before the first row, to the row count, after the last. An empty or
// closed recordset is at both ends at once.
BOOL CRecordset::IsBOF() const { return !m_bOpen || m_rows.Empty() || m_nCurrent < 0 ? TRUE : FALSE; }

BOOL CRecordset::IsEOF() const
{
    return !m_bOpen || m_rows.Empty() || m_nCurrent >= static_cast<std::ptrdiff_t>(m_rows.Rows()) ? TRUE : FALSE;
}

bool CRecordset::HasCurrentRow() const { return !IsBOF() && !IsEOF(); }

void CRecordset::Move(LONG lRows)
{
    RequireOpen();
    const auto size = static_cast<std::ptrdiff_t>(m_rows.Rows());
    // moveFirst is a marker value, so it is tested before lRows is taken as a distance.
    if (lRows == moveFirst) {
        m_nCurrent = 0;
    } else if (lRows != 0) {
        // Stepping onto an end is allowed, stepping on from there is not. With 3 rows, Move(1)
        // from index 2 reaches 3, the end; another Move(1) throws. In an empty recordset any
        // distance but 0 throws.
        if ((lRows > 0 && IsEOF()) || (lRows < 0 && IsBOF()))
            throw odbc::OwnException("HY109", "There is no row beyond the end of the recordset.");
        // With 5 rows and index 3, Move(10) is cut from 13 to 5, and Move(-10) from -7 to -1.
        m_nCurrent = std::clamp<std::ptrdiff_t>(m_nCurrent + lRows, -1, size);
    }
    // Moving abandons a pending AddNew or Edit. Move(0) stays on the row but reloads it, so
    // assigned values are lost.
    m_mode = Mode::none;
    LoadCurrentRow();
}

void CRecordset::LoadCurrentRow()
{
    for (CRecordField& field : m_fields)
        if (field.IsLong()) field.Unfetch();
    // Off the rows, the short members keep their last values; the long ones have already been
    // emptied.
    if (!HasCurrentRow()) return;
    const auto row = static_cast<std::size_t>(m_nCurrent);
    // Counts short fields only, in the order in which Open selected them; a long field has no
    // snapshot column.
    std::size_t column = m_nFirstValue;
    for (CRecordField& field : m_fields)
        if (!field.IsLong()) field.Load(m_rows.Get(row, column++));
}

void CRecordset::AddNew()
{
    RequireOpen();
    // The position does not change, so the row that was current can be loaded again after the
    // insert.
    for (CRecordField& field : m_fields) field.BeginAdd();
    m_mode = Mode::addNew;
}

void CRecordset::Edit()
{
    RequireOpen();
    if (!HasCurrentRow()) throw odbc::OwnException("HY109", "There is no current row to edit.");
    // Checked here because Update uses m_pIdentity in edit mode without testing it.
    RequireIdentity();
    for (CRecordField& field : m_fields) field.BeginEdit();
    m_mode = Mode::edit;
}

BOOL CRecordset::Update()
{
    RequireOpen();
    if (m_mode == Mode::none) throw odbc::OwnException("HY010", "Update without AddNew or Edit.");
    // These pointers stay valid because m_fields is not resized during the update.
    std::vector<CRecordField*> written;
    for (CRecordField& field : m_fields)
        if (field.IsToBeWritten()) written.push_back(&field);
    // Nothing was assigned or marked: no statement runs, the mode ends, and FALSE tells the caller
    // so.
    if (written.empty()) {
        m_mode = Mode::none;
        return FALSE;
    }

    std::string sql;
    const bool adding = m_mode == Mode::addNew;
    if (adding) {
        std::string columns, marks;
        for (const CRecordField* field : written) {
            columns += (columns.empty() ? "" : ", ") + field->Name();
            marks += marks.empty() ? "?" : ", ?";
        }
        sql = "INSERT INTO " + m_strTable + " (" + columns + ") VALUES (" + marks + ")";
    } else {
        sql = "UPDATE " + m_strTable + " SET ";
        for (std::size_t i = 0; i < written.size(); ++i) sql += (i == 0 ? "" : ", ") + written[i]->Name() + " = ?";
        // On PostgreSQL a changed name gives "UPDATE items SET name = ? WHERE ctid = CAST(? AS
        // tid) RETURNING ctid".
        sql += std::string(" WHERE ") + m_pIdentity->match + m_pIdentity->returning;
    }

    std::string key = adding ? std::string() : CurrentKey();
    // Stays equal to the old key unless the database reports a new one.
    std::string newKey = key;
    CDatabase& db = Database();
    // The snapshot and m_mode change only after RunWrite returns, so a failure that throws leaves
    // the edit pending and the assigned members as they are.
    db.RunWrite([&] {
        odbc::Statement statement(db.m_hdbc);
        statement.Prepare(sql);
        // ODBC numbers parameters from 1. The fields take them in the order of the question marks,
        // and the key of an UPDATE comes last.
        SQLUSMALLINT n = 1;
        for (CRecordField* field : written) field->Bind(statement, n++);
        SQLLEN keyLength = static_cast<SQLLEN>(key.size());
        if (!adding) statement.BindParameter(n, SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(key.size(), 1), key.data(), keyLength, &keyLength);
        // The token is the field address that Bind gave for a long binary value; its bytes are
        // sent now.
        statement.Execute([&](SQLPOINTER token) { static_cast<const CRecordField*>(token)->PutData(statement); });
        if (adding) return;
        // The row was found by its identity, or it is gone (or another user changed it first).
        bool found;
        // With RETURNING, a result row proves that the row was found and carries its new place;
        // otherwise the count of changed rows must be exactly 1.
        if (*m_pIdentity->returning != '\0') {
            found = statement.Fetch();
            if (found) newKey = statement.GetText(1).value_or("");
        } else {
            found = statement.RowCount() == 1;
        }
        if (!found) throw odbc::OwnException("HY000", "The row was not updated: it was deleted or changed since the recordset read it.");
    });

    // The snapshot's row now holds what was written, under the row's identity as it is now.
    const auto row = static_cast<std::size_t>(m_nCurrent);
    std::size_t column = m_nFirstValue;
    for (CRecordField& field : m_fields) {
        const bool isWritten = std::find(written.begin(), written.end(), &field) != written.end();
        // Comes before Value is read, because it settles whether the field is null now.
        if (isWritten) field.Written();
        // An added row has no place in the snapshot, and a long field has no column there, so
        // neither may advance the counter.
        if (adding || field.IsLong()) continue;
        if (isWritten) {
            const std::optional<std::string> value = field.Value();
            m_rows.Set(row, column, value ? std::optional<std::string_view>(*value) : std::nullopt);
        }
        // Unwritten short fields are counted too, or later values would land in the wrong column.
        ++column;
    }
    // After an edit the new key then replaces column 0; without it, the next edit or long read on
    // PostgreSQL would look for the row at its old place.
    m_mode = Mode::none;
    if (adding) LoadCurrentRow();  // the new row is not in the snapshot; the current row is current again
    else m_rows.Set(row, 0, newKey);
    return TRUE;
}

CRecordField& CRecordset::FieldOf(const void* pv)
{
    // The caller passes the address of the member itself; a copy of its value matches no field.
    for (CRecordField& field : m_fields)
        if (field.Holds(pv)) return field;
    throw odbc::OwnException("HY000", "The member is no field of the recordset.");
}

void CRecordset::SetFieldDirty(void* pv, BOOL bDirty)
{
    RequireOpen();
    // A null pointer stands for all fields.
    if (pv == nullptr) {
        for (CRecordField& field : m_fields) field.SetDirty(bDirty != FALSE);
    } else {
        FieldOf(pv).SetDirty(bDirty != FALSE);
    }
}

void CRecordset::SetFieldNull(void* pv, BOOL bNull)
{
    RequireOpen();
    // As in SetFieldDirty, null means all fields. Setting null also empties the member and marks
    // the field for the write.
    if (pv == nullptr) {
        for (CRecordField& field : m_fields) field.SetNull(bNull != FALSE);
    } else {
        FieldOf(pv).SetNull(bNull != FALSE);
    }
}

BOOL CRecordset::IsFieldNull(void* pv)
{
    RequireOpen();
    // Reports the stored flag, which an assignment alone does not change: a null field that was
    // just assigned stays null here until Update has written it.
    return FieldOf(pv).IsNull() ? TRUE : FALSE;
}

BOOL CRecordset::FetchLongBinary(CLongBinary& value)
{
    RequireOpen();
    CRecordField& field = FieldOf(&value);
    if (!field.IsLong()) throw odbc::OwnException("HY000", "The member is no long binary field of the recordset.");
    // A value of the program's own (a new row's, or one assigned for the write) stays.
    if (m_mode == Mode::addNew || field.IsFetched() || field.IsToBeWritten()) return value.m_hData != nullptr ? TRUE : FALSE;
    // At either end there is no row to read from, which counts as no value rather than an error.
    if (!HasCurrentRow()) return FALSE;

    const odbc::RowIdentity& identity = RequireIdentity();
    const std::string sql = "SELECT " + field.Name() + " FROM " + m_strTable + " WHERE " + identity.match;
    // Kept outside the function passed to Run, as its buffer is bound to the statement.
    std::string key = CurrentKey();
    CDatabase& db = Database();
    const bool found = db.Run([&] {
        odbc::Statement statement(db.m_hdbc);
        statement.Prepare(sql);
        SQLLEN keyLength = static_cast<SQLLEN>(key.size());
        statement.BindParameter(1, SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(key.size(), 1), key.data(), keyLength, &keyLength);
        statement.Execute();
        // No row means that the key no longer matches, which raises the error below; a row with a
        // NULL value is a normal result and returns FALSE.
        if (!statement.Fetch()) return false;
        field.Fetch(statement, 1);
        return true;
    });
    if (!found) throw odbc::OwnException("HY000", "The current row was deleted or changed since the recordset read it.");
    return field.IsNull() ? FALSE : TRUE;
}
