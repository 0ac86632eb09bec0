#pragma once

#include "i18n/UiText.h"

#include <QCoreApplication>
#include <QString>

namespace tessarin {

// A kept text in the interface's language, for a control.
inline QString Q(const UiText& text) {
    return QCoreApplication::translate(text.context, text.source);
}

} // namespace tessarin
