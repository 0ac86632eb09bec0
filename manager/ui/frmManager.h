#pragma once

#include "manager/EntryFields.h"
#include "settings/AppSettings.h"
#include "towers/TowerRecord.h"
#include "uikit/UiHost.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tessarin {

class FilteredLineEdit;

// The data manager: browses the tower table, edits an entry, stores new
// entries, changes and deletes them, writing the data file after each.
// Opened modally; in add-current-position mode when pending.Requested is 1.
class frmManager : public QDialog {
    Q_OBJECT
public:
    frmManager(AppSettings& settings, TowerTable& table, PendingAddPosition& pending, UiHost& ui,
               QWidget* parent = nullptr);
    ~frmManager() override;

    // Refills the list from the table, selects and shows the first item.
    void RefreshList();
    // Empties the six text boxes and unticks the three categories.
    void ClearInputs();

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();

    void Form_Load();
    void StartAfresh();
    void Form_Activate();
    void LstAp_Click();
    void LstAp_DblClick();
    void ChkNewData_Click();
    void CmdSave_Click();
    void CmdDelete_Click();
    void CmdClose_Click();
    void TextBox_GotFocus(FilteredLineEdit* box, Qt::FocusReason reason);
    void TextBox_LostFocus(FilteredLineEdit* box, Qt::FocusReason reason);

    void StoreNewEntry();
    void ChangeSelectedEntry();
    void DeleteSelectedEntry();

    EntryFields ReadFields() const;
    void ShowFields(const EntryFields& fields, bool withCoordinates);
    std::optional<int> SelectedSlot() const;
    // The selected slot once the user has said yes to the question about it;
    // nothing when there is no selection, the table may not change, or No.
    std::optional<int> ConfirmedSlot(std::string (*question)(const TowerRecord&),
                                     const std::string& title);
    void SelectFirstAndShow();
    void AddListItem(const TowerRecord& record, int slot);
    bool IsNewEntryMode() const;
    MsgAnswer Tell(const std::string& text, const std::string& title, MsgButtons buttons,
                   MsgIcon icon = MsgIcon::Information);
    void SwallowPendingPress();

    AppSettings& settings_;
    TowerTable& table_;
    PendingAddPosition& pending_;
    UiHost& ui_;

    bool activated_ = false;  // Form_Activate has run for this opening
    bool closing_ = false;    // the dialog is being closed
    bool refocusing_ = false; // focus is going back to a refused box

    QCheckBox* ChkNewData = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdDelete = nullptr;
    QPushButton* CmdClose = nullptr;
    QListWidget* LstAp = nullptr;
    QCheckBox* ChkAp = nullptr;
    QCheckBox* ChkFav = nullptr;
    QCheckBox* ChkEtc = nullptr;
    FilteredLineEdit* TxtID = nullptr;
    FilteredLineEdit* TxtApName = nullptr;
    FilteredLineEdit* TxtApSpot = nullptr;
    FilteredLineEdit* TxtLat = nullptr;
    FilteredLineEdit* TxtLon = nullptr;
    FilteredLineEdit* TxtAlt = nullptr;
};

} // namespace tessarin
