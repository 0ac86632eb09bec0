#include "picker/ui/DirListBox.h"

#include "picker/FolderListing.h"
#include "picker/mdlPathDlg.h"

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <vector>

namespace tessarin {
namespace {

constexpr int kFolderRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPx = 10;

// Indents each entry by its depth in the tree.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + Indent(index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += Indent(index);
        return size;
    }

private:
    static int Indent(const QModelIndex& index) {
        return index.data(kDepthRole).toInt() * kIndentPx;
    }
};

// "/a/b" -> {"/", "/a", "/a/b"}
std::vector<std::string> FolderChain(const std::string& folder) {
    std::vector<std::string> chain{"/"};
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        if (step.size() > 1)
            chain.push_back(step);
        if (slash == std::string::npos)
            break;
    }
    return chain;
}

QListWidgetItem* MakeItem(const std::string& folder, const QString& text, int depth,
                          const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, text);
    item->setData(kFolderRole, QByteArray::fromStdString(folder));
    item->setData(kDepthRole, depth);
    return item;
}

} // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenRow(row(item)); });
}

bool DirListBox::setPath(const std::string& folder) {
    const std::string normal = NormalFolder(folder);
    if (!CanListFolder(normal))
        return false;
    const bool changed = normal != path_;
    path_ = normal;
    Relist();
    if (changed)
        Q_EMIT pathChanged();
    return true;
}

std::string DirListBox::folderAt(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(kFolderRole).toByteArray().toStdString() : std::string();
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenRow(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirListBox::OpenRow(int row) {
    const std::string folder = folderAt(row);
    if (folder.empty() || folder == path_)
        return;
    if (!setPath(folder))
        QApplication::beep();
}

void DirListBox::Relist() {
    const QSignalBlocker quiet(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    const std::vector<std::string> chain = FolderChain(path_);
    int depth = 0;
    for (const std::string& step : chain) {
        const std::size_t slash = step.rfind('/');
        const std::string name = step == "/" ? step : step.substr(slash + 1);
        addItem(MakeItem(step, QString::fromUtf8(name.data(), static_cast<int>(name.size())),
                         depth++, open));
    }
    const int openRow = count() - 1;
    if (const auto subfolders = ListSubfolders(path_)) {
        for (const std::string& name : *subfolders) {
            addItem(MakeItem(JoinFolderAndName(path_, name),
                             QString::fromUtf8(name.data(), static_cast<int>(name.size())), depth,
                             closed));
        }
    }
    setCurrentRow(openRow);
    scrollToItem(item(openRow));
}

} // namespace tessarin
