// The rows a recordset selected, as a static copy: per row a fixed number of values as text
// (NULL kept apart from empty), all in one growing buffer, so that listing many rows costs few
// allocations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace odbc {

class Snapshot {
public:
    explicit Snapshot(std::size_t nColumns = 0) : m_nColumns(nColumns) {}

    std::size_t Columns() const { return m_nColumns; }
    std::size_t Rows() const { return m_nRows; }
    bool Empty() const { return Rows() == 0; }

    // Room for about this many rows, when the driver can tell beforehand.
    void Reserve(std::size_t nRows);
    // Starts a row; its values follow with Append, one per column.
    void AddRow() { ++m_nRows; }
    void Append(std::optional<std::string_view> value) { m_cells.push_back(Store(value)); }

    std::optional<std::string_view> Get(std::size_t row, std::size_t column) const;
    // Replaces a value (after the row was written).
    void Set(std::size_t row, std::size_t column, std::optional<std::string_view> value);

private:
    struct Cell {
        std::size_t offset;
        std::int64_t length;  // -1 for NULL
    };
    Cell Store(std::optional<std::string_view> value);

    std::size_t m_nColumns;
    std::size_t m_nRows = 0;
    std::string m_text;
    std::vector<Cell> m_cells;
};

}  // namespace odbc
