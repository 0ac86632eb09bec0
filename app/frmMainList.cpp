// The main window's tower list: category filter, fill and placement.
#include "app/MainTexts.h"
#include "app/Placement.h"
#include "app/TowerListView.h"
#include "app/frmMain.h"
#include "sim/FSLink.h"
#include "sim/SimWindow.h"
#include "towers/TowerFile.h"
#include "towers/TowerList.h"
#include "towers/TowerRecord.h"
#include "uikit/UiHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>

namespace tessarin {
namespace {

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
    LstAp->Items().Clear();
    TowerLoadResult load;
    {
        WaitCursor wait;
        load = LoadTowerTable(path, table_);
        int category = -1;
        for (int i = 0; i < 4 && category < 0; ++i) {
            if (OptInpType[static_cast<std::size_t>(i)]->isChecked())
                category = i;
        }
        // Built sorted; handed to the list in one piece.
        if (category >= 0)
            LstAp->Items().SetItems(BuildTowerList(table_, category));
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
    if (LstAp->count() > 0 && LstAp->selectedCount() == 0)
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
        ShowSimAbsent(texts::kSimAbsent);
        return;
    }
    // Without a selection (the list never had the focus) there is nothing to place.
    const int row = LstAp->selectedRow();
    if (row < 0)
        return;
    const int slot = LstAp->itemSlot(row);
    if (slot < 0 || static_cast<std::size_t>(slot) >= table_.slots.size())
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
