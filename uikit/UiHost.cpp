/*
 * Shows the program's message boxes and modal dialogs through Qt. A message has its line ends
 * normalised, its icon and buttons mapped to QMessageBox values, and the code from exec() mapped
 * back to a MsgAnswer, so callers handle no Qt button codes.
 */
#include "uikit/UiHost.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tessarin {
namespace {

QString MessageTextForDisplay(const std::string& text) {
    QString s = QString::fromStdString(text);
    // CR LF pairs must go first: "a\r\nb" becomes "a\nb", whereas replacing lone CRs first would
    // give "a\n\nb", a blank line.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

MsgAnswer QtUiHost::ShowMessage(QWidget* parent, const Message& message) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(message.title));
    box.setText(MessageTextForDisplay(message.text));
    switch (message.icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (message.buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Enter accepts here and in the Yes/No case; Escape picks Cancel or No, which Qt detects
        // as the escape button.
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    box.setAccessibleName(QString::fromStdString(message.title));
    const int rc = box.exec();
    switch (rc) {
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        // With OkCancel, a code other than Ok counts as Cancel, so an unexpected result never
        // reads as consent.
        return message.buttons == MsgButtons::OkCancel && rc != QMessageBox::Ok ? MsgAnswer::Cancel
                                                                                : MsgAnswer::Ok;
    }
}

int QtUiHost::RunModal(QDialog& dialog) {
    // Blocks in a nested event loop until the dialog finishes; the caller keeps ownership.
    return dialog.exec();
}

} // namespace tessarin
