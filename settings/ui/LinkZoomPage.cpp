#include "settings/ui/LinkZoomPage.h"

#include "settings/ui/DigitBox.h"
#include "uikit/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tessarin {
namespace {

template <typename W> W* Place(W* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height));
    return w;
}

// A label with its box: the box takes the label's text as its accessible name.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy, int left,
                int top, int width) {
    auto* label = Place(new QLabel(text, parent), left, top, width, 195);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(text);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
        buddy->setAccessibleName(text);
    }
    return label;
}

QLabel* Unit(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    return Caption(parent, name, text, nullptr, left, top, width);
}

std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}

} // namespace

LinkZoomPage::LinkZoomPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageLinkZoom"));
    setGeometry(TwipsRect(0, 0, 4860, 4530));

    FrameLink = Place(new QGroupBox(tr("ｼﾐｭﾚｰﾀｰとの接続"), this), 180, 120, 4575, 2655);
    FrameLink->setObjectName(QStringLiteral("FrameLink"));
    FrameLink->setAccessibleName(FrameLink->title());
    TxtHost = Place(new QLineEdit(FrameLink), 1560, 360, 2775, 315);
    TxtHost->setObjectName(QStringLiteral("TxtHost"));
    Caption(FrameLink, "LblHost", tr("ﾎｽﾄ"), TxtHost, 240, 420, 1260);
    TxtPort = Place(new DigitBox(5, FrameLink), 1560, 780, 975, 315);
    TxtPort->setObjectName(QStringLiteral("TxtPort"));
    TxtPort->keyFilter = &config::NumberKeyPasses;
    Caption(FrameLink, "LblPort", tr("ﾎﾟｰﾄ"), TxtPort, 240, 840, 1260);
    Unit(FrameLink, "LblPortRange", tr("(1～65535)"), 2640, 840, 1695);
    TxtTimeout = Place(new DigitBox(10, FrameLink), 1560, 1200, 975, 315);
    TxtTimeout->setObjectName(QStringLiteral("TxtTimeout"));
    TxtTimeout->keyFilter = &config::SecondsKeyPasses;
    Caption(FrameLink, "LblTimeout", tr("応答待ち時間"), TxtTimeout, 240, 1260, 1260);
    Unit(FrameLink, "LblTimeoutUnit", tr("秒 (0.001～600)"), 2640, 1260, 1695);
    TxtWindowClass = Place(new QLineEdit(FrameLink), 1560, 1620, 2775, 315);
    TxtWindowClass->setObjectName(QStringLiteral("TxtWindowClass"));
    TxtWindowClass->setToolTip(tr("FlightGear は osgViewer、ﾃﾞﾓｼﾐｭﾚｰﾀｰは tessarin-demosim"));
    Caption(FrameLink, "LblWindowClass", tr("ｳｨﾝﾄﾞｳのｸﾗｽ"), TxtWindowClass, 240, 1680, 1260);
    ChkSelectView = Place(new QCheckBox(tr("ﾀﾜｰを動かすとき Tower View に切り替える"), FrameLink),
                          240, 2100, 4215, 255);
    ChkSelectView->setObjectName(QStringLiteral("ChkSelectView"));
    ChkSelectView->setAccessibleName(ChkSelectView->text());

    FrameZoom = Place(new QGroupBox(tr("自動ｽﾞｰﾑ"), this), 180, 2940, 4575, 1455);
    FrameZoom->setObjectName(QStringLiteral("FrameZoom"));
    FrameZoom->setAccessibleName(FrameZoom->title());
    TxtZoomShare = Place(new DigitBox(3, FrameZoom), 2040, 360, 630, 315);
    TxtZoomShare->setObjectName(QStringLiteral("TxtZoomShare"));
    TxtZoomShare->keyFilter = &config::NumberKeyPasses;
    Caption(FrameZoom, "LblZoomShare", tr("機体が写る幅"), TxtZoomShare, 240, 420, 1740);
    Unit(FrameZoom, "LblZoomShareUnit", tr("％ (1～100)"), 2760, 420, 1695);
    ChkLengthAuto =
        Place(new QCheckBox(tr("機体の長さは FlightGear から"), FrameZoom), 240, 780, 4215, 255);
    ChkLengthAuto->setObjectName(QStringLiteral("ChkLengthAuto"));
    ChkLengthAuto->setAccessibleName(ChkLengthAuto->text());
    TxtZoomLength = Place(new DigitBox(5, FrameZoom), 2040, 1080, 975, 315);
    TxtZoomLength->setObjectName(QStringLiteral("TxtZoomLength"));
    TxtZoomLength->keyFilter = &config::NumberKeyPasses;
    TxtZoomLength->setAlignment(Qt::AlignRight);
    Caption(FrameZoom, "LblZoomLength", tr("機体の長さ"), TxtZoomLength, 240, 1140, 1740);
    Unit(FrameZoom, "LblZoomLengthUnit", tr("Feet"), 3180, 1140, 675);

    connect(ChkLengthAuto, &QCheckBox::toggled, this, &LinkZoomPage::LengthAutoToggled);
}

void LinkZoomPage::Show(const config::LinkForm& f) {
    TxtHost->setText(QString::fromStdString(f.host));
    TxtPort->setText(QString::fromStdString(f.port));
    TxtTimeout->setText(QString::fromStdString(f.timeout));
    TxtWindowClass->setText(QString::fromStdString(f.windowClass));
    ChkSelectView->setChecked(f.selectView);
    TxtZoomShare->setText(QString::fromStdString(f.zoomShare));
    if (!f.lengthFromAircraft)
        ownLength_ = f.zoomLength;
    const QSignalBlocker quiet(ChkLengthAuto);
    ChkLengthAuto->setChecked(f.lengthFromAircraft);
    TxtZoomLength->setText(QString::fromStdString(f.zoomLength));
    TxtZoomLength->setEnabled(!f.lengthFromAircraft);
}

config::LinkForm LinkZoomPage::Read() const {
    config::LinkForm f;
    f.host = Text(TxtHost);
    f.port = Text(TxtPort);
    f.timeout = Text(TxtTimeout);
    f.windowClass = Text(TxtWindowClass);
    f.selectView = ChkSelectView->isChecked();
    f.zoomShare = Text(TxtZoomShare);
    f.lengthFromAircraft = ChkLengthAuto->isChecked();
    f.zoomLength = Text(TxtZoomLength);
    return f;
}

std::vector<QWidget*> LinkZoomPage::TabOrder() const {
    return {TxtHost,       TxtPort,      TxtTimeout,    TxtWindowClass,
            ChkSelectView, TxtZoomShare, ChkLengthAuto, TxtZoomLength};
}

void LinkZoomPage::Focus(config::LinkField field) {
    QLineEdit* boxes[] = {TxtHost,        TxtPort,      TxtTimeout,
                          TxtWindowClass, TxtZoomShare, TxtZoomLength};
    QLineEdit* box = boxes[static_cast<int>(field)];
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void LinkZoomPage::LengthAutoToggled(bool fromAircraft) {
    // The box shows the aircraft's length, greyed, while it counts; the
    // user's own comes back when the box is theirs again.
    if (fromAircraft) {
        ownLength_ = Text(TxtZoomLength);
        TxtZoomLength->setText(QString::fromStdString(aircraftLength_));
    } else if (!ownLength_.empty()) {
        TxtZoomLength->setText(QString::fromStdString(ownLength_));
    }
    TxtZoomLength->setEnabled(!fromAircraft);
}

} // namespace tessarin
