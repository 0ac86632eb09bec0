#pragma once

#include "manager/ui/FilteredLineEdit.h"
#include "manager/ui/frmManager.h"
#include "settings/AppSettings.h"
#include "tests/manager/DataFolder.h"
#include "towers/TowerRecord.h"
#include "uikit/ScriptedUiHost.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace tessarin::testing_support {

// One data manager over a real data file in a temporary folder, with a
// scripted message host. A fresh harness for every test.
struct ManagerHarness {
    DataFolder folder;
    AppSettings settings;
    TowerTable table;
    PendingAddPosition pending;
    ScriptedUiHost ui;
    std::unique_ptr<frmManager> dialog;

    // Writes the data file, loads it as the main window does, and opens the
    // dialog (shown and active).
    bool Open(const std::vector<std::string>& recordLines);
    // Opens over the table as it stands (already loaded or arranged).
    bool OpenLoaded();

    template <typename W> W* Find(const char* name) const {
        return dialog->findChild<W*>(QString::fromLatin1(name));
    }
    QListWidget* list() const { return Find<QListWidget>("LstAp"); }
    FilteredLineEdit* box(const char* name) const { return Find<FilteredLineEdit>(name); }
    QCheckBox* check(const char* name) const { return Find<QCheckBox>(name); }
    QPushButton* button(const char* name) const { return Find<QPushButton>(name); }

    // Selects the list item of `slot` as a click would; false if not listed.
    bool SelectSlot(int slot) const;
    int RowOfSlot(int slot) const;
    // Where to click on the list item of `slot`, in viewport coordinates.
    QPoint ItemCentre(int slot) const;
    QStringList ListTexts() const;
    // Types into a box as the keyboard would (the box gets the focus first).
    void Type(const char* name, const QString& text) const;
    // The six boxes, in tab order.
    QStringList Fields() const;
    // Texts of the messages shown so far.
    QStringList MessageTexts() const;
};

QString U(const char* utf8);

} // namespace tessarin::testing_support
