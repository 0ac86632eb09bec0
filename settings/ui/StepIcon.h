#pragma once

#include <QIcon>

namespace tessarin {

// The small triangle of a step button, pointing up or down.
QIcon StepIcon(bool up);

} // namespace tessarin
