#include "uikit/ProgressDialog.h"

#include "uikit/DialogKeys.h"
#include "uikit/Twips.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tessarin {
namespace {

constexpr int kBarSteps = 1000;

QString ForLabel(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

ProgressDialog::ProgressDialog(SteppedWork work, const std::string& title,
                               const std::string& cancelText, QWidget* parent)
    : QDialog(parent), work_(std::move(work)) {
    setWindowTitle(QString::fromStdString(title));
    setAccessibleName(windowTitle());
    setFont(ProportionalGothic());
    MakeFixedDialog(this, 4800, 1620);

    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(TwipsRect(120, 120, 4560, 480));

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(TwipsRect(120, 660, 4560, 300));
    Progress->setRange(0, kBarSteps);
    Progress->setTextVisible(false);
    Progress->setAccessibleName(windowTitle());

    CmdCancel = new QPushButton(QString::fromStdString(cancelText), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setGeometry(TwipsRect(3480, 1080, 1200, 375));
    CmdCancel->setAutoDefault(false);
    CmdCancel->setAccessibleName(CmdCancel->text());
    connect(CmdCancel, &QPushButton::clicked, this, &ProgressDialog::reject);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &ProgressDialog::RunSlice);
    ShowProgress();
}

void ProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!finished_ && !cancelled_)
        timer_->start();
}

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
    // Escape cancels like the button; Enter presses nothing.
    if (event->key() == Qt::Key_Escape && IsDialogEnterOrEscape(event)) {
        reject();
        return;
    }
    if (IsDialogEnterOrEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialog::reject() {
    if (finished_)
        return;
    cancelled_ = true;
    timer_->stop();
    QDialog::reject();
}

void ProgressDialog::RunSlice() {
    if (finished_ || cancelled_)
        return;
    QElapsedTimer clock;
    clock.start();
    do {
        if (!work_.step()) {
            finished_ = true;
            ShowProgress();
            accept();
            return;
        }
    } while (clock.elapsed() < sliceMs_);
    ShowProgress();
    timer_->start();
}

void ProgressDialog::ShowProgress() {
    LblStatus->setText(ForLabel(work_.status()));
    LblStatus->setAccessibleName(LblStatus->text());
    Progress->setValue(static_cast<int>(work_.fraction() * kBarSteps + 0.5));
}

} // namespace tessarin
