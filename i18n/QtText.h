#pragma once

#include "i18n/UiText.h"

#include <QCoreApplication>
#include <QString>

namespace tessarin {

// A kept text translated into the interface's language, for a control. (Text
// that is already in its final words is only converted, by the windows' own
// ToQString.)
inline QString Q(const UiText& text) {
    return QCoreApplication::translate(text.context, text.source);
}

} // namespace tessarin
