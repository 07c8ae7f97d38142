#pragma once
// A two-dimensional table of 32-bit signed integers addressed (column, row),
// both counted from 1. The column count is fixed when the table is made;
// the table grows (or shrinks) by rows only. Out-of-range access raises
// RuntimeError 9, as an array index out of bounds would.
#include "common/runtime_error.h"

#include <cstdint>
#include <vector>

class IntTable {
public:
    explicit IntTable(int columns = 0) : m_columns(columns < 0 ? 0 : columns) {}

    int columns() const { return m_columns; }
    int rows() const { return m_columns == 0 ? m_rows : int(m_cells.size() / m_columns); }
    bool empty() const { return rows() == 0; }

    // Sets the number of rows; new rows are zero, rows beyond the count are dropped.
    void setRows(int rows) {
        if (rows < 0)
            throw RuntimeError::indiceHorsPlage();
        m_cells.resize(size_t(rows) * size_t(m_columns), 0);
        m_rows = rows;
    }
    // Appends one zeroed row and returns its number.
    int addRow() {
        setRows(rows() + 1);
        return rows();
    }
    // Capacity hint for a table about to receive that many rows.
    void reserveRows(int rows) {
        if (rows > 0)
            m_cells.reserve(size_t(rows) * size_t(m_columns));
    }
    // Makes the table empty with a new column count.
    void reset(int columns) {
        m_columns = columns < 0 ? 0 : columns;
        m_cells.clear();
        m_rows = 0;
    }

    int32_t value(int column, int row) const { return m_cells[index(column, row)]; }
    void setValue(int column, int row, int32_t v) { m_cells[index(column, row)] = v; }

    friend bool operator==(const IntTable&, const IntTable&) = default;

private:
    size_t index(int column, int row) const {
        if (column < 1 || column > m_columns || row < 1 || row > rows())
            throw RuntimeError::indiceHorsPlage();
        return size_t(row - 1) * size_t(m_columns) + size_t(column - 1);
    }

    int m_columns = 0;
    int m_rows = 0; // kept for tables without columns
    std::vector<int32_t> m_cells;
};

// The GPS point table: latitude, longitude, altitude, distance (4 columns), or
// 9 columns for a 500/700 track (columns 7 to 9 hold the watch's point values).
using GpsTable = IntTable;
// The waypoint table: latitude, longitude, value, 0, number (5 columns).
using WaypointTable = IntTable;
