// The main window's tower list: category filter, fill and placement.
#include "app/MainTexts.h"
#include "app/Placement.h"
#include "app/frmMain.h"
#include "uikit/UiHost.h"
#include "sim/FSLink.h"
#include "sim/SimWindow.h"
#include "towers/TowerFile.h"
#include "towers/TowerList.h"
#include "towers/TowerRecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>

namespace tessarin {
namespace {

constexpr int kSlotRole = Qt::UserRole;
constexpr int kKeyEnter = 13;

// The hourglass for the duration of a fill, put back however the fill ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void frmMain::OptInpType_Click(int index) {
    FillTowerList(settings_.FILENAME);
    settings_.STTSELECT = static_cast<std::int16_t>(index + 1);
}

void frmMain::FillTowerList(const std::string& path) {
    LstAp->clear();
    TowerLoadResult load;
    {
        WaitCursor wait;
        load = LoadTowerTable(path, table_);
        int category = -1;
        for (int i = 0; i < 4 && category < 0; ++i) {
            if (OptInpType[static_cast<std::size_t>(i)]->isChecked())
                category = i;
        }
        if (category >= 0) {
            const std::vector<TowerListItem> items = BuildTowerListItems(table_, category);
            // Built sorted; added in one go without the list sorting again.
            LstAp->setUpdatesEnabled(false);
            for (const TowerListItem& item : items) {
                auto* row = new QListWidgetItem(QString::fromStdString(item.text));
                row->setData(kSlotRole, item.slot);
                LstAp->addItem(row);
            }
            LstAp->setUpdatesEnabled(true);
        }
    }
    if (!load.badLineMessage.empty()) {
        ui_.ShowMessage(
            this, Message{load.badLineMessage, texts::kAppTitle, MsgIcon::Error, MsgButtons::Ok});
    } else if (!load.failure.empty()) {
        if (loadNotice_.ShouldReport(path, load.failure))
            ShowInfo(load.failure);
    } else {
        loadNotice_.Forget();
    }
}

void frmMain::LstAp_GotFocus() {
    if (LstAp->count() > 0 && LstAp->selectedItems().isEmpty())
        LstAp->setCurrentRow(0);
}

void frmMain::LstAp_KeyDown(int keyCode) {
    if (keyCode == kKeyEnter)
        LstAp_DblClick();
}

void frmMain::LstAp_DblClick() {
    if (settings_.WINDOWMODE == 0 || LstAp->count() == 0)
        return;
    if (OrvaneActive() == 1)
        CmdOrvane_Click();
    PlaceTowerAtSelection();
    BringSimulatorToFront();
}

void frmMain::PlaceTowerAtSelection() {
    if (DeferUntilSimulatorAnswers([this] { PlaceTowerAtSelection(); }))
        return;
    if (sim_.GetSimStatus() == kSimAbsent) {
        ShowInfo(texts::kSimAbsent);
        return;
    }
    // Without a selection (the list never had the focus) there is nothing to place.
    const QList<QListWidgetItem*> selected = LstAp->selectedItems();
    if (selected.isEmpty())
        return;
    bool isSlot = false;
    const int slot = selected.front()->data(kSlotRole).toInt(&isSlot);
    if (!isSlot || slot < 0 || static_cast<std::size_t>(slot) >= table_.slots.size())
        return;
    const TowerRecord& record = table_.slots[static_cast<std::size_t>(slot)];
    const TowerPlacement place = PlacementOf(record);
    if (!place.ok) {
        ShowInfo(UnplaceableMessage(record, place.badFields));
        return;
    }
    link_.PutTower(place.position.LatDeg, place.position.LonDeg, place.position.AltFeet);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LstAp) {
        if (event->type() == QEvent::FocusIn) {
            LstAp_GotFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                LstAp_KeyDown(kKeyEnter);
                return true;
            }
        }
    } else if (watched == LstAp->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A list chooses with the left button; other buttons' double-clicks are no choice.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return true;
        LstAp_DblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tessarin
