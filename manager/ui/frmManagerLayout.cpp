// The dialog's controls, places (twips), captions, limits and tab order.
#include "i18n/QtText.h"
#include "manager/ManagerTexts.h"
#include "manager/ui/FilteredLineEdit.h"
#include "manager/ui/frmManager.h"
#include "uikit/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace tessarin {
namespace {

constexpr int kDialogWidth = 6525;
constexpr int kDialogHeight = 4905;
constexpr int kShadowLineTop = 600;
constexpr int kHighlightLineTop = 615;
constexpr int kLabelHeight = 255;

template <typename W> W* Named(W* widget, const char* name, const QString& accessible) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessible);
    return widget;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* button = Named(new QPushButton(caption, parent), name, caption);
    // No button answers Enter or Esc on its own.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(place);
    return button;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* check = Named(new QCheckBox(caption, parent), name, caption);
    check->setGeometry(place);
    return check;
}

FilteredLineEdit* MakeBox(QWidget* parent, const char* name, const UiText& label,
                          InputFilter filter, int limit, QRect place, QPoint labelAt) {
    auto* box = Named(new FilteredLineEdit(filter, parent), name, Q(label));
    box->SetTypingLimit(limit);
    box->setGeometry(place);
    auto* caption = new QLabel(Q(label), parent);
    caption->setObjectName(QString::fromLatin1("Lbl") + QString::fromLatin1(name + 3));
    caption->setAccessibleName(Q(label));
    caption->setBuddy(box);
    // Lettered from the top, as the design places it: centred, the letters
    // would reach down into the box below.
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->move(labelAt);
    caption->resize(caption->sizeHint().width(), Px(kLabelHeight));
    return box;
}

} // namespace

void frmManager::BuildControls() {
    MakeFixedDialog(this, kDialogWidth, kDialogHeight);
    // No control box: no system menu and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Q(manager_text::kCaption));
    setAccessibleName(Q(manager_text::kCaption));

    ChkNewData = MakeCheck(this, "ChkNewData", tr("新規追加"), TwipsRect(360, 180, 1215, 255));
    CmdSave = MakeButton(this, "CmdSave", tr("登録"), TwipsRect(3120, 120, 1035, 375));
    CmdDelete = MakeButton(this, "CmdDelete", tr("削除"), TwipsRect(4260, 120, 1035, 375));
    CmdClose = MakeButton(this, "CmdClose", tr("閉じる"), TwipsRect(5520, 120, 915, 375));

    LstAp = Named(new QListWidget(this), "LstAp", tr("ﾃﾞｰﾀ一覧"));
    LstAp->setGeometry(TwipsRect(180, 780, 2895, 3960));
    LstAp->setSelectionMode(QAbstractItemView::SingleSelection);
    LstAp->setSortingEnabled(false); // items are inserted in the program's sort order
    LstAp->installEventFilter(this);

    ChkAp = MakeCheck(this, "ChkAp", tr("空港"), TwipsRect(3300, 780, 795, 255));
    ChkFav = MakeCheck(this, "ChkFav", tr("お気に入り"), TwipsRect(4140, 780, 1215, 255));
    ChkEtc = MakeCheck(this, "ChkEtc", tr("その他"), TwipsRect(5460, 780, 915, 255));

    using manager_text::kFieldAlt, manager_text::kFieldId, manager_text::kFieldLat,
        manager_text::kFieldLon, manager_text::kFieldName, manager_text::kFieldPlace;
    TxtID = MakeBox(this, "TxtID", kFieldId, InputFilter::Identifier, 4,
                    TwipsRect(3300, 1380, 795, 285), QPoint(Px(3360), Px(1200)));
    TxtApName = MakeBox(this, "TxtApName", kFieldName, InputFilter::None, 255,
                        TwipsRect(3300, 1980, 2955, 285), QPoint(Px(3360), Px(1740)));
    TxtApSpot = MakeBox(this, "TxtApSpot", kFieldPlace, InputFilter::None, 255,
                        TwipsRect(3300, 2580, 2955, 285), QPoint(Px(3360), Px(2340)));
    TxtLat = MakeBox(this, "TxtLat", kFieldLat, InputFilter::Coordinate, 0,
                     TwipsRect(3300, 3180, 2175, 285), QPoint(Px(3360), Px(2940)));
    TxtLon = MakeBox(this, "TxtLon", kFieldLon, InputFilter::Coordinate, 0,
                     TwipsRect(3300, 3780, 2175, 285), QPoint(Px(3360), Px(3540)));
    TxtAlt = MakeBox(this, "TxtAlt", kFieldAlt, InputFilter::Altitude, 6,
                     TwipsRect(3300, 4380, 1035, 285), QPoint(Px(3360), Px(4140)));

    QWidget* const tabOrder[] = {LstAp,  ChkAp,  ChkFav, ChkEtc,  TxtID,     TxtApName, TxtApSpot,
                                 TxtLat, TxtLon, TxtAlt, CmdSave, CmdDelete, CmdClose,  ChkNewData};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    }
}

void frmManager::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The etched separator below the button row.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, Px(kShadowLineTop), width(), Px(kShadowLineTop));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, Px(kHighlightLineTop), width(), Px(kHighlightLineTop));
}

} // namespace tessarin
