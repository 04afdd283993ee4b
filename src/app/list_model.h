// The rows behind a ListControl: header texts and rows of text, sub-items, a
// checked state and, for a file whose name the text cannot hold, its path bytes.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>
#include <deque>
#include <functional>

namespace corvina {

// Positions here are 0-based; ListControl turns its 1-based rows into them.
// Appended rows are announced to the views in batches: Size() counts every row
// at once, while rowCount() (what views see) catches up when the event loop
// next runs, or at the next change of another kind. A long run that appends
// one row per yield thus costs one view update per batch, not per row.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void AddColumn(const QString& header);
    const QStringList& headers() const { return headers_; }

    // Shows each row's checked state as a check box in the first column, which
    // the user can tick and untick (mouse or space bar).
    void SetCheckBoxes(bool shown);
    bool checkBoxes() const { return checkBoxes_; }

    int Size() const { return static_cast<int>(rows_.size()); }
    // A run appends a row for every new address: the text is moved in, not shared.
    void Append(QString text, bool checked = false, QByteArray path = {});
    // Announces the rows appended since the last announcement.
    void AnnounceAppended();
    const QString& Text(int index) const { return rows_[index].text; }
    // A new text is a path of its own: the bytes kept beside the old one go.
    void SetText(int index, const QString& text);
    // The path bytes kept with the row; empty when its text says it all.
    const QByteArray& Path(int index) const { return rows_[index].path; }
    // Exchanges the texts and path bytes of two rows; checked states stay.
    void SwapTexts(int first, int second);
    QString SubItem(int index, int subItem) const;
    bool Checked(int index) const { return rows_[index].checked; }
    void SetChecked(int index, bool checked);
    // Sets the checked state of every row `which` picks, with one change
    // notification for them all.
    void SetCheckedWhere(const std::function<bool(int index)>& which, bool checked);
    // A row's hover text (and, when it says more than the row, its accessible
    // description); where this gives an empty text, or is not set, the hover
    // text is the row's own text.
    void SetRowToolTips(std::function<QString(int index)> toolTip);
    void Remove(int index);
    void RemoveAll();

  private:
    struct Row {
        QString text;
        QStringList subItems;  // columns 2 and beyond
        bool checked = false;
        QByteArray path;  // the bytes of a file path the text cannot give back, or empty
    };
    QStringList headers_;
    // A run appends a row for each of up to hundreds of thousands of addresses:
    // a deque grows without moving the rows already there.
    std::deque<Row> rows_;
    int announced_ = 0;  // rows the views know of; the rest wait for AnnounceAppended
    bool announcePosted_ = false;
    bool checkBoxes_ = false;
    std::function<QString(int index)> rowToolTip_;
};

}  // namespace corvina
