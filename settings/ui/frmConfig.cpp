#include "settings/ui/frmConfig.h"

#include "i18n/QtText.h"
#include "settings/IniFile.h"
#include "settings/ui/DigitBox.h"
#include "settings/ui/LinkZoomPage.h"
#include "settings/ui/StepIcon.h"
#include "uikit/DialogKeys.h"
#include "uikit/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace tessarin {
namespace {

QString ToQString(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Places a control in twips relative to its container.
template <typename W> W* Place(W* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height));
    return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height) {
    auto* label = Place(new QLabel(caption, parent), left, top, width, height);
    label->setObjectName(ToQString(name));
    label->setAccessibleName(caption);
    return label;
}

QToolButton* MakeStepButton(QWidget* parent, const char* name, bool up, const QString& tip,
                            int left, int top) {
    auto* button = Place(new QToolButton(parent), left, top, 195, 165);
    button->setObjectName(ToQString(name));
    button->setIcon(StepIcon(up));
    button->setIconSize(QSize(7, 4));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // A click takes the focus, so that the box's focus-loss check runs
    // before the step; Tab passes them by.
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top) {
    auto* button = Place(new QPushButton(caption, parent), left, top, 1095, 375);
    button->setObjectName(ToQString(name));
    button->setAccessibleName(caption);
    // Neither Enter nor Esc belongs to a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}

} // namespace

frmConfig::frmConfig(AppSettings& settings, UiHost& ui, QWidget* parent, std::string settingsPath,
                     config::LinkDefaults linkDefaults, std::optional<double> aircraftFeet)
    : QDialog(parent), settings_(settings), ui_(ui), settingsPath_(std::move(settingsPath)),
      linkDefaults_(std::move(linkDefaults)), aircraftFeet_(aircraftFeet) {
    setObjectName(QStringLiteral("frmConfig"));
    MakeFixedDialog(this, 6105, 4530);
    // No control box: the title bar has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("オプション"));
    setAccessibleName(windowTitle());
    BuildControls();
    Form_Load();
    // Each showing is a fresh dialog, so the controls are filled once, here,
    // from the record as it stands when the dialog is opened.
    Form_Activate();
}

void frmConfig::BuildControls() {
    ChkFSActive = Place(new QCheckBox(tr("操作後ＦＳをｱｸﾃｨﾌﾞにする"), this), 300, 240, 2535, 195);
    ChkFSActive->setObjectName(QStringLiteral("ChkFSActive"));
    ChkFSActive->setAccessibleName(ChkFSActive->text());
    // In the free space right of it: Orvane's zoom (AUTOZOOM).
    ChkAutoZoom = Place(new QCheckBox(tr("自動ｽﾞｰﾑ"), this), 3000, 240, 1800, 195);
    ChkAutoZoom->setObjectName(QStringLiteral("ChkAutoZoom"));
    ChkAutoZoom->setAccessibleName(ChkAutoZoom->text());

    Frame3 = Place(new QGroupBox(tr("Orvane"), this), 180, 660, 4575, 2355);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setAccessibleName(Frame3->title());
    Label1 = MakeLabel(Frame3, "Label1", tr("カメラ切替え間隔"), 240, 480, 1515, 195);
    TxtInterval = Place(new DigitBox(2, Frame3), 2040, 420, 630, 315);
    Label6 = MakeLabel(Frame3, "Label6", tr("秒  （5～60秒）"), 2940, 480, 1395, 255);
    Label2 = MakeLabel(Frame3, "Label2", tr("機体～カメラの距離"), 120, 960, 1755, 195);
    CmbAngle = Place(new QComboBox(Frame3), 2040, 900, 2295, 315);
    Label3 = MakeLabel(Frame3, "Label3", tr("ﾀﾜｰ優先距離"), 360, 1440, 1155, 195);
    TxtMinDist = Place(new DigitBox(4, Frame3), 2040, 1380, 975, 285);
    Label8 = MakeLabel(Frame3, "Label8", tr("NM"), 3180, 1440, 555, 195);
    Label4 = MakeLabel(Frame3, "Label4", tr("ﾀﾜｰ優先高度"), 360, 1860, 1155, 195);
    TxtMinAlt = Place(new DigitBox(5, Frame3), 2040, 1800, 975, 285);
    Label7 = MakeLabel(Frame3, "Label7", tr("Feet"), 3180, 1860, 675, 195);

    Frame2 = Place(new QGroupBox(tr("長距離ビュー"), this), 180, 3180, 4575, 1215);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAccessibleName(Frame2->title());
    Label5 = MakeLabel(Frame2, "Label5", tr("長距離ビューの頻度"), 180, 420, 1815, 195);
    CmbLongView = Place(new QComboBox(Frame2), 2040, 360, 2295, 315);
    Label9 = MakeLabel(Frame2, "Label9", tr("切替え間隔"), 540, 840, 1215, 195);
    TxtLongInt = Place(new DigitBox(2, Frame2), 2040, 780, 630, 315);
    Label10 = MakeLabel(Frame2, "Label10", tr("秒 （5～60秒）"), 2940, 840, 1335, 195);

    // The step buttons belong to the form, laid over the frames at the right
    // edge of their boxes.
    cmdIntUp = MakeStepButton(this, "cmdIntUp", true, tr("間隔を1秒長くする"), 2850, 1080);
    cmdIntDown = MakeStepButton(this, "cmdIntDown", false, tr("間隔を1秒短くする"), 2850, 1230);
    cmdLIntUp =
        MakeStepButton(this, "cmdLIntUp", true, tr("長距離ビューの間隔を1秒長くする"), 2850, 3960);
    cmdLIntDown = MakeStepButton(this, "cmdLIntDown", false, tr("長距離ビューの間隔を1秒短くする"),
                                 2850, 4110);

    CmdOK = MakeButton(this, "CmdOK", tr("OK"), 4920, 120);
    CmdCancel = MakeButton(this, "CmdCancel", tr("ｷｬﾝｾﾙ"), 4920, 600);
    cmdDefault = MakeButton(this, "cmdDefault", tr("ﾃﾞﾌｫﾙﾄ"), 4920, 1320);
    // The second page lies over the first one's controls, which keep their
    // places; the button below "ﾃﾞﾌｫﾙﾄ" turns between the two.
    cmdPage = MakeButton(this, "cmdPage", tr("接続･ｽﾞｰﾑ"), 4920, 1800);
    PageLinkZoom = new LinkZoomPage(this);
    PageLinkZoom->SetAircraftLength(config::AircraftLengthText(aircraftFeet_));
    PageLinkZoom->hide();

    struct Box {
        DigitBox* box;
        const char* name;
        QString accessible;
    };
    for (const Box& b : {Box{TxtInterval, "TxtInterval", tr("カメラ切替え間隔（秒）")},
                         Box{TxtMinDist, "TxtMinDist", tr("ﾀﾜｰ優先距離（NM）")},
                         Box{TxtMinAlt, "TxtMinAlt", tr("ﾀﾜｰ優先高度（Feet）")},
                         Box{TxtLongInt, "TxtLongInt", tr("長距離ビューの切替え間隔（秒）")}}) {
        b.box->setObjectName(ToQString(b.name));
        b.box->setAccessibleName(b.accessible);
    }
    TxtMinDist->setAlignment(Qt::AlignRight);
    TxtMinAlt->setAlignment(Qt::AlignRight);
    CmbAngle->setObjectName(QStringLiteral("CmbAngle"));
    CmbAngle->setAccessibleName(Label2->text());
    CmbLongView->setObjectName(QStringLiteral("CmbLongView"));
    CmbLongView->setAccessibleName(Label5->text());
    Label1->setBuddy(TxtInterval);
    Label2->setBuddy(CmbAngle);
    Label3->setBuddy(TxtMinDist);
    Label4->setBuddy(TxtMinAlt);
    Label5->setBuddy(CmbLongView);
    Label9->setBuddy(TxtLongInt);

    // Tab goes down the form, then to the buttons on the right.
    std::vector<QWidget*> order{ChkFSActive, ChkAutoZoom, TxtInterval, CmbAngle,
                                TxtMinDist,  TxtMinAlt,   CmbLongView, TxtLongInt};
    for (QWidget* w : PageLinkZoom->TabOrder())
        order.push_back(w);
    order.insert(order.end(), {CmdOK, CmdCancel, cmdDefault, cmdPage});
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    TxtInterval->keyFilter = [this](char32_t c) { return TxtInterval_KeyPress(c); };
    TxtLongInt->keyFilter = [this](char32_t c) { return TxtLongInt_KeyPress(c); };
    TxtMinDist->keyFilter = [this](char32_t c) { return TxtMinDist_KeyPress(c); };
    TxtMinAlt->keyFilter = [this](char32_t c) { return TxtMinAlt_KeyPress(c); };
    connect(TxtInterval, &DigitBox::gotFocus, this, &frmConfig::TxtInterval_GotFocus);
    connect(TxtLongInt, &DigitBox::gotFocus, this, &frmConfig::TxtLongInt_GotFocus);
    connect(TxtMinDist, &DigitBox::gotFocus, this, &frmConfig::TxtMinDist_GotFocus);
    connect(TxtMinAlt, &DigitBox::gotFocus, this, &frmConfig::TxtMinAlt_GotFocus);
    connect(TxtInterval, &DigitBox::lostFocus, this, &frmConfig::TxtInterval_LostFocus);
    connect(TxtLongInt, &DigitBox::lostFocus, this, &frmConfig::TxtLongInt_LostFocus);
    connect(TxtMinDist, &DigitBox::lostFocus, this, &frmConfig::TxtMinDist_LostFocus);
    connect(TxtMinAlt, &DigitBox::lostFocus, this, &frmConfig::TxtMinAlt_LostFocus);
    connect(cmdIntUp, &QToolButton::clicked, this, &frmConfig::cmdIntUp_Click);
    connect(cmdIntDown, &QToolButton::clicked, this, &frmConfig::cmdIntDown_Click);
    connect(cmdLIntUp, &QToolButton::clicked, this, &frmConfig::cmdLIntUp_Click);
    connect(cmdLIntDown, &QToolButton::clicked, this, &frmConfig::cmdLIntDown_Click);
    connect(CmdOK, &QPushButton::clicked, this, &frmConfig::cmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmConfig::CmdCancel_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &frmConfig::cmdDefault_Click);
    connect(cmdPage, &QPushButton::clicked, this, &frmConfig::cmdPage_Click);
}

void frmConfig::Form_Load() {
    for (const config::Choice& c : config::kAngleChoices)
        CmbAngle->addItem(Q(c.text), c.data);
    for (const config::Choice& c : config::kLongViewChoices) {
        CmbLongView->addItem(Q(c.text), c.data);
    }
    CmbAngle->setCurrentIndex(-1);
    CmbLongView->setCurrentIndex(-1);
    CentreOnScreen(this);
}

void frmConfig::Form_Activate() {
    ShowForm(config::FormFromSettings(settings_));
    linkShown_ = config::LinkFormFromSettings(settings_, linkDefaults_, aircraftFeet_);
    PageLinkZoom->Show(linkShown_);
}

void frmConfig::TxtInterval_GotFocus() {
    SelectAll(TxtInterval);
}
void frmConfig::TxtLongInt_GotFocus() {
    SelectAll(TxtLongInt);
}
void frmConfig::TxtMinDist_GotFocus() {
    SelectAll(TxtMinDist);
}
void frmConfig::TxtMinAlt_GotFocus() {
    SelectAll(TxtMinAlt);
}

bool frmConfig::TxtInterval_KeyPress(char32_t key) const {
    return config::KeyPasses(key);
}
bool frmConfig::TxtLongInt_KeyPress(char32_t key) const {
    return config::KeyPasses(key);
}
bool frmConfig::TxtMinDist_KeyPress(char32_t key) const {
    return config::KeyPasses(key);
}
bool frmConfig::TxtMinAlt_KeyPress(char32_t key) const {
    return config::KeyPasses(key);
}

void frmConfig::TxtInterval_LostFocus() {
    CheckOnFocusLoss(TxtInterval, &config::IntervalLostFocus);
}
void frmConfig::TxtLongInt_LostFocus() {
    CheckOnFocusLoss(TxtLongInt, &config::IntervalLostFocus);
}
void frmConfig::TxtMinDist_LostFocus() {
    CheckOnFocusLoss(TxtMinDist, &config::AmountLostFocus);
}
void frmConfig::TxtMinAlt_LostFocus() {
    CheckOnFocusLoss(TxtMinAlt, &config::AmountLostFocus);
}

void frmConfig::cmdIntUp_Click() {
    Step(TxtInterval, &config::StepUp);
}
void frmConfig::cmdIntDown_Click() {
    Step(TxtInterval, &config::StepDown);
}
void frmConfig::cmdLIntUp_Click() {
    Step(TxtLongInt, &config::StepUp);
}
void frmConfig::cmdLIntDown_Click() {
    Step(TxtLongInt, &config::StepDown);
}

void frmConfig::cmdDefault_Click() {
    // The page in sight only: the other keeps what the user sees there.
    if (!PageLinkZoom->isHidden())
        PageLinkZoom->Show(config::DefaultLinkForm(linkDefaults_, aircraftFeet_));
    else
        ShowForm(config::DefaultForm());
}

void frmConfig::cmdPage_Click() {
    ShowPage(PageLinkZoom->isHidden());
}

void frmConfig::cmdOK_Click() {
    const Message bad{config::kBadInputMessage, config::kTitle, MsgIcon::Information,
                      MsgButtons::Ok};
    if (!InputsAreValid()) {
        ShowPage(false);
        ui_.ShowMessage(this, bad);
        return;
    }
    const config::LinkForm link = PageLinkZoom->Read();
    if (const auto field = config::FirstBadLinkField(link, linkShown_)) {
        ShowPage(true);
        ui_.ShowMessage(this, bad);
        PageLinkZoom->Focus(*field);
        return;
    }
    // Both pages in one step: a camera step sees all old or all new values.
    AppSettings s = settings_;
    config::StoreForm(ReadForm(), s);
    config::StoreLinkForm(link, linkShown_, s);
    settings_ = s;
    SaveSettings(settingsPath_, settings_);
    accept();
}

void frmConfig::ShowPage(bool linkPage) {
    if (linkPage == !PageLinkZoom->isHidden())
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{ChkFSActive, ChkAutoZoom, Frame3, Frame2,
                                                      cmdIntUp, cmdIntDown, cmdLIntUp, cmdLIntDown})
        w->setVisible(!linkPage);
    PageLinkZoom->setVisible(linkPage);
    cmdPage->setText(linkPage ? tr("Orvane") : tr("接続･ｽﾞｰﾑ"));
    cmdPage->setAccessibleName(cmdPage->text());
}

void frmConfig::CmdCancel_Click() {
    reject();
}

void frmConfig::keyPressEvent(QKeyEvent* event) {
    // No default or cancel button: Enter and Escape do nothing.
    if (IsDialogEnterOrEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmConfig::closeEvent(QCloseEvent* event) {
    // Only OK and Cancel close the dialog (QDialog::done() bypasses this).
    event->ignore();
}

bool frmConfig::InputsAreValid() const {
    return config::InputsAreValid(ReadForm());
}

config::ConfigForm frmConfig::ReadForm() const {
    config::ConfigForm f;
    f.fsActive = ChkFSActive->isChecked();
    f.autoZoom = ChkAutoZoom->isChecked();
    f.interval = Text(TxtInterval);
    f.angleIndex = CmbAngle->currentIndex();
    f.minDist = Text(TxtMinDist);
    f.minAlt = Text(TxtMinAlt);
    f.longViewIndex = CmbLongView->currentIndex();
    f.longInterval = Text(TxtLongInt);
    return f;
}

void frmConfig::ShowForm(const config::ConfigForm& f) {
    ChkFSActive->setChecked(f.fsActive);
    ChkAutoZoom->setChecked(f.autoZoom);
    TxtInterval->setText(QString::fromStdString(f.interval));
    CmbAngle->setCurrentIndex(f.angleIndex);
    TxtMinDist->setText(QString::fromStdString(f.minDist));
    TxtMinAlt->setText(QString::fromStdString(f.minAlt));
    CmbLongView->setCurrentIndex(f.longViewIndex);
    TxtLongInt->setText(QString::fromStdString(f.longInterval));
}

void frmConfig::SelectAll(DigitBox* box) {
    if (!box->text().isEmpty())
        box->setSelection(0, static_cast<int>(box->text().size()));
}

void frmConfig::CheckOnFocusLoss(DigitBox* box, config::FocusLoss (*rule)(const std::string&)) {
    const config::FocusLoss r = rule(Text(box));
    // The report shows the text as the user left it; the clamp comes after.
    if (r.invalid) {
        ui_.ShowMessage(this, Message{config::kBadFieldMessage, config::kTitle,
                                      MsgIcon::Information, MsgButtons::Ok});
        box->setFocus(Qt::OtherFocusReason);
    }
    if (r.text != Text(box))
        box->setText(QString::fromStdString(r.text));
    if (r.invalid)
        SelectAll(box);
}

void frmConfig::Step(DigitBox* box, std::string (*rule)(const std::string&)) {
    const std::string stepped = rule(Text(box));
    if (stepped != Text(box))
        box->setText(QString::fromStdString(stepped));
    box->setFocus(Qt::OtherFocusReason);
    SelectAll(box);
}

} // namespace tessarin
