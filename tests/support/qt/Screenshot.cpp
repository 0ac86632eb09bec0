#include "tests/support/qt/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QtDebug>

namespace tessarin::testsupport {
namespace {

bool Skipped(const QString& name) {
    qInfo().noquote() << "screenshot" << name << "skipped: TESSARIN_SCREENSHOTS is not set";
    return true;
}

} // namespace

QString ScreenshotFolder() {
    const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
    }
    return folder;
}

bool SaveScreenshot(const QPixmap& picture, const QString& name) {
    const QString folder = ScreenshotFolder();
    if (folder.isEmpty())
        return Skipped(name);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (picture.isNull() || !picture.save(file))
        return false;
    // A save that reports success but leaves nothing usable is a failure too.
    const QImage back(file);
    return !back.isNull() && back.size() == picture.size();
}

bool SaveScreenshot(QWidget& widget, const QString& name) {
    // Grabbing paints the widget: only do it when the picture is kept.
    if (ScreenshotFolder().isEmpty())
        return Skipped(name);
    return SaveScreenshot(widget.grab(), name);
}

} // namespace tessarin::testsupport
