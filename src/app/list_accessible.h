// What screen readers see of a list control: a table of header cells and
// cells. Qt's own table cell answers its toggle action by selecting the row;
// a cell here that has a check box ticks or unticks it instead, as Space and
// a click on the box do.
#pragma once

class QModelIndex;
class QTableView;

namespace corvina {

// Lets every ListControl be seen through these interfaces. Called by the list
// control; installing more than once does nothing.
void InstallListAccessibility();

// The number of a cell among the children of its view's accessible table:
// the children are a corner, the column headers, then each row led by its
// row header, which is the order Qt's table views number them in their events.
int AccessibleChildIndex(const QTableView& view, const QModelIndex& cell);

}  // namespace corvina
