#include "app/TowerListView.h"

#include <QItemSelectionModel>

namespace tessarin {

void TowerListModel::SetItems(TowerListItems items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void TowerListModel::Clear() {
    SetItems({});
}

int TowerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant TowerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const std::string_view text = items_.Text(row);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::UserRole:
        return items_.Slot(row);
    default:
        return {};
    }
}

TowerListView::TowerListView(QWidget* parent) : QListView(parent), model_(this) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true); // long lists fill and scroll fast
}

int TowerListView::currentRow() const {
    return currentIndex().row();
}

void TowerListView::setCurrentRow(int row) {
    selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::ClearAndSelect);
}

QString TowerListView::itemText(int row) const {
    return model_.data(model_.index(row), Qt::DisplayRole).toString();
}

int TowerListView::itemSlot(int row) const {
    const QVariant slot = model_.data(model_.index(row), Qt::UserRole);
    return slot.isValid() ? slot.toInt() : -1;
}

bool TowerListView::isRowSelected(int row) const {
    return selectionModel()->isSelected(model_.index(row));
}

int TowerListView::selectedCount() const {
    return static_cast<int>(selectionModel()->selectedIndexes().size());
}

int TowerListView::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

QRect TowerListView::rowRect(int row) const {
    return visualRect(model_.index(row));
}

} // namespace tessarin
