#pragma once

class QKeyEvent;

namespace tessarin {

// Enter or Escape as QDialog takes them (no modifier, or the keypad's Enter):
// the keys it would bind to a default or cancel button. Dialogs that have
// neither swallow these.
bool IsDialogEnterOrEscape(const QKeyEvent* event);

} // namespace tessarin
