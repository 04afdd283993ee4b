/*
 * Holds the rows behind a list control in a deque and shows the views only the first `announced_`
 * of them. Append stores a row at once and posts a single queued AnnounceAppended, which tells the
 * views about the whole batch with one row insertion. Every change of another kind calls
 * AnnounceAppended first, so any row it signals about is one the views already know. The check
 * state is offered only in column 0 and only while check boxes are shown.
 */
#include "app/list_model.h"

#include <utility>
#include <vector>

namespace corvina {

int ListModel::rowCount(const QModelIndex& parent) const {
    // Views see the announced rows only: after 5 appends with 3 announced, rowCount is 3 while
    // Size() is 5.
    return parent.isValid() ? 0 : announced_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // A row the views have not been told of yet gets no data.
    if (!index.isValid() || index.row() >= announced_) return QVariant();
    if (role == Qt::CheckStateRole) {
        if (!checkBoxes_ || index.column() != 0) return QVariant();
        return rows_[index.row()].checked ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        // The hover callback takes a 0-based row; when it gives a text, that text serves as both
        // the tooltip and the accessible description.
        const QString hover = rowToolTip_ ? rowToolTip_(index.row()) : QString();
        if (!hover.isEmpty()) return hover;
        if (role == Qt::AccessibleDescriptionRole) return QVariant();  // the name says it all
    } else if (role != Qt::DisplayRole) {
        return QVariant();
    }
    // A tooltip request with no hover text also ends here, so it shows the cell's own text (the
    // row text or a sub-item).
    if (index.column() == 0) return rows_[index.row()].text;
    return SubItem(index.row(), index.column());
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only a check-state change in column 0 of a known row is accepted, and only while check boxes
    // are shown; anything else reports that nothing was set.
    if (role != Qt::CheckStateRole || !checkBoxes_ || !index.isValid() || index.column() != 0 ||
        index.row() >= announced_) {
        return false;
    }
    // A partially checked value counts as unchecked.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (checkBoxes_ && index.isValid() && index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ListModel::SetCheckBoxes(bool shown) {
    // A reset is needed because the flags and check states of every row change together.
    if (shown == checkBoxes_) return;
    beginResetModel();
    checkBoxes_ = shown;
    endResetModel();
}

void ListModel::SetChecked(int index, bool checked) {
    rows_[index].checked = checked;
    // A row not yet announced sends no signal; the row insertion will show its state.
    if (checkBoxes_ && index < announced_) {
        const QModelIndex changed = this->index(index, 0);
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
    }
}

void ListModel::SetCheckedWhere(const std::function<bool(int index)>& which, bool checked) {
    // Announcing first makes Size() equal to what the views know, so the emitted range lies within
    // their rows.
    AnnounceAppended();
    // Every row is asked first: a question that fails changes nothing.
    std::vector<int> picked;
    for (int index = 0; index < Size(); ++index) {
        // Rows already in the wanted state are skipped without asking `which`, so it is asked only
        // about rows that would change.
        if (rows_[index].checked != checked && which(index)) picked.push_back(index);
    }
    if (picked.empty()) return;
    for (const int index : picked) rows_[index].checked = checked;
    if (checkBoxes_) {
        // One signal spans from the first to the last picked row, including the rows between them:
        // picking rows 2 and 900 signals rows 2 to 900.
        emit dataChanged(this->index(picked.front(), 0), this->index(picked.back(), 0),
                         {Qt::CheckStateRole});
    }
}

void ListModel::SetRowToolTips(std::function<QString(int index)> toolTip) {
    rowToolTip_ = std::move(toolTip);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size()) {
        return headers_.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ListModel::AddColumn(const QString& header) {
    const int column = static_cast<int>(headers_.size());
    // A new column always goes after the existing ones.
    beginInsertColumns(QModelIndex(), column, column);
    headers_.append(header);
    endInsertColumns();
}

void ListModel::Append(QString text, bool checked, QByteArray path) {
    rows_.push_back(Row{std::move(text), {}, checked, std::move(path)});
    // Only the first append since the last announcement posts a call: 1,000 appends before the
    // event loop runs give one posted call and one insertion of 1,000 rows.
    if (!announcePosted_) {
        announcePosted_ = true;
        QMetaObject::invokeMethod(this, &ListModel::AnnounceAppended, Qt::QueuedConnection);
    }
}

void ListModel::AnnounceAppended() {
    // Clearing the flag first lets the next append post again; a posted call that finds every row
    // already announced returns without signalling.
    announcePosted_ = false;
    const int size = static_cast<int>(rows_.size());
    if (announced_ >= size) return;
    // The new rows run from the first unannounced one to the last: with 3 announced and 5 stored,
    // rows 3 to 4.
    beginInsertRows(QModelIndex(), announced_, size - 1);
    announced_ = size;
    endInsertRows();
}

void ListModel::SetText(int index, const QString& text) {
    AnnounceAppended();
    rows_[index].text = text;
    // The new text stands for itself, so any path bytes kept for the old text are dropped.
    rows_[index].path.clear();
    const QModelIndex changed = this->index(index, 0);
    emit dataChanged(changed, changed);
}

void ListModel::SwapTexts(int first, int second) {
    AnnounceAppended();
    // Only text and path bytes move; checked states and sub-items stay with their positions.
    std::swap(rows_[first].text, rows_[second].text);
    std::swap(rows_[first].path, rows_[second].path);
    for (const int row : {first, second}) {
        const QModelIndex changed = this->index(row, 0);
        emit dataChanged(changed, changed);
    }
}

QString ListModel::SubItem(int index, int subItem) const {
    const QStringList& subItems = rows_[index].subItems;
    // Sub-item 1 is the first entry of the list (column 2); 0, a negative number or a number past
    // the end gives an empty text.
    return subItem >= 1 && subItem <= subItems.size() ? subItems.at(subItem - 1) : QString();
}

void ListModel::Remove(int index) {
    AnnounceAppended();  // every row is known to the views before one goes
    beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    // Every row was announced just before, so the count simply follows the new size.
    announced_ = static_cast<int>(rows_.size());
    endRemoveRows();
}

void ListModel::RemoveAll() {
    beginResetModel();
    rows_.clear();
    // A queued announcement still pending then finds nothing beyond announced_ and returns.
    announced_ = 0;
    endResetModel();
}

}  // namespace corvina
