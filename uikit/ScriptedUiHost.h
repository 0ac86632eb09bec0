#pragma once

#include "uikit/UiHost.h"

#include <deque>
#include <functional>
#include <vector>

namespace tessarin {

// A UiHost for tests: records every message, answers from a script, and runs
// modal dialogs through a handler instead of a person.
class ScriptedUiHost final : public UiHost {
public:
    std::vector<Message> messages;         // every message shown, in order
    std::deque<MsgAnswer> answers;         // answers to give, in order
    std::function<int(QDialog&)> onModal;  // drives a modal dialog
    std::vector<std::string> modalClasses; // class names of dialogs run

    MsgAnswer ShowMessage(QWidget* parent, const Message& message) override;
    int RunModal(QDialog& dialog) override;
};

} // namespace tessarin
