// The general list interface: what the writers and the clipboard copy read from a list.
#pragma once

#include <string>

namespace corvina {

// A list in report view, read-only: columns with header texts, rows with a text,
// sub-items and a checked state. Positions are 1-based; texts are UTF-8.
class ListRows {
  public:
    virtual ~ListRows() = default;
    virtual int ColumnCount() const = 0;
    virtual std::string HeaderText(int column) const = 0;
    virtual int RowCount() const = 0;
    virtual std::string RowText(int row) const = 0;
    // Sub-item j of row i (j >= 1 is the second column); empty when absent.
    virtual std::string SubItemText(int row, int subItem) const = 0;
    virtual bool RowChecked(int row) const = 0;
};

}  // namespace corvina
