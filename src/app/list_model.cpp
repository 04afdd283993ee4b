#include "app/list_model.h"

namespace corvina {

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : announced_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return QVariant();
    if (!index.isValid() || index.row() >= announced_) return QVariant();
    if (index.column() == 0) return rows_[index.row()].text;
    return SubItem(index.row(), index.column());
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
    beginInsertColumns(QModelIndex(), column, column);
    headers_.append(header);
    endInsertColumns();
}

void ListModel::Append(const QString& text) {
    rows_.push_back(Row{text, {}, false});
    if (!announcePosted_) {
        announcePosted_ = true;
        QMetaObject::invokeMethod(this, &ListModel::AnnounceAppended, Qt::QueuedConnection);
    }
}

void ListModel::AnnounceAppended() {
    announcePosted_ = false;
    const int size = static_cast<int>(rows_.size());
    if (announced_ >= size) return;
    beginInsertRows(QModelIndex(), announced_, size - 1);
    announced_ = size;
    endInsertRows();
}

void ListModel::SetText(int index, const QString& text) {
    AnnounceAppended();
    rows_[index].text = text;
    const QModelIndex changed = this->index(index, 0);
    emit dataChanged(changed, changed);
}

QString ListModel::SubItem(int index, int subItem) const {
    const QStringList& subItems = rows_[index].subItems;
    return subItem >= 1 && subItem <= subItems.size() ? subItems.at(subItem - 1) : QString();
}

void ListModel::Remove(int index) {
    AnnounceAppended();
    beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
}

void ListModel::RemoveAll() {
    beginResetModel();
    rows_.clear();
    announced_ = 0;
    endResetModel();
}

}  // namespace corvina
