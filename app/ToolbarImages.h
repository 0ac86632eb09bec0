#pragma once

#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

// The toolbar's pictures, drawn by the program itself.
namespace tessarin {

// cmdWinMode: in the compact window (the list can be opened) and in the
// expanded window (the list can be closed).
QPixmap WinOpenImage();
QPixmap WinCloseImage();
// cmdPlaneFs: tower view to the aircraft.
QPixmap PlaneToTowerImage();
// CmdAddData: register the current position.
QPixmap RegisterImage();
// CmdOrvane: the mode's on and off pictures, a bold caption on a lamp colour.
QPixmap OrvaneOnImage();
QPixmap OrvaneOffImage();
// The lamp of those pictures (logical pixels), the font and the caption on it.
QRectF OrvaneLampRect();
QFont OrvaneLampFont();
QString OrvaneLampText(bool on);
// Command1: options.
QPixmap OptionsImage();

} // namespace tessarin
