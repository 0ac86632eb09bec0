#include "tests/manager/ui/LayoutTest.h"

#include "tests/manager/ui/ManagerHarness.h"
#include "tests/support/qt/Screenshot.h"
#include "uikit/Twips.h"

#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace tessarin {

using testing_support::ManagerHarness;
using testing_support::RecordLine;
using testing_support::U;

void LayoutTest::captionSizeAndFrame() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    QCOMPARE(h.dialog->windowTitle(), U("ﾃﾞｰﾀ管理"));
    QCOMPARE(h.dialog->size(), QSize(Px(6525), Px(4905)));
    QCOMPARE(h.dialog->minimumSize(), h.dialog->maximumSize());
    const Qt::WindowFlags flags = h.dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QCOMPARE(h.dialog->font().pointSizeF(), 9.75);
    QCOMPARE(h.dialog->font().families().value(0), U("ＭＳ Ｐゴシック"));
    QVERIFY(!h.check("ChkNewData")->isChecked());
    // Centred on the screen.
    const QPoint offset =
        h.dialog->frameGeometry().center() - h.dialog->screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

void LayoutTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    QTest::newRow("ChkNewData") << "ChkNewData" << U("新規追加") << TwipsRect(360, 180, 1215, 255);
    QTest::newRow("CmdSave") << "CmdSave" << U("登録") << TwipsRect(3120, 120, 1035, 375);
    QTest::newRow("CmdDelete") << "CmdDelete" << U("削除") << TwipsRect(4260, 120, 1035, 375);
    QTest::newRow("CmdClose") << "CmdClose" << U("閉じる") << TwipsRect(5520, 120, 915, 375);
    QTest::newRow("LstAp") << "LstAp" << QString() << TwipsRect(180, 780, 2895, 3960);
    QTest::newRow("ChkAp") << "ChkAp" << U("空港") << TwipsRect(3300, 780, 795, 255);
    QTest::newRow("ChkFav") << "ChkFav" << U("お気に入り") << TwipsRect(4140, 780, 1215, 255);
    QTest::newRow("ChkEtc") << "ChkEtc" << U("その他") << TwipsRect(5460, 780, 915, 255);
    QTest::newRow("TxtID") << "TxtID" << QString() << TwipsRect(3300, 1380, 795, 285);
    QTest::newRow("TxtApName") << "TxtApName" << QString() << TwipsRect(3300, 1980, 2955, 285);
    QTest::newRow("TxtApSpot") << "TxtApSpot" << QString() << TwipsRect(3300, 2580, 2955, 285);
    QTest::newRow("TxtLat") << "TxtLat" << QString() << TwipsRect(3300, 3180, 2175, 285);
    QTest::newRow("TxtLon") << "TxtLon" << QString() << TwipsRect(3300, 3780, 2175, 285);
    QTest::newRow("TxtAlt") << "TxtAlt" << QString() << TwipsRect(3300, 4380, 1035, 285);
}

void LayoutTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    ManagerHarness h;
    QVERIFY(h.Open({}));
    auto* widget = h.dialog->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), place);
    if (!caption.isEmpty()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), caption);
    }
}

void LayoutTest::labels_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("ID") << "TxtID" << U("ＩＤ") << QPoint(Px(3360), Px(1200));
    QTest::newRow("name") << "TxtApName" << U("空港名") << QPoint(Px(3360), Px(1740));
    QTest::newRow("place") << "TxtApSpot" << U("場所") << QPoint(Px(3360), Px(2340));
    QTest::newRow("lat") << "TxtLat" << U("緯度") << QPoint(Px(3360), Px(2940));
    QTest::newRow("lon") << "TxtLon" << U("経度") << QPoint(Px(3360), Px(3540));
    QTest::newRow("alt") << "TxtAlt" << U("高度") << QPoint(Px(3360), Px(4140));
}

void LayoutTest::labels() {
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QPoint, at);
    ManagerHarness h;
    QVERIFY(h.Open({}));
    QLabel* found = nullptr;
    for (QLabel* label : h.dialog->findChildren<QLabel*>()) {
        if (label->buddy() == h.dialog->findChild<QWidget*>(box)) {
            found = label;
        }
    }
    QVERIFY(found != nullptr);
    QCOMPARE(found->text(), caption);
    QCOMPARE(found->pos(), at);
}

void LayoutTest::lengthLimits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("limit");
    QTest::newRow("ID") << "TxtID" << 4;
    QTest::newRow("name") << "TxtApName" << 255;
    QTest::newRow("place") << "TxtApSpot" << 255;
    QTest::newRow("lat") << "TxtLat" << 32767;
    QTest::newRow("lon") << "TxtLon" << 32767;
    QTest::newRow("alt") << "TxtAlt" << 6;
}

void LayoutTest::lengthLimits() {
    QFETCH(QString, box);
    QFETCH(int, limit);
    ManagerHarness h;
    QVERIFY(h.Open({}));
    auto* edit = h.dialog->findChild<QLineEdit*>(box);
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->maxLength(), limit);
}

void LayoutTest::etchedSeparator() {
    ManagerHarness h;
    QVERIFY(h.Open({}));
    const QImage image = h.dialog->grab().toImage();
    const QPalette& palette = h.dialog->palette();
    for (const int x : {0, h.dialog->width() / 2, h.dialog->width() - 1}) {
        QCOMPARE(image.pixelColor(x, Px(600)).rgb(), palette.color(QPalette::Dark).rgb());
        QCOMPARE(image.pixelColor(x, Px(615)).rgb(), palette.color(QPalette::Light).rgb());
    }
    QVERIFY(palette.color(QPalette::Dark) != palette.color(QPalette::Window));
}

void LayoutTest::tabOrder() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    const QStringList expected{"LstAp",     "ChkAp",     "ChkFav",   "ChkEtc",     "TxtID",
                               "TxtApName", "TxtApSpot", "TxtLat",   "TxtLon",     "TxtAlt",
                               "CmdSave",   "CmdDelete", "CmdClose", "ChkNewData", "LstAp"};
    QCOMPARE(QApplication::focusWidget(), h.list());
    QStringList seen{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
}

void LayoutTest::noDefaultOrCancelButton() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    for (QPushButton* button : h.dialog->findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }
    // Enter in a box presses nothing: no message, nothing stored.
    h.box("TxtApName")->setFocus();
    QTest::keyClick(h.box("TxtApName"), Qt::Key_Return);
    QVERIFY(h.ui.messages.empty());
    QVERIFY(h.dialog->isVisible());
}

void LayoutTest::everyControlHasAnAccessibleName() {
    ManagerHarness h;
    QVERIFY(h.Open({}));
    for (QWidget* widget : h.dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    }
}

void LayoutTest::screenshots() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("東京国際空港", "管制塔", "RJTT"),
                    RecordLine("成田国際空港", "第1ﾀｰﾐﾅﾙ", "RJAA"),
                    RecordLine("大阪国際空港", "", "RJOO")}));
    QVERIFY(testsupport::SaveScreenshot(*h.dialog, QStringLiteral("manager-browse")));
    h.check("ChkNewData")->click();
    h.Type("TxtID", QStringLiteral("rjfk"));
    QVERIFY(testsupport::SaveScreenshot(*h.dialog, QStringLiteral("manager-new-entry")));
    QCOMPARE(h.box("TxtID")->text(), QStringLiteral("RJFK"));
}

} // namespace tessarin
