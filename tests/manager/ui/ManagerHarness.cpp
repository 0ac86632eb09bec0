#include "tests/manager/ui/ManagerHarness.h"

#include "towers/TowerFile.h"

#include <QLineEdit>
#include <QTest>

namespace tessarin::testing_support {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool ManagerHarness::Open(const std::vector<std::string>& recordLines) {
    folder.WriteRecords(recordLines);
    LoadTowerTable(folder.dataFile(), table);
    return OpenLoaded();
}

bool ManagerHarness::OpenLoaded() {
    settings.FILENAME = folder.dataFile();
    dialog = std::make_unique<frmManager>(settings, table, pending, ui);
    dialog->show();
    return QTest::qWaitForWindowActive(dialog.get());
}

int ManagerHarness::RowOfSlot(int slot) const {
    for (int row = 0; row < list()->count(); ++row) {
        if (list()->item(row)->data(Qt::UserRole).toInt() == slot) {
            return row;
        }
    }
    return -1;
}

QPoint ManagerHarness::ItemCentre(int slot) const {
    list()->doItemsLayout(); // the view lays its items out lazily
    return list()->visualItemRect(list()->item(RowOfSlot(slot))).center();
}

bool ManagerHarness::SelectSlot(int slot) const {
    const int row = RowOfSlot(slot);
    if (row < 0) {
        return false;
    }
    list()->setCurrentRow(row);
    return true;
}

QStringList ManagerHarness::ListTexts() const {
    QStringList texts;
    for (int row = 0; row < list()->count(); ++row) {
        texts << list()->item(row)->text();
    }
    return texts;
}

void ManagerHarness::Type(const char* name, const QString& text) const {
    FilteredLineEdit* target = box(name);
    target->setFocus(Qt::TabFocusReason);
    target->end(false);
    for (const char32_t cp : text.toUcs4()) {
        if (cp < 0x80) {
            QTest::keyClick(target, static_cast<char>(cp));
        } else {
            // Characters the test keyboard has no key for arrive as text, a
            // character beyond 16 bits as one event carrying both halves.
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&cp, 1),
                                Qt::NoModifier);
        }
    }
}

QStringList ManagerHarness::Fields() const {
    QStringList texts;
    for (const char* name : {"TxtID", "TxtApName", "TxtApSpot", "TxtLat", "TxtLon", "TxtAlt"}) {
        texts << box(name)->text();
    }
    return texts;
}

QStringList ManagerHarness::MessageTexts() const {
    QStringList texts;
    for (const Message& m : ui.messages) {
        texts << QString::fromStdString(m.text);
    }
    return texts;
}

} // namespace tessarin::testing_support
