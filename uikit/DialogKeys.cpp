#include "uikit/DialogKeys.h"

#include <QKeyEvent>

namespace tessarin {

bool IsDialogEnterOrEscape(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods != Qt::NoModifier && mods != Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace tessarin
