#pragma once

#include <QIcon>
#include <QPixmap>

namespace tessarin {

// The program's icon: a control tower with a camera eye, drawn at the usual sizes.
QIcon TessarinIcon();

// The 32 x 32 picture of the icon, as the about box shows it.
QPixmap TessarinIconPixmap(int size = 32);

} // namespace tessarin
