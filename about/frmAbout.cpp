#include "about/frmAbout.h"

#include "about/AboutTexts.h"
#include "about/AppIcon.h"
#include "i18n/QtText.h"
#include "uikit/Twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tessarin {
namespace {

// One etched line: a shadow line with a highlight line just below it.
QFrame* SeparatorLine(QWidget* parent, int yTwips, QPalette::ColorRole role) {
    auto* line = new QFrame(parent);
    line->setGeometry(Px(32), Px(yTwips), Px(4522) - Px(32), 1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, parent->palette().color(role));
    line->setPalette(pal);
    line->setAccessibleName(QCoreApplication::translate("tessarin::frmAbout", "separator"));
    return line;
}

} // namespace

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= AboutGesture::kShift;
    if (modifiers & Qt::ControlModifier)
        state |= AboutGesture::kCtrl;
    if (modifiers & Qt::AltModifier)
        state |= AboutGesture::kAlt;
    return state;
}

frmAbout::frmAbout(UiHost& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("frmAbout"));
    MakeFixedDialog(this, 4575, 2505);
    // No control box: OK, Enter or Esc close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowIcon(TessarinIcon());

    picIcon = new QLabel(this);
    picIcon->setGeometry(TwipsRect(240, 240, 540, 540));
    picIcon->setPixmap(TessarinIconPixmap(32));
    picIcon->setAccessibleName(QStringLiteral("picIcon"));

    lblTitle = new QLabel(tr("ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ"), this);
    lblTitle->setGeometry(TwipsRect(960, 420, 1785, 360));
    lblVersion = new QLabel(tr("ﾊﾞｰｼﾞｮﾝ"), this);
    // Wider than designed, to the form's edge: the version reads "1.01.0004"
    // as --version says it, longer than the three digits the box was drawn for.
    lblVersion->setGeometry(TwipsRect(2820, 420, 1725, 225));
    lblDescription = new QLabel(tr("ｱﾌﾟﾘｹｰｼｮﾝの説明"), this);
    // A little larger than designed: the fallback fonts set text a little wider and taller.
    lblDescription->setGeometry(TwipsRect(840, 900, 3675, 840));
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : {lblTitle, lblDescription}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(pal);
    }

    Label1 = new QLabel(tr("e-mail:"), this);
    Label1->setGeometry(TwipsRect(960, 1740, 675, 255));

    TxtMail = new QPlainTextEdit(this);
    TxtMail->setGeometry(TwipsRect(1740, 1740, 2235, 285));
    TxtMail->setReadOnly(true);
    TxtMail->setFrameShape(QFrame::NoFrame);
    TxtMail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtMail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtMail->document()->setDocumentMargin(0);
    {
        QPalette pal = TxtMail->palette();
        pal.setColor(QPalette::Base, palette().color(QPalette::Button));
        TxtMail->setPalette(pal);
    }
    TxtMail->viewport()->installEventFilter(this);

    SeparatorLine(this, 2040, QPalette::Dark);
    SeparatorLine(this, 2055, QPalette::Light);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setGeometry(TwipsRect(1620, 2116, 1310, 345));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    TxtMail->setAccessibleName(QStringLiteral("TxtMail"));
    cmdOK->setAccessibleName(cmdOK->text());

    Form_Load();
}

void frmAbout::Form_Load() {
    setWindowTitle(ToQString(about::Caption()));
    lblVersion->setText(ToQString(about::VersionText()));
    lblTitle->setText(ToQString(about::TitleText()));
    lblDescription->setText(ToQString(about::LabelDisplayText(about::DescriptionText())));
    TxtMail->setPlainText(ToQString(about::ContactAddress()));
    // A screen reader reads out what the label shows.
    for (QLabel* l : {lblTitle, lblVersion, lblDescription, Label1})
        l->setAccessibleName(l->text());
    gesture_.GestureCount = 0;
}

void frmAbout::Form_MouseDown(Qt::MouseButton, int shiftState, double x, double y) {
    if (gesture_.Click(shiftState, x, y)) {
        // CR LF inside the block is one line break for the text box.
        QString block = ToQString(about::CreditsBlock());
        block.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        TxtMail->setPlainText(block);
    }
}

void frmAbout::mousePressEvent(QMouseEvent* event) {
    // Only clicks on the bare form reach this handler; controls take their own.
    const QPointF pos = event->position();
    const double x = pos.x() * kTwipsPerPixel / AboutGesture::kTwipsPerUnitX;
    const double y = pos.y() * kTwipsPerPixel / AboutGesture::kTwipsPerUnitY;
    Form_MouseDown(event->button(), ShiftStateOf(event->modifiers()), x, y);
    QDialog::mousePressEvent(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtMail->viewport() && event->type() == QEvent::MouseButtonRelease) {
        TxtMail_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::TxtMail_Click() {
    if (!TxtMail->toPlainText().isEmpty())
        TxtMail->selectAll();
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::reject() {
    // Esc presses OK.
    cmdOK_Click();
}

} // namespace tessarin
