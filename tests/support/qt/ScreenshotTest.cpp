#include "tests/support/qt/Screenshot.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace tessarin;

namespace {

// A plain widget of a known size and colour to photograph.
struct Probe {
    QWidget widget;
    Probe() {
        widget.resize(40, 30);
        QPalette pal = widget.palette();
        pal.setColor(QPalette::Window, QColor(10, 200, 30));
        widget.setPalette(pal);
        widget.setAutoFillBackground(true);
    }
};

const char* const kSkipLine = "screenshot probe skipped: TESSARIN_SCREENSHOTS is not set";

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { saved_ = qgetenv("TESSARIN_SCREENSHOTS"); }
    void cleanup() {
        if (saved_.isNull())
            qunsetenv("TESSARIN_SCREENSHOTS");
        else
            qputenv("TESSARIN_SCREENSHOTS", saved_);
    }

    void savesTheWidgetAsItLooks() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("shots/deeper"));
        qputenv("TESSARIN_SCREENSHOTS", folder.toLocal8Bit());
        Probe p;
        QVERIFY(testsupport::SaveScreenshot(p.widget, QStringLiteral("probe")));
        const QImage back(folder + QStringLiteral("/probe.png"));
        QCOMPARE(back.size(), QSize(40, 30));
        QCOMPARE(back.pixelColor(20, 15), QColor(10, 200, 30));

        QPixmap picture(7, 5);
        picture.fill(Qt::blue);
        QVERIFY(testsupport::SaveScreenshot(picture, QStringLiteral("picture")));
        QCOMPARE(QImage(folder + QStringLiteral("/picture.png")).size(), QSize(7, 5));
    }

    void withoutAFolderTheLogSaysItSkipped() {
        qunsetenv("TESSARIN_SCREENSHOTS");
        Probe p;
        QTest::ignoreMessage(QtInfoMsg, kSkipLine);
        QVERIFY(testsupport::SaveScreenshot(p.widget, QStringLiteral("probe")));
        QTest::ignoreMessage(QtInfoMsg, kSkipLine);
        QVERIFY(testsupport::SaveScreenshot(p.widget.grab(), QStringLiteral("probe")));
    }

    void aFolderThatCannotBeMadeFails() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A file where the folder should be: even root cannot write into it.
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        qputenv("TESSARIN_SCREENSHOTS", notAFolder.toLocal8Bit());
        Probe p;
        QVERIFY(!testsupport::SaveScreenshot(p.widget, QStringLiteral("probe")));
        QVERIFY(!testsupport::SaveScreenshot(p.widget.grab(), QStringLiteral("probe")));
    }

private:
    QByteArray saved_;
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
