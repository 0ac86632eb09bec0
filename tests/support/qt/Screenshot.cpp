#include "tests/support/qt/Screenshot.h"

#include <QDir>

namespace tessarin::testsupport {

QString ScreenshotFolder() {
    const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
    }
    return folder;
}

bool SaveScreenshot(const QPixmap& picture, const QString& name) {
    const QString folder = ScreenshotFolder();
    return folder.isEmpty() ||
           picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool SaveScreenshot(QWidget& widget, const QString& name) {
    // Grabbing paints the widget: only do it when the picture is kept.
    if (ScreenshotFolder().isEmpty()) {
        return true;
    }
    return SaveScreenshot(widget.grab(), name);
}

} // namespace tessarin::testsupport
