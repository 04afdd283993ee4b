// A list held in memory: header texts, rows of cells, a checked state per row.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "common/list_rows.h"

namespace corvina {

struct TableRow {
    std::vector<std::string> cells;  // cells[0] is the row text, cells[j] sub-item j
    bool checked = true;
};

class TableRows : public ListRows {
  public:
    std::vector<std::string> headers;
    std::vector<TableRow> rows;

    int ColumnCount() const override { return static_cast<int>(headers.size()); }
    std::string HeaderText(int column) const override {
        if (column < 1 || column > ColumnCount()) throw std::out_of_range("Index out of bounds");
        return headers[column - 1];
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    std::string RowText(int row) const override { return Cell(row, 0); }
    std::string SubItemText(int row, int subItem) const override { return Cell(row, subItem); }
    bool RowChecked(int row) const override { return Row(row).checked; }

  private:
    const TableRow& Row(int row) const {
        if (row < 1 || row > RowCount()) throw std::out_of_range("Index out of bounds");
        return rows[row - 1];
    }
    std::string Cell(int row, int index) const {
        const TableRow& r = Row(row);
        return index >= 0 && index < static_cast<int>(r.cells.size()) ? r.cells[index]
                                                                      : std::string();
    }
};

// The result list as the command line builds it: one column "Results", one
// checked row per address.
inline TableRows ResultRows(const std::vector<std::string>& addresses) {
    TableRows list;
    list.headers = {"Results"};
    list.rows.reserve(addresses.size());
    for (const std::string& address : addresses) list.rows.push_back({{address}, true});
    return list;
}

}  // namespace corvina
