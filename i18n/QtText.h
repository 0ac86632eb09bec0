#pragma once

#include "i18n/UiText.h"

#include <QCoreApplication>
#include <QString>

#include <string>

namespace tessarin {

// A kept text translated into the interface's language, for a control.
inline QString Q(const UiText& text) {
    return QCoreApplication::translate(text.context, text.source);
}

// Text already in its final words (UTF-8), only converted.
inline QString ToQString(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace tessarin
