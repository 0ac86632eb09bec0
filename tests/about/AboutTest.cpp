#include "about/AboutTexts.h"
#include "about/AppIcon.h"
#include "about/frmAbout.h"
#include "i18n/Translations.h"
#include "tests/support/qt/Screenshot.h"
#include "uikit/ScriptedUiHost.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tessarin;

namespace {
constexpr int kCtrlShift = AboutGesture::kCtrl | AboutGesture::kShift;
const QString kMail = QStringLiteral("tessarin@example.org");
} // namespace

class AboutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { InstallTranslations(Language::Japanese); }

    // It names the simulator it drives and the version --version tells
    // ("Tessarin 1.01.0004"), in either language, in the designed layout.
    void showsNameVersionAndDescription_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shot");
        QTest::newRow("Japanese") << false << QString::fromUtf8("Tessarinのﾊﾞｰｼﾞｮﾝ情報")
                                  << QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ 1.01.0004") << "about";
        QTest::newRow("English") << true << QStringLiteral("About Tessarin")
                                 << QStringLiteral("Version 1.01.0004") << "about-en";
    }
    void showsNameVersionAndDescription() {
        QFETCH(bool, english);
        QFETCH(QString, caption);
        QFETCH(QString, version);
        QFETCH(QString, shot);
        QVERIFY(InstallTranslations(english ? Language::English : Language::Japanese).empty());
        ScriptedUiHost ui;
        frmAbout dlg(ui);
        QCOMPARE(dlg.windowTitle(), caption);
        QCOMPARE(dlg.lblVersion->text(), version);
        QCOMPARE(dlg.lblVersion->accessibleName(), version);
        QCOMPARE(dlg.lblTitle->text(), QStringLiteral("Tessarin"));
        QCOMPARE(dlg.TxtMail->toPlainText(), kMail);
        QVERIFY(dlg.TxtMail->isReadOnly());
        QVERIFY(dlg.cmdOK->isDefault());
        QCOMPARE(dlg.size(), QSize(305, 167));
        // The doubled ampersand shows as one.
        QCOMPARE(dlg.lblDescription->text(),
                 QStringLiteral("Tower view camera changer \nfor FlightGear on Linux\n\n"
                                "(C) 2026 Tessarin developers & friends"));
        // Every line fits its label: nothing is clipped with the installed fonts.
        const QFontMetrics fm(dlg.lblDescription->font());
        const QStringList lines = dlg.lblDescription->text().split('\n');
        for (const QString& line : lines) {
            QVERIFY2(fm.horizontalAdvance(line) <= dlg.lblDescription->width(), qPrintable(line));
        }
        QVERIFY(fm.lineSpacing() * (lines.size() - 1) + fm.height() <=
                dlg.lblDescription->height());
        const QFontMetrics vm(dlg.lblVersion->font());
        QVERIFY2(vm.horizontalAdvance(version) <= dlg.lblVersion->width(),
                 qPrintable(version + QString::number(vm.horizontalAdvance(version))));
        QVERIFY(vm.height() <= dlg.lblVersion->height());
        // The version keeps its place right of the title, inside the form.
        QCOMPARE(dlg.lblVersion->pos(), QPoint(188, 28));
        QVERIFY(dlg.rect().contains(dlg.lblVersion->geometry()));
        dlg.show();
        QVERIFY(testsupport::SaveScreenshot(dlg, shot));
        QPixmap icon = TessarinIconPixmap(32);
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(testsupport::SaveScreenshot(TessarinIconPixmap(128), QStringLiteral("icon")));
    }

    void everyLabelIsReadOutAsItsText() {
        ScriptedUiHost ui;
        frmAbout dlg(ui);
        QCOMPARE(dlg.lblTitle->accessibleName(), QStringLiteral("Tessarin"));
        QVERIFY(dlg.lblDescription->accessibleName().contains(
            QStringLiteral("for FlightGear on Linux")));
        int withText = 0;
        for (const QLabel* l : dlg.findChildren<QLabel*>()) {
            if (l->text().isEmpty())
                continue; // the picture
            ++withText;
            QCOMPARE(l->accessibleName(), l->text());
        }
        QCOMPARE(withText, 4);
    }

    void descriptionKeepsCrAndDoubledAmpersand() {
        const std::string d = about::DescriptionText();
        QCOMPARE(std::count(d.begin(), d.end(), '\r'), 3L);
        QVERIFY(d.find('\n') == std::string::npos);
        QVERIFY(d.find("&&") != std::string::npos);
        QVERIFY(d.find(" \rfor FlightGear on Linux\r\r") != std::string::npos);
    }

    void creditsBlockHasThirteenLines() {
        const std::string b = about::CreditsBlock();
        QCOMPARE(QString::fromStdString(b).split(QStringLiteral("\r\n")).size(), 13);
        QVERIFY(b.substr(b.size() - 2) != "\r\n");
    }

    void gestureBoundaries_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("counts");
        QTest::newRow("inside") << kCtrlShift << 100.0 << 1400.0 << true;
        QTest::newRow("just inside corners") << kCtrlShift << 20.001 << 1449.999 << true;
        QTest::newRow("x on 20") << kCtrlShift << 20.0 << 1400.0 << false;
        QTest::newRow("x on 200") << kCtrlShift << 200.0 << 1400.0 << false;
        QTest::newRow("y on 1350") << kCtrlShift << 100.0 << 1350.0 << false;
        QTest::newRow("y on 1450") << kCtrlShift << 100.0 << 1450.0 << false;
        QTest::newRow("ctrl only") << AboutGesture::kCtrl << 100.0 << 1400.0 << false;
        QTest::newRow("shift only") << AboutGesture::kShift << 100.0 << 1400.0 << false;
        QTest::newRow("ctrl shift alt")
            << (kCtrlShift | AboutGesture::kAlt) << 100.0 << 1400.0 << false;
        QTest::newRow("no keys") << 0 << 100.0 << 1400.0 << false;
    }
    void gestureBoundaries() {
        QFETCH(int, state);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, counts);
        ScriptedUiHost ui;
        frmAbout dlg(ui);
        dlg.Form_MouseDown(Qt::LeftButton, state, x, y);
        QCOMPARE(dlg.gestureCount(), static_cast<std::int16_t>(counts ? 1 : 0));
    }

    void tenthQualifyingClickShowsBlockDespiteOtherClicks() {
        ScriptedUiHost ui;
        frmAbout dlg(ui);
        for (int i = 0; i < 9; ++i) {
            dlg.Form_MouseDown(Qt::RightButton, kCtrlShift, 100, 1400);
            dlg.Form_MouseDown(Qt::LeftButton, 0, 100, 1400);        // no keys
            dlg.Form_MouseDown(Qt::LeftButton, kCtrlShift, 500, 50); // outside
        }
        QCOMPARE(dlg.gestureCount(), static_cast<std::int16_t>(9));
        QCOMPARE(dlg.TxtMail->toPlainText(), kMail);
        dlg.Form_MouseDown(Qt::MiddleButton, kCtrlShift, 100, 1400);
        QCOMPARE(dlg.gestureCount(), static_cast<std::int16_t>(0));
        QVERIFY(dlg.TxtMail->toPlainText().startsWith(QStringLiteral("-----TESSARIN CREDITS")));
        QCOMPARE(dlg.TxtMail->toPlainText().split('\n').size(), 13);
    }

    void realMouseClickUsesFormUnits() {
        // Pixel (2, 134) is 30 x 2010 twips: x 28.2, y 1387.3 units - inside the strip.
        ScriptedUiHost ui;
        frmAbout dlg(ui);
        dlg.show();
        QTest::mouseClick(&dlg, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier,
                          QPoint(2, 134));
        QCOMPARE(dlg.gestureCount(), static_cast<std::int16_t>(1));
        // Pixel (1, 134): x 14.1 units, left of the strip.
        QTest::mouseClick(&dlg, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier,
                          QPoint(1, 134));
        QCOMPARE(dlg.gestureCount(), static_cast<std::int16_t>(1));
    }

    void clickingMailSelectsAll() {
        ScriptedUiHost ui;
        frmAbout dlg(ui);
        dlg.show();
        QTest::mouseClick(dlg.TxtMail->viewport(), Qt::LeftButton);
        QCOMPARE(dlg.TxtMail->textCursor().selectedText(), kMail);
        dlg.TxtMail->clear();
        dlg.TxtMail_Click();
        QVERIFY(!dlg.TxtMail->textCursor().hasSelection());
    }

    void okEnterAndEscClose_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("esc") << int(Qt::Key_Escape);
        QTest::newRow("ok") << 0;
    }
    void okEnterAndEscClose() {
        QFETCH(int, key);
        ScriptedUiHost ui;
        frmAbout dlg(ui);
        dlg.show();
        if (key) {
            QTest::keyClick(&dlg, static_cast<Qt::Key>(key));
        } else {
            dlg.cmdOK->click();
        }
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
