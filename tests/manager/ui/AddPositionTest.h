#pragma once

#include <QObject>

namespace tessarin {

// Opening with the aircraft's position handed over, and closing the dialog.
class AddPositionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithHandedOverTexts_data();
    void opensWithHandedOverTexts();
    void storeClosesAndClearsRequest();
    void untickingKeepsTheRequest();
    void failedStoreKeepsDialogAndRequest();
    void closing_data();
    void closing();
    void normalOpeningIgnoresOldTexts();
    void runModalDrivesTheDialog();
    void reopeningStartsAfresh();
};

} // namespace tessarin
