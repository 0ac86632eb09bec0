#include "manager/ui/frmManager.h"

#include "i18n/QtText.h"
#include "manager/InputRules.h"
#include "manager/LatLonCheck.h"
#include "manager/ManagerCommands.h"
#include "manager/ManagerTexts.h"
#include "manager/ui/FilteredLineEdit.h"
#include "manager/ui/PressSwallower.h"
#include "towers/TowerSort.h"
#include "uikit/Twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace tessarin {
namespace {

std::string S(const QString& text) {
    return text.toStdString();
}

// A focus change that is not the user leaving a field for another one.
bool IsWindowFocusChange(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

frmManager::frmManager(AppSettings& settings, TowerTable& table, PendingAddPosition& pending,
                       UiHost& ui, QWidget* parent)
    : QDialog(parent), settings_(settings), table_(table), pending_(pending), ui_(ui) {
    BuildControls();
    ConnectHandlers();
    Form_Load();
}

frmManager::~frmManager() {
    // QDialog's destructor hides a dialog that is still shown, and the focus
    // then leaves its box; by that time only the QDialog part is left, so no
    // handler of this class may run any more.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
    }
}

void frmManager::ConnectHandlers() {
    // After the selection has moved (the current row changes before it).
    connect(LstAp, &QListWidget::itemSelectionChanged, this, [this] {
        // Ctrl+click or Ctrl+Space would leave no entry selected; the list
        // keeps one selected, as the commands act on it.
        if (LstAp->selectedItems().isEmpty() && LstAp->currentItem() != nullptr) {
            const QSignalBlocker blocker(LstAp);
            LstAp->currentItem()->setSelected(true);
            return;
        }
        LstAp_Click();
    });
    connect(LstAp, &QListWidget::itemDoubleClicked, this, [this] { LstAp_DblClick(); });
    connect(ChkNewData, &QCheckBox::toggled, this, [this] { ChkNewData_Click(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); });
    for (FilteredLineEdit* box : {TxtID, TxtApName, TxtApSpot, TxtLat, TxtLon, TxtAlt}) {
        connect(box, &FilteredLineEdit::focusEntered, this,
                [this, box](Qt::FocusReason reason) { TextBox_GotFocus(box, reason); });
        connect(box, &FilteredLineEdit::focusLeft, this,
                [this, box](Qt::FocusReason reason) { TextBox_LostFocus(box, reason); });
    }
}

void frmManager::Form_Load() {
    ChkNewData->setChecked(false);
    CentreOnScreen(this);
}

void frmManager::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && !activated_) {
        activated_ = true;
        closing_ = false;
        StartAfresh();
        Form_Activate();
    }
}

void frmManager::StartAfresh() {
    // A dialog shown again opens as a new one would: browse mode, nothing typed.
    const QSignalBlocker blocker(ChkNewData);
    ChkNewData->setChecked(false);
    CmdDelete->setEnabled(true);
    ClearInputs();
}

void frmManager::Form_Activate() {
    setWindowTitle(Q(manager_text::kCaption));
    RefreshList();
    LstAp->setFocus();
    if (pending_.Requested != 1) {
        return;
    }
    ChkNewData->setChecked(true);
    TxtLat->SetTextFromCode(ToQString(pending_.LatText));
    TxtLon->SetTextFromCode(ToQString(pending_.LonText));
    TxtAlt->SetTextFromCode(ToQString(pending_.AltText));
    ChkAp->setChecked(true);
    setWindowTitle(Q(manager_text::kCaptionAddPosition));
    TxtID->setFocus();
}

// ---- The list ----

void frmManager::RefreshList() {
    LstAp->blockSignals(true);
    LstAp->clear();
    std::vector<std::string> texts;
    std::vector<int> slots;
    const int last = std::min<int>(table_.TowerLastIndex, kMaxTowerIndex);
    for (int i = 0; i <= last && static_cast<std::size_t>(i) < table_.slots.size(); ++i) {
        const TowerRecord& record = table_.slots[static_cast<std::size_t>(i)];
        if (record.IsPresent()) {
            texts.push_back(ListItemText(record));
            slots.push_back(i);
        }
    }
    for (const std::size_t k : StableSortedOrder(texts)) {
        auto* item = new QListWidgetItem(ToQString(texts[k]), LstAp);
        item->setData(Qt::UserRole, slots[k]);
    }
    LstAp->blockSignals(false);
    if (LstAp->count() > 0) {
        SelectFirstAndShow();
    }
}

void frmManager::SelectFirstAndShow() {
    LstAp->blockSignals(true);
    LstAp->setCurrentRow(0);
    LstAp->blockSignals(false);
    LstAp_Click();
}

void frmManager::AddListItem(const TowerRecord& record, int slot) {
    // At its place in the sorted list, after any item with an equal text.
    const std::string key = TowerSortKey(ListItemText(record));
    int row = 0;
    while (row < LstAp->count() && TowerSortKey(S(LstAp->item(row)->text())) <= key) {
        ++row;
    }
    auto* item = new QListWidgetItem(ToQString(ListItemText(record)));
    item->setData(Qt::UserRole, slot);
    LstAp->blockSignals(true);
    LstAp->insertItem(row, item);
    LstAp->blockSignals(false);
}

std::optional<int> frmManager::SelectedSlot() const {
    const QListWidgetItem* item = LstAp->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return std::nullopt;
    }
    const int slot = item->data(Qt::UserRole).toInt();
    if (!IsListedSlot(table_, slot)) {
        return std::nullopt;
    }
    return slot;
}

void frmManager::LstAp_Click() {
    if (IsNewEntryMode()) {
        return;
    }
    if (const auto slot = SelectedSlot()) {
        ShowFields(FieldsFromRecord(table_.slots[static_cast<std::size_t>(*slot)]), true);
    }
}

void frmManager::LstAp_DblClick() {
    const auto slot = SelectedSlot();
    if (!IsNewEntryMode() || !slot) {
        return;
    }
    if (Tell(manager_text::kCopyQuestion, manager_text::kCopyTitle, MsgButtons::OkCancel) !=
        MsgAnswer::Ok) {
        return;
    }
    ShowFields(FieldsFromRecord(table_.slots[static_cast<std::size_t>(*slot)]), false);
    TxtApSpot->setFocus();
    TxtApSpot->selectAll();
}

bool frmManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LstAp && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The Delete key deletes in either mode, whatever modifiers are held.
        CmdDelete_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Modes and fields ----

bool frmManager::IsNewEntryMode() const {
    return ChkNewData->isChecked();
}

void frmManager::ChkNewData_Click() {
    if (IsNewEntryMode()) {
        CmdDelete->setEnabled(false);
        ClearInputs();
        ChkAp->setChecked(true);
        TxtID->setFocus();
    } else {
        if (LstAp->count() > 0) {
            SelectFirstAndShow();
        }
        CmdDelete->setEnabled(true);
        LstAp->setFocus();
    }
    setWindowTitle(Q(manager_text::kCaption));
}

void frmManager::ClearInputs() {
    for (FilteredLineEdit* box : {TxtID, TxtApName, TxtApSpot, TxtLat, TxtLon, TxtAlt}) {
        box->SetTextFromCode(QString());
    }
    ChkAp->setChecked(false);
    ChkFav->setChecked(false);
    ChkEtc->setChecked(false);
}

EntryFields frmManager::ReadFields() const {
    EntryFields f;
    f.Id = S(TxtID->text());
    f.Name = S(TxtApName->text());
    f.Place = S(TxtApSpot->text());
    f.Lat = S(TxtLat->text());
    f.Lon = S(TxtLon->text());
    f.Alt = S(TxtAlt->text());
    f.Airport = ChkAp->isChecked();
    f.Favorite = ChkFav->isChecked();
    f.Other = ChkEtc->isChecked();
    return f;
}

void frmManager::ShowFields(const EntryFields& f, bool withCoordinates) {
    TxtID->SetTextFromCode(ToQString(f.Id));
    TxtApName->SetTextFromCode(ToQString(f.Name));
    TxtApSpot->SetTextFromCode(ToQString(f.Place));
    if (withCoordinates) {
        TxtLat->SetTextFromCode(ToQString(f.Lat));
        TxtLon->SetTextFromCode(ToQString(f.Lon));
        TxtAlt->SetTextFromCode(ToQString(f.Alt));
    }
    ChkAp->setChecked(f.Airport);
    ChkFav->setChecked(f.Favorite);
    ChkEtc->setChecked(f.Other);
}

void frmManager::TextBox_GotFocus(FilteredLineEdit* box, Qt::FocusReason reason) {
    if (!IsWindowFocusChange(reason) && !box->text().isEmpty()) {
        box->selectAll();
    }
}

void frmManager::TextBox_LostFocus(FilteredLineEdit* box, Qt::FocusReason reason) {
    if (closing_ || refocusing_ || IsWindowFocusChange(reason) || box == TxtID) {
        return;
    }
    const QString trimmed = ToQString(TrimSpaces(S(box->text())));
    if (trimmed != box->text()) {
        box->SetTextFromCode(trimmed);
    }
    if (box != TxtLat && box != TxtLon) {
        return;
    }
    const std::int16_t kind = box == TxtLat ? kLatitudeKind : kLongitudeKind;
    if (IsValidLatLon(S(trimmed), kind)) {
        return;
    }
    Tell(LatLonRefusalText(kind), manager_text::kTitle, MsgButtons::Ok);
    refocusing_ = true;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    refocusing_ = false;
    if (reason == Qt::MouseFocusReason) {
        // The click that moved the focus away must not act as well.
        SwallowPendingPress();
    }
}

void frmManager::SwallowPendingPress() {
    new PressSwallower(this);
}

// ---- Commands ----

void frmManager::CmdSave_Click() {
    if (IsNewEntryMode()) {
        StoreNewEntry();
    } else {
        ChangeSelectedEntry();
    }
}

void frmManager::CmdDelete_Click() {
    DeleteSelectedEntry();
}

void frmManager::CmdClose_Click() {
    pending_.Requested = 0;
    done(QDialog::Rejected);
}

void frmManager::reject() {
    // Esc and the window manager's close act as "閉じる".
    CmdClose_Click();
}

void frmManager::done(int result) {
    closing_ = true;
    activated_ = false;
    QDialog::done(result);
}

MsgAnswer frmManager::Tell(const std::string& text, const std::string& title, MsgButtons buttons,
                           MsgIcon icon) {
    return ui_.ShowMessage(this, Message{text, title, icon, buttons});
}

void frmManager::StoreNewEntry() {
    const TowerRecord candidate = RecordFromFields(ReadFields());
    const CommandOutcome out = tessarin::StoreNewEntry(settings_.FILENAME, table_, candidate);
    if (!out.done()) {
        if (!out.message.empty()) {
            Tell(out.message, manager_text::kTitle, MsgButtons::Ok);
        }
        return;
    }
    AddListItem(candidate, out.slot);
    Tell(out.message, manager_text::kTitle, MsgButtons::Ok);
    if (pending_.Requested == 1) {
        pending_.Requested = 0;
        done(QDialog::Accepted);
        return;
    }
    RefreshList();
    ClearInputs();
    ChkAp->setChecked(true);
    TxtID->setFocus();
}

std::optional<int> frmManager::ConfirmedSlot(std::string (*question)(const TowerRecord&),
                                             const std::string& title) {
    const auto slot = SelectedSlot();
    if (!slot) {
        return std::nullopt;
    }
    if (const auto refusal = ModifyRefusal(table_)) {
        Tell(*refusal, manager_text::kTitle, MsgButtons::Ok);
        return std::nullopt;
    }
    const TowerRecord& stored = table_.slots[static_cast<std::size_t>(*slot)];
    if (Tell(question(stored), title, MsgButtons::YesNo) != MsgAnswer::Yes) {
        return std::nullopt;
    }
    return slot;
}

void frmManager::ChangeSelectedEntry() {
    const auto slot = ConfirmedSlot(&ChangeQuestionText, manager_text::kChangeTitle);
    if (!slot) {
        return;
    }
    const CommandOutcome out =
        ChangeEntry(settings_.FILENAME, table_, *slot, RecordFromFields(ReadFields()));
    if (!out.message.empty()) {
        Tell(out.message, manager_text::kTitle, MsgButtons::Ok);
    }
    if (!out.done()) {
        return;
    }
    RefreshList();
    LstAp->setFocus();
}

void frmManager::DeleteSelectedEntry() {
    const auto slot = ConfirmedSlot(&DeleteQuestionText, manager_text::kDeleteTitle);
    if (!slot) {
        return;
    }
    const CommandOutcome out = DeleteEntry(settings_.FILENAME, table_, *slot);
    if (!out.done()) {
        if (!out.message.empty()) {
            Tell(out.message, manager_text::kTitle, MsgButtons::Ok);
        }
        return;
    }
    if (!out.reloadMessage.empty()) {
        Tell(out.reloadMessage, manager_text::kTitle, MsgButtons::Ok, MsgIcon::Error);
    }
    RefreshList();
}

} // namespace tessarin
