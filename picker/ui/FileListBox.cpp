#include "picker/ui/FileListBox.h"

#include "picker/FolderListing.h"
#include "picker/mdlPathDlg.h"

#include <QByteArray>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace tessarin {
namespace {
constexpr int kNameRole = Qt::UserRole;
} // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { Q_EMIT fileClicked(); });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { Q_EMIT fileDoubleClicked(); });
}

bool FileListBox::setPath(const std::string& folder) {
    return Relist(NormalFolder(folder));
}

void FileListBox::setPattern(const std::string& pattern) {
    pattern_ = pattern;
    if (!path_.empty() && !Relist(path_)) {
        // The folder went away meanwhile: show it empty.
        const QSignalBlocker quiet(this);
        clear();
    }
}

std::string FileListBox::fileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    return selected.front()->data(kNameRole).toByteArray().toStdString();
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !fileName().empty()) {
        event->accept();
        Q_EMIT fileDoubleClicked();
        return;
    }
    QListWidget::keyPressEvent(event);
    // With nothing selected an arrow key only moves the focus frame: select
    // the file it lands on, so that Enter then takes it.
    static constexpr int kMoves[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Home,
                                     Qt::Key_End,    Qt::Key_PageUp,   Qt::Key_PageDown};
    const bool moved = std::find(std::begin(kMoves), std::end(kMoves), event->key()) != std::end(kMoves);
    if (QListWidgetItem* current = currentItem(); moved && current && selectedItems().isEmpty())
        current->setSelected(true);
}

bool FileListBox::Relist(const std::string& folder) {
    const auto names = ListFiles(folder, pattern_);
    if (!names)
        return false;
    path_ = folder;
    const QSignalBlocker quiet(this);
    clear();
    for (const std::string& name : *names) {
        auto* item =
            new QListWidgetItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
        item->setData(kNameRole, QByteArray::fromStdString(name));
        addItem(item);
    }
    setCurrentRow(-1);
    return true;
}

} // namespace tessarin
