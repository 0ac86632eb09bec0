// Writes the program icon as the PNG files of the hicolor icon theme:
//   tessarin-icongen <folder> <size>...
// gives <folder>/<size>x<size>/apps/tessarin.png for every size. Run at build
// time on the offscreen platform, so it needs no display.
#include "about/AppIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: tessarin-icongen <folder> <size>...\n", stderr);
        return 2;
    }
    const QDir root(args.front());
    for (const QString& arg : args.mid(1)) {
        bool ok = false;
        const int size = arg.toInt(&ok);
        if (!ok || size < 1) {
            std::fprintf(stderr, "tessarin-icongen: not a size: %s\n", qPrintable(arg));
            return 2;
        }
        const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString file = QDir(folder).filePath(QStringLiteral("tessarin.png"));
        const QImage image = tessarin::TessarinIconPixmap(size).toImage();
        if (!QDir().mkpath(folder) || image.size() != QSize(size, size) ||
            !image.save(file, "PNG")) {
            std::fprintf(stderr, "tessarin-icongen: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
