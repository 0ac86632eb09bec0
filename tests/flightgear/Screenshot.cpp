#include "tests/flightgear/Screenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tessarin::flightgear {

std::string SaveScreenshot(const std::string& name) {
    const QString dir = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    if (dir.isEmpty())
        return {};
    if (!QDir().mkpath(dir))
        return "cannot make " + dir.toStdString();
    const QString path = QString::fromStdString(ScreenshotPath(name));
    QFile::remove(path);
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), path});
    if (!import.waitForFinished(60000) || import.exitStatus() != QProcess::NormalExit ||
        import.exitCode() != 0)
        return "import failed: " + import.readAllStandardError().toStdString();
    if (QFileInfo(path).size() == 0)
        return "import wrote nothing to " + path.toStdString();
    return {};
}

std::string ScreenshotPath(const std::string& name) {
    return (qEnvironmentVariable("TESSARIN_SCREENSHOTS") + QLatin1Char('/') +
            QString::fromStdString(name) + ".png")
        .toStdString();
}

} // namespace tessarin::flightgear
