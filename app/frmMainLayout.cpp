// The main window's controls and menus, placed in twips.
#include "app/MainTexts.h"
#include "app/ToolbarImages.h"
#include "app/TowerListView.h"
#include "app/WindowRules.h"
#include "app/frmMain.h"
#include "i18n/QtText.h"
#include "uikit/Twips.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace tessarin {
namespace {

QPushButton* PictureButton(QWidget* parent, const char* name, QRect place, const QString& tip,
                           const QString& accessibleName) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->setAccessibleName(accessibleName);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A one-pixel rule across the window; two of them make the etched line under
// the menu bar.
QFrame* Rule(QWidget* parent, const char* name, int yTwips, QPalette::ColorRole role) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    f->setBackgroundRole(role);
    f->setGeometry(0, Px(yTwips), Px(kDebugWidth), 1);
    f->setAccessibleName(QCoreApplication::translate("tessarin::frmMain", "区切り線"));
    return f;
}

} // namespace

void frmMain::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    picWinOpen_ = QIcon(WinOpenImage());
    picWinClose_ = QIcon(WinCloseImage());
    orvaneOnImage_ = QIcon(OrvaneOnImage());
    orvaneOffImage_ = QIcon(OrvaneOffImage());

    Line1 = Rule(client, "Line1", 0, QPalette::Mid);
    Line2 = Rule(client, "Line2", 16, QPalette::Light);
    Line3 = Rule(client, "Line3", 465, QPalette::Mid);

    cmdWinMode = PictureButton(client, "cmdWinMode", TwipsRect(33, 60, 270, 360),
                               tr("一覧の表示切替"), tr("一覧の表示切替"));
    cmdWinMode->setIconSize(QSize(12, 16));
    cmdPlaneFs = PictureButton(client, "cmdPlaneFs", TwipsRect(405, 60, 610, 360),
                               Q(texts::kTipPlaneFs), Q(texts::kTipPlaneFs));
    cmdPlaneFs->setIcon(QIcon(PlaneToTowerImage()));
    cmdPlaneFs->setIconSize(QSize(34, 18));
    CmdAddData = PictureButton(client, "CmdAddData", TwipsRect(1020, 60, 610, 360),
                               Q(texts::kTipAddData), Q(texts::kTipAddData));
    CmdAddData->setIcon(QIcon(RegisterImage()));
    CmdAddData->setIconSize(QSize(34, 18));
    // The last two stop three pixels short of the client's right edge, so
    // that the options button's frame shows whole.
    CmdOrvane = PictureButton(client, "CmdOrvane", TwipsRect(1710, 60, 1170, 360),
                              Q(texts::kTipOrvane), Q(texts::kTipOrvane));
    QFont bold = CmdOrvane->font();
    bold.setBold(true);
    CmdOrvane->setFont(bold);
    CmdOrvane->setIconSize(QSize(72, 18));
    Command1 = PictureButton(client, "Command1", TwipsRect(2895, 60, 360, 360),
                             Q(texts::kTipOptions), Q(texts::kTipOptions));
    Command1->setIcon(QIcon(OptionsImage()));
    Command1->setIconSize(QSize(18, 18));

    constexpr int optPlaces[4][2] = {{240, 540}, {240, 780}, {1800, 540}, {1800, 780}};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(Q(texts::kCategories[i]), client);
        o->setObjectName(QStringLiteral("OptInpType_%1").arg(i));
        o->setGeometry(TwipsRect(optPlaces[i][0], optPlaces[i][1], 1455, 255));
        o->setAccessibleName(Q(texts::kCategories[i]));
        OptInpType[static_cast<std::size_t>(i)] = o;
    }

    LstAp = new TowerListView(client);
    LstAp->setObjectName(QStringLiteral("LstAp"));
    LstAp->setGeometry(TwipsRect(113, 1080, 3105, 2985));
    LstAp->setAccessibleName(tr("ﾀﾜｰ一覧"));

    LstDebug = new QListWidget(client);
    LstDebug->setObjectName(QStringLiteral("LstDebug"));
    LstDebug->setGeometry(TwipsRect(60, 4560, 4995, 2985));
    LstDebug->setFont(FixedGothic());
    LstDebug->setAccessibleName(tr("ﾃﾞﾊﾞｯｸﾞ記録"));

    Label2 = new QLabel(Q(texts::kLabel2), client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(FixedGothic());
    Label2->move(Px(3600), Px(4320));
    Label2->adjustSize();
    Label2->setAccessibleName(Q(texts::kLabel2));

    Label1 = new QLabel(Q(texts::kLabel1), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(FixedGothic());
    Label1->move(Px(3720), Px(2040));
    Label1->adjustSize();
    Label1->setAccessibleName(Q(texts::kLabel1));

    TimOrvane = new QTimer(this);
    TimOrvane->setObjectName(QStringLiteral("TimOrvane"));
    TimGetPPos = new QTimer(this);
    TimGetPPos->setObjectName(QStringLiteral("TimGetPPos"));
    TimGetPPos->setInterval(OrvaneSession::kSampleIntervalMs);

    // Holds the keyboard focus after toolbar commands, so that no visible
    // control keeps a focus frame; it lies outside every window size.
    PicDual = new QWidget(client);
    PicDual->setObjectName(QStringLiteral("PicDual"));
    PicDual->setGeometry(TwipsRect(6000, 240, 375, 255));
    // Never a Tab stop: the commands give it the focus themselves.
    PicDual->setFocusPolicy(Qt::NoFocus);
    PicDual->setAccessibleName(tr("ﾌｫｰｶｽ保持"));

    for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->focusPolicy() & Qt::TabFocus)
            tabStops_.emplace_back(w, w->focusPolicy());
    }
}

// A control outside the window's current size is not shown: it takes no
// Tab stop, or the focus would vanish into it.
void frmMain::UpdateTabStops() {
    const QRect shown = centralWidget()->rect();
    for (const auto& [w, policy] : tabStops_)
        w->setFocusPolicy(shown.intersects(w->geometry()) ? policy : Qt::NoFocus);
}

void frmMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu(Q(texts::kMenuFile));
    mnuImport = file->addAction(Q(texts::kMenuImport));
    mnuImport->setObjectName(QStringLiteral("mnuImport"));
    mnuStartFlightGear = file->addAction(Q(texts::kMenuStartFlightGear));
    mnuStartFlightGear->setObjectName(QStringLiteral("mnuStartFlightGear"));
    file->addSeparator();
    mnuExit = file->addAction(Q(texts::kMenuExit));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    QMenu* tools = menuBar()->addMenu(Q(texts::kMenuTools));
    mnuManager = tools->addAction(Q(texts::kMenuManager));
    mnuManager->setObjectName(QStringLiteral("mnuManager"));
    mnuManager->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuConfig = tools->addAction(Q(texts::kMenuConfig));
    mnuConfig->setObjectName(QStringLiteral("mnuConfig"));
    mnuConfig->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    QMenu* help = menuBar()->addMenu(Q(texts::kMenuHelp));
    mnuVersion = help->addAction(Q(texts::kMenuVersion));
    mnuVersion->setObjectName(QStringLiteral("mnuVersion"));

    menuBar()->setAccessibleName(tr("ﾒﾆｭｰ"));
    const std::pair<QMenu*, UiText> menus[] = {
        {file, texts::kMenuFile}, {tools, texts::kMenuTools}, {help, texts::kMenuHelp}};
    for (const auto& [m, title] : menus) {
        // Named after the source text, whatever the language.
        m->menuAction()->setObjectName(QString::fromUtf8(title.source));
        // Read out without the mnemonic: "ﾌｧｲﾙ(&F)" is named "ﾌｧｲﾙ", "&File" "File".
        QString name = m->title();
        name.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
        name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        m->setAccessibleName(name);
    }
}

void frmMain::ApplyFormSize(int widthTwips, int heightTwips) {
    formWidth_ = widthTwips;
    formHeight_ = heightTwips;
    const QSize client(Px(widthTwips - kNonClientWidth), Px(heightTwips - kNonClientHeight));
    centralWidget()->setFixedSize(client);
    // The line of FlightGear's start, while it shows, comes on top.
    const int progress =
        LblSimStart != nullptr && !statusBar()->isHidden() ? statusBar()->sizeHint().height() : 0;
    setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height() + progress);
    UpdateTabStops();
}

} // namespace tessarin
