// Importing tower positions from another data file.
#include "app/MainTexts.h"
#include "app/frmMain.h"
#include "picker/PickerRequest.h"
#include "picker/ui/FrmPathDlg.h"
#include "towers/TowerImport.h"
#include "uikit/UiHost.h"

#include <QCoreApplication>

#include <exception>

namespace tessarin {

void frmMain::mnuImport_Click() {
    picker_.Mode = kPickerFile;
    picker_.Extension = settings_.IMPEXT;
    picker_.Title = texts::kImportTitle;
    picker_.Path = QCoreApplication::applicationDirPath().toStdString();
    // The activation when the picker closes leaves the settings and the list.
    skipActivateReload_ = true;
    {
        FrmPathDlg picker(picker_, ui_, this);
        RunDialog(picker);
    }
    if (picker_.Mode == kPickerCancelled)
        return;

    const MsgAnswer answer =
        ui_.ShowMessage(this, Message{texts::kImportQuestion, texts::kAppTitle,
                                      MsgIcon::Information, MsgButtons::YesNo});
    if (answer != MsgAnswer::Yes)
        return;
    if (OrvaneActive() == 1)
        CmdOrvane_Click();

    try {
        const ImportOutcome outcome = ImportTowerData(picker_.Path, settings_.FILENAME);
        if (outcome) {
            FillTowerList(settings_.FILENAME);
            ShowInfo(texts::kImportDone);
        } else if (outcome.notice.empty()) {
            ShowInfo(texts::kImportFailed);
        } else {
            // The user can mend this in the file only when told which character it is.
            ShowInfo(std::string(texts::kImportFailed) + "\r" + outcome.notice);
        }
    } catch (const std::exception& e) {
        // Out of memory on a huge file, for one: say what went wrong.
        ui_.ShowMessage(this, Message{e.what(), texts::kAppTitle, MsgIcon::None, MsgButtons::Ok});
    }
}

} // namespace tessarin
