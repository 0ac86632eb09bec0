#pragma once

#include "towers/TowerList.h"

#include <QAbstractListModel>
#include <QListView>

namespace tessarin {

// The items of the main window's tower list as a model: the sorted items
// themselves, handed over in one piece; the display text is made only for
// the rows a view asks for. Qt::UserRole holds an item's slot number.
class TowerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void SetItems(TowerListItems items);
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TowerListItems items_;
};

// The main window's tower list: one column of items, one selected at a time,
// over a TowerListModel of its own. Rows are addressed as in a list box.
class TowerListView : public QListView {
    Q_OBJECT
public:
    explicit TowerListView(QWidget* parent = nullptr);

    TowerListModel& Items() { return model_; }

    int count() const { return model_.rowCount(); }
    // The current row, -1 when there is none.
    int currentRow() const;
    // Makes the row current and the only one selected.
    void setCurrentRow(int row);
    QString itemText(int row) const;
    // The slot number the row's item carries, -1 for no such row.
    int itemSlot(int row) const;
    bool isRowSelected(int row) const;
    int selectedCount() const;
    // The first selected row, -1 when none is selected.
    int selectedRow() const;
    QRect rowRect(int row) const;

private:
    TowerListModel model_;
};

} // namespace tessarin
