#pragma once

#include <QObject>

namespace tessarin {

// Store, change and delete through the dialog, and their refusals.
class CommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeNewEntryStaysInNewEntryMode();
    void storeWithoutAltitudeIsRefused();
    void changeAsksAboutTheStoredEntry();
    void changeDeclinedKeepsEdits();
    void changeWithEmptyNameAfterQuestion();
    void deleteRenumbersSlots();
    void deleteDeclinedChangesNothing();
    void deleteOnlyEntry();
    void deleteKeyInNewEntryMode_data();
    void deleteKeyInNewEntryMode();
    void separatorInNameOrPlaceRefused_data();
    void separatorInNameOrPlaceRefused();
    void characterOutsideCodePageRefused();
    void fullTableRefused();
    void incompleteLoadRefusesEveryCommand_data();
    void incompleteLoadRefusesEveryCommand();
    void failedSave_data();
    void failedSave();
};

} // namespace tessarin
