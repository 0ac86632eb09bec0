#include "manager/ui/PressSwallower.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tessarin {

PressSwallower::PressSwallower(QWidget* window) : QObject(window), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

PressSwallower::~PressSwallower() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PressSwallower::eventFilter(QObject* watched, QEvent* event) {
    if (spent_ || (event->type() != QEvent::MouseButtonPress &&
                   event->type() != QEvent::MouseButtonDblClick)) {
        return false;
    }
    spent_ = true;
    deleteLater();
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && widget->window() == window_;
}

} // namespace tessarin
