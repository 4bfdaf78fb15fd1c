/*
 * Keeps all values in one text buffer and finds each through a cell of offset and length, with the
 * cells laid out row after row.
 */
#include "database/Snapshot.h"

namespace odbc {

Snapshot::Cell Snapshot::Store(std::optional<std::string_view> value)
{
    if (!value) return {0, -1};
    const Cell cell{m_text.size(), static_cast<std::int64_t>(value->size())};
    m_text.append(*value);
    return cell;
}

void Snapshot::Reserve(std::size_t nRows)
{
    m_cells.reserve(nRows * m_nColumns);
    m_text.reserve(nRows * m_nColumns * 16);
}

std::optional<std::string_view> Snapshot::Get(std::size_t row, std::size_t column) const
{
    // Every row must have appended one value per column: with 3 columns, row 2, column 1 is cell
    // 7.
    const Cell& cell = m_cells[row * m_nColumns + column];
    if (cell.length < 0) return std::nullopt;
    // The view points into m_text, so a later Append or Set can invalidate it.
    return std::string_view(m_text).substr(cell.offset, static_cast<std::size_t>(cell.length));
}

void Snapshot::Set(std::size_t row, std::size_t column, std::optional<std::string_view> value)
{
    // The old text stays in the buffer; a snapshot lives for one short operation.
    m_cells[row * m_nColumns + column] = Store(value);
}

}  // namespace odbc
