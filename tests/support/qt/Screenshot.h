#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tessarin::testsupport {

// The folder screenshots go to: $TESSARIN_SCREENSHOTS, made if need be.
// Empty when the variable is not set, and then no screenshot is taken.
QString ScreenshotFolder();

// Saves the picture as "<name>.png" in the screenshot folder and reads it
// back. With no folder set nothing is saved and the test log says that the
// screenshot was skipped. False when a folder is set and the file could not
// be written or does not read back as a picture of the same size.
bool SaveScreenshot(const QPixmap& picture, const QString& name);
bool SaveScreenshot(QWidget& widget, const QString& name);

} // namespace tessarin::testsupport
