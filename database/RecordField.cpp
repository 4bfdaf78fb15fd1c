/*
 * Ties one column to a member variable that the program assigns directly, without telling the
 * field. Load or Fetch fills the member; BeginAdd or BeginEdit remembers its text form, and
 * IsToBeWritten later compares the two to detect an assignment. For a write, Bind, PutData (long
 * binary only) and Written follow in that order. The field holds a bare pointer to the member, so
 * the member must outlive it.
 */
#include "database/RecordField.h"

#include "database/Statement.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Joins several lambdas into one visitor, so that std::visit picks the branch by the member's
// pointer type.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The whole text must be a decimal number: "40000" parses but exceeds 32767 and raises 22003,
// while "12a" or an empty text raises 22018.
short ParseShort(const std::string& name, std::string_view text)
{
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc::result_out_of_range || (ec == std::errc{} && end == text.data() + text.size() &&
                                                 (n < std::numeric_limits<short>::min() || n > std::numeric_limits<short>::max())))
        throw odbc::OwnException("22003", ("Numeric value out of range: column " + name + " holds " + std::string(text) + ".").c_str());
    if (ec != std::errc{} || end != text.data() + text.size())
        throw odbc::OwnException(
            "22018", ("Invalid character value: column " + name + " holds \"" + std::string(text) + "\", not a whole number.").c_str());
    return static_cast<short>(n);
}

}  // namespace

CRecordField::CRecordField(const char* szName, Member member, int nMaxLength, int nColumnType)
    : m_strName(szName != nullptr ? szName : ""), m_member(member), m_nMaxLength(nMaxLength), m_nColumnType(nColumnType)
{
}

// Compares addresses, not values: a field is identified by the member it is tied to.
bool CRecordField::Holds(const void* pv) const
{
    return std::visit([&](auto* p) { return static_cast<const void*>(p) == pv; }, m_member);
}

long CRecordField::BoundSize() const
{
    // An integer of the field's range is at most 6 characters; a text of n characters at most
    // 4n bytes of UTF-8. Anything longer does not fit the field, and is read whole another way.
    if (std::holds_alternative<short*>(m_member)) return 32;
    // A maximum of 10 gives 4 * 10 + 1 = 41 bytes, the last for the terminator.
    return 4L * std::max(m_nMaxLength, 1) + 1;
}

void CRecordField::Load(std::optional<std::string_view> value)
{
    std::visit(Overloaded{
                   [&](short* p) { *p = value ? ParseShort(m_strName, *value) : short{0}; },
                   // Into the string's own buffer, which keeps its room from row to row.
                   [&](CString* p) {
                       const std::string_view text = value.value_or(std::string_view());
                       char* buffer = p->GetBufferSetLength(static_cast<int>(text.size()));
                       if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
                   },
                   [&](CLongBinary*) {},
               },
               m_member);
    // NULL loads as 0 or as empty text, so this flag alone tells it from a stored 0 or empty text.
    m_bNull = !value.has_value();
    m_bDirty = false;
}

std::optional<std::string> CRecordField::Value() const
{
    // A null field counts as having a value once its member differs from the remembered one: a
    // null integer loaded as 0 and set to 5 yields "5", but left at 0 it stays null.
    if (m_bNull && !ValueChanged()) return std::nullopt;
    return std::visit(Overloaded{
                          [](short* p) -> std::optional<std::string> { return std::to_string(*p); },
                          [](CString* p) -> std::optional<std::string> { return p->str(); },
                          [](CLongBinary*) -> std::optional<std::string> { return std::nullopt; },
                      },
                      m_member);
}

void CRecordField::Fetch(odbc::Statement& statement, SQLUSMALLINT column)
{
    if (CLongBinary* const* p = std::get_if<CLongBinary*>(&m_member)) {
        m_bNull = !statement.GetLongBinary(column, **p);
        // Set for a NULL value too, so that the same row's value is not asked for again.
        m_bFetched = true;
        m_bDirty = false;
    }
}

void CRecordField::Clear()
{
    std::visit(Overloaded{
                   [](short* p) { *p = 0; },
                   [](CString* p) { p->Empty(); },
                   [](CLongBinary* p) {
                       if (p->m_hData != nullptr) GlobalFree(p->m_hData);
                       // The pointer is reset after the free, or the CLongBinary destructor would
                       // free the block a second time.
                       p->m_hData = nullptr;
                       p->m_dwDataLength = 0;
                   },
               },
               m_member);
}

void CRecordField::BeginAdd()
{
    Clear();
    // Replaces the 0 that Clear stored, and must precede Remember: with 32484 as the remembered
    // value, an assigned 0 shows as a change.
    if (short* const* p = std::get_if<short*>(&m_member)) **p = kNullShort;
    m_bNull = true;
    m_bDirty = false;
    m_bFetched = false;
    Remember();
}

void CRecordField::BeginEdit()
{
    // The null flag stays as loaded, since Value still needs it for a field that is not assigned.
    m_bDirty = false;
    Remember();
}

void CRecordField::Remember()
{
    m_before = std::visit(Overloaded{
                              [](short* p) -> std::optional<std::string> { return std::to_string(*p); },
                              [](CString* p) -> std::optional<std::string> { return p->str(); },
                              [](CLongBinary*) -> std::optional<std::string> { return std::nullopt; },
                          },
                          m_member);
}

bool CRecordField::ValueChanged() const
{
    // A long binary is never compared; its change shows only through the dirty mark.
    return std::visit(Overloaded{
                          [&](short* p) { return m_before != std::to_string(*p); },
                          [&](CString* p) { return m_before != p->str(); },
                          [](CLongBinary*) { return false; },
                      },
                      m_member);
}

bool CRecordField::IsToBeWritten() const
{
    if (CLongBinary* const* p = std::get_if<CLongBinary*>(&m_member)) return m_bDirty && !m_bNull && (*p)->m_hData != nullptr;
    return m_bDirty || ValueChanged();
}

// ODBC reads the bound buffers at execution, not here. Value and indicator are therefore kept in
// the field itself, which must not be moved or bound again until the statement has run.
void CRecordField::Bind(odbc::Statement& statement, SQLUSMALLINT n)
{
    const std::optional<std::string> value = Value();
    m_nIndicator = value ? 0 : SQL_NULL_DATA;
    std::visit(Overloaded{
                   [&](short* p) {
                       m_nParam = *p;
                       statement.BindParameter(n, SQL_C_SSHORT, SQL_SMALLINT, 0, &m_nParam, 0, &m_nIndicator);
                   },
                   [&](CString* p) {
                       m_param = p->str();
                       // The exact byte count replaces the 0; a null text keeps SQL_NULL_DATA.
                       if (value) m_nIndicator = static_cast<SQLLEN>(m_param.size());
                       // The column size is the field's maximum in characters; a UTF-8 text may
                       // need more bytes, and the database, not the binding, judges its length.
                       const SQLULEN size = std::max<SQLULEN>(static_cast<SQLULEN>(std::max(m_nMaxLength, 1)), m_param.size());
                       statement.BindParameter(n, SQL_C_CHAR, static_cast<SQLSMALLINT>(m_nColumnType), size, m_param.data(),
                                               static_cast<SQLLEN>(m_param.size()), &m_nIndicator);
                   },
                   [&](CLongBinary* p) {
                       // PutData passes this count on with the block, so a count larger than the
                       // block must be stopped before the statement runs.
                       if (p->m_dwDataLength > GlobalSize(p->m_hData))
                           throw odbc::OwnException("HY090", ("The count of column " + m_strName + " exceeds its memory block.").c_str());
                       // Sent at execution with its exact length, which the SQLite driver insists on.
                       m_nIndicator = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(p->m_dwDataLength));
                       // The field's own address is bound in place of a buffer. ODBC hands it back
                       // during execution as the token by which the recordset calls PutData on
                       // this field.
                       statement.BindParameter(n, SQL_C_BINARY, SQL_LONGVARBINARY, std::max<SQLULEN>(p->m_dwDataLength, 1), this, 0,
                                               &m_nIndicator);
                   },
               },
               m_member);
}

void CRecordField::PutData(odbc::Statement& statement) const
{
    if (CLongBinary* const* p = std::get_if<CLongBinary*>(&m_member)) statement.PutBlock((*p)->m_hData, (*p)->m_dwDataLength);
}

void CRecordField::Written()
{
    // A long value just written counts as fetched, so it is not read back. For the others the null
    // flag is settled before Remember, because ValueChanged still needs the old value.
    if (IsLong()) m_bFetched = true;
    else if (m_bDirty || ValueChanged()) m_bNull = !Value().has_value();
    m_bDirty = false;
    Remember();
}

void CRecordField::SetDirty(bool bDirty)
{
    m_bDirty = bDirty;
    // A field marked unchanged keeps its value out of the write even when it was assigned.
    if (!bDirty) Remember();
}

void CRecordField::SetNull(bool bNull)
{
    // Clearing and then remembering makes the empty value the unchanged one, so Value yields
    // nullopt; the dirty mark is what brings the NULL into the write. A different value assigned
    // afterwards overrides the null.
    if (bNull) {
        Clear();
        Remember();
        m_bDirty = true;
    }
    m_bNull = bNull;
}

// Frees the previous row's bytes, so that the next request reads the value of the row then
// current.
void CRecordField::Unfetch()
{
    if (!IsLong()) return;
    Clear();
    m_bNull = true;
    m_bFetched = false;
    m_bDirty = false;
}
