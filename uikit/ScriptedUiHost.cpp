#include "uikit/ScriptedUiHost.h"

#include <QDialog>

namespace tessarin {

MsgAnswer ScriptedUiHost::ShowMessage(QWidget*, const Message& message) {
    messages.push_back(message);
    if (!answers.empty()) {
        MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Unscripted questions take their first (default) button.
    switch (message.buttons) {
    case MsgButtons::YesNo:
        return MsgAnswer::Yes;
    default:
        return MsgAnswer::Ok;
    }
}

int ScriptedUiHost::RunModal(QDialog& dialog) {
    modalClasses.emplace_back(dialog.metaObject()->className());
    if (onModal)
        return onModal(dialog);
    return QDialog::Rejected;
}

} // namespace tessarin
