// Importing tower positions from another data file.
#include "app/ImportMessages.h"
#include "app/MainTexts.h"
#include "app/frmMain.h"
#include "picker/PickerRequest.h"
#include "picker/Places.h"
#include "picker/mdlPathDlg.h"
#include "picker/ui/FrmPathDlg.h"
#include "towers/FlightGearImport.h"
#include "towers/FlightGearPlaces.h"
#include "towers/TowerImport.h"
#include "uikit/ProgressDialog.h"
#include "uikit/UiHost.h"

#include <exception>
#include <filesystem>

namespace tessarin {
namespace {

// FlightGear's airport data beside the files of the import's extension.
const std::vector<std::string> kFlightGearNames = {"apt.dat", "apt.dat.gz", "*.twr.xml"};

} // namespace

// Reads FlightGear's data with a progress dialog; the data file is written
// only when the import runs to its end.
void frmMain::ImportFlightGear(FlightGearFileKind kind, const std::string& path) {
    FlightGearImport job(kind, path, settings_.FILENAME, FlightGearPlacesFor(kind, path));
    SteppedWork work{[&job] { return job.Step(); }, [&job] { return job.Fraction(); },
                     [&job] { return ImportProgressText(job.RecordsRead()); }};
    {
        ProgressDialog progress(std::move(work), texts::kImportTitle, texts::kImportCancel, this);
        RunDialog(progress);
    }
    if (!job.Finished())
        return; // cancelled: nothing was written
    const ImportOutcome& outcome = job.Outcome();
    if (outcome.status)
        FillTowerList(settings_.FILENAME);
    ShowInfo(FlightGearImportMessage(outcome));
}

void frmMain::mnuImport_Click() {
    picker_.Mode = kPickerFile;
    picker_.Extension = settings_.IMPEXT;
    picker_.AlsoList = kFlightGearNames;
    picker_.Title = texts::kImportTitle;
    // The folder of the file chosen last, else the work folder: the one that
    // holds merrowe.ini and the data, which the program runs in.
    std::error_code ec;
    picker_.Path = lastPicked_.empty() ? std::filesystem::current_path(ec).string()
                                       : FolderOfPath(lastPicked_);
    picker_.Places = PickerPlaces();
    // The activation when the picker closes leaves the settings and the list.
    skipActivateReload_ = true;
    {
        FrmPathDlg picker(picker_, ui_, this);
        RunDialog(picker);
    }
    if (picker_.Mode == kPickerCancelled)
        return;
    lastPicked_ = picker_.Path;

    const MsgAnswer answer =
        ui_.ShowMessage(this, Message{texts::kImportQuestion, texts::kAppTitle,
                                      MsgIcon::Information, MsgButtons::YesNo});
    if (answer != MsgAnswer::Yes)
        return;
    if (OrvaneActive() == 1)
        CmdOrvane_Click();

    try {
        const FlightGearFileKind kind = DetectFlightGearFile(picker_.Path);
        if (kind != FlightGearFileKind::None) {
            ImportFlightGear(kind, picker_.Path);
            return;
        }
        const ImportOutcome outcome = ImportTowerData(picker_.Path, settings_.FILENAME);
        if (outcome.status)
            FillTowerList(settings_.FILENAME);
        ShowInfo(TowerImportMessage(outcome));
    } catch (const std::exception& e) {
        // Out of memory on a huge file, for one: say what went wrong.
        ui_.ShowMessage(this, Message{e.what(), texts::kAppTitle, MsgIcon::None, MsgButtons::Ok});
    }
}

} // namespace tessarin
