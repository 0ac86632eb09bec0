/*
 * Declares a Qt Test class whose private slots are found and run one by one through the
 * meta-object system, so a test needs no registration beyond its line here.
 */
#pragma once

#include <QObject>

namespace tessarin {

// Browsing, the modes, the copy, and the input rules of the text boxes.
class BrowseEditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyDatabaseListsNothing();
    void oneEntryIsSelectedAndShown();
    void listTextsSortOrderAndSlots();
    void flagOtherThanOneIsUnticked();
    void clickShowsEntryInBrowseModeOnly();
    void switchingModes();
    // A slot ending in _data is not run as a test: Qt Test calls it first to fill the table whose
    // rows feed copyFromEntry.
    void copyFromEntry_data();
    void copyFromEntry();
    void doubleClickInBrowseModeAsksNothing();
    void selectionCannotBeCleared();
    void typedCharacters_data();
    void typedCharacters();
    void pastedText_data();
    void pastedText();
    void pastedFromContextMenu_data();
    void pastedFromContextMenu();
    void storedTextLongerThanLimitShownWhole();
    void focusSelectsWholeText();
    void leavingTrims();
    void coordinateRefusal_data();
    void coordinateRefusal();
    void validCoordinateLeavesQuietly();
    void refusalSwallowsTheClick();
    void destroyedWhileShown_data();
    void destroyedWhileShown();
};

} // namespace tessarin
