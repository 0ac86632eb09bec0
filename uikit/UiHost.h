#pragma once

#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace tessarin {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// A message box as the logic words it: UTF-8 text whose lines are joined by
// CR ("\r"); shown with line breaks.
struct Message {
    std::string text;
    std::string title;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
};

// Every message box and modal dialog of the program goes through this, so
// that tests can see the exact texts and answer without a person.
class UiHost {
public:
    virtual ~UiHost() = default;
    virtual MsgAnswer ShowMessage(QWidget* parent, const Message& message) = 0;
    // Shows the dialog modally and returns its result code (QDialog::exec()).
    virtual int RunModal(QDialog& dialog) = 0;
};

// The real thing: QMessageBox and QDialog::exec().
class QtUiHost final : public UiHost {
public:
    MsgAnswer ShowMessage(QWidget* parent, const Message& message) override;
    int RunModal(QDialog& dialog) override;
};

} // namespace tessarin
