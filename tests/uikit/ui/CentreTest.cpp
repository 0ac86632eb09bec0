#include "uikit/DialogKeys.h"
#include "uikit/ScriptedUiHost.h"
#include "uikit/Twips.h"

#include <QDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

using namespace tessarin;

class CentreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centresOnTheWholeScreen_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::newRow("about box") << 4575 << 2505;
        QTest::newRow("picker") << 7920 << 4035;
        QTest::newRow("odd size") << 3345 << 1095;
    }
    void centresOnTheWholeScreen() {
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        QDialog dialog;
        MakeFixedDialog(&dialog, widthTwips, heightTwips);
        dialog.show();
        dialog.hide();
        dialog.move(3, 4); // moved away; the next showing centres it again
        dialog.show();
        const QRect screen = dialog.screen()->geometry();
        const QRect frame = dialog.frameGeometry();
        QCOMPARE(frame.left(), screen.left() + (screen.width() - frame.width()) / 2);
        QCOMPARE(frame.top(), screen.top() + (screen.height() - frame.height()) / 2);
        QCOMPARE(dialog.size(), QSize(Px(widthTwips), Px(heightTwips)));
    }

    void enterAndEscapeAsADialogTakesThem_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("bound");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("ctrl+return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("shift+escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
    }
    void enterAndEscapeAsADialogTakesThem() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, bound);
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(IsDialogEnterOrEscape(&event), bound);
    }

    void scriptedHostAnswersInOrderThenWithTheDefault() {
        ScriptedUiHost ui;
        ui.answers = {MsgAnswer::No, MsgAnswer::Cancel};
        const Message yesNo{"a\rb", "t", MsgIcon::Question, MsgButtons::YesNo};
        QCOMPARE(ui.ShowMessage(nullptr, yesNo), MsgAnswer::No);
        QCOMPARE(ui.ShowMessage(nullptr, yesNo), MsgAnswer::Cancel);
        QCOMPARE(ui.ShowMessage(nullptr, yesNo), MsgAnswer::Yes);
        QCOMPARE(ui.messages.size(), std::size_t(3));
        QCOMPARE(ui.messages[0].text, std::string("a\rb"));
        QDialog dialog;
        QCOMPARE(ui.RunModal(dialog), int(QDialog::Rejected));
        ui.onModal = [](QDialog&) { return int(QDialog::Accepted); };
        QCOMPARE(ui.RunModal(dialog), int(QDialog::Accepted));
        QCOMPARE(ui.modalClasses.size(), std::size_t(2));
    }
};

QTEST_MAIN(CentreTest)
#include "CentreTest.moc"
