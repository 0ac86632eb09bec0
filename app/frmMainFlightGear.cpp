// Starting FlightGear from the File menu, and its progress in the window.
#include "app/FlightGearStart.h"
#include "app/MainTexts.h"
#include "app/frmMain.h"
#include "i18n/QtText.h"
#include "sim/SimWindow.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace tessarin {
namespace {

// The link tries to connect once a second; right after its start FlightGear
// may take many seconds a frame, so that a poll asked before it was ready is
// answered late. A command waits for the link this long after FlightGear is
// ready, or up to TIMEOUT when that is longer, instead of finding it missing.
constexpr qint64 kLinkCatchUpMs = 3000;

std::string MinutesSeconds(qint64 ms) {
    const qint64 s = ms / 1000;
    const std::string sec = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (sec.size() < 2 ? "0" + sec : sec);
}

} // namespace

void frmMain::BuildStartProgress() {
    LblSimStart = new QLabel(this);
    LblSimStart->setObjectName(QStringLiteral("LblSimStart"));
    // Named as the menu entry reads, without its mnemonic and dots.
    QString name = Q(texts::kMenuStartFlightGear);
    name.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&(?!&)|…$|\\.\\.\\.$")));
    LblSimStart->setAccessibleName(name);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(LblSimStart, 1);
    statusBar()->hide();
    TimSimStart = new QTimer(this);
    TimSimStart->setObjectName(QStringLiteral("TimSimStart"));
    // The elapsed time counts in seconds.
    TimSimStart->setInterval(1000);
    connect(TimSimStart, &QTimer::timeout, this, [this] { ShowStartProgress(); });
    flightGear_->SetListener([this] { StartProgressChanged(); });
}

void frmMain::mnuStartFlightGear_Click() {
    std::string why;
    if (!flightGear_->Start(why)) {
        ShowInfo(Fill(texts::kStartCannotRun, {flightGear_->places().launcher, why}));
        return;
    }
    mnuStartFlightGear->setEnabled(false);
    TimSimStart->start();
    ShowStartProgress();
}

bool frmMain::SimulatorStarting() const {
    if (flightGear_->Starting())
        return true;
    const auto since = flightGear_->SinceReadyMs();
    return flightGear_->Running() && since &&
           *since < std::max<qint64>(kLinkCatchUpMs, simTimeoutMs_) &&
           sim_.GetSimStatus() == kSimAbsent;
}

void frmMain::StartProgressChanged() {
    const auto& last = flightGear_->Last();
    if (last && last->stage == launcher::StartStage::Ended) {
        const bool wasStarting = TimSimStart->isActive() && !flightGear_->SinceReadyMs();
        TimSimStart->stop();
        mnuStartFlightGear->setEnabled(true);
        ShowStartProgress();
        if (wasStarting)
            ShowInfo(
                Fill(flightGear_->FlightGearStarted() ? texts::kStartEnded : texts::kStartRefused,
                     {last->detail}));
        return;
    }
    ShowStartProgress();
}

void frmMain::ShowStartProgress() {
    const auto& last = flightGear_->Last();
    const std::string elapsed = MinutesSeconds(flightGear_->ElapsedMs());
    std::string text;
    if (flightGear_->Running() && (!last || last->stage == launcher::StartStage::Starting))
        text = Fill(texts::kStartStarting, {elapsed});
    else if (flightGear_->Running() && last->stage == launcher::StartStage::LoadingScenery)
        text = last->detail.empty() ? Fill(texts::kStartLoading, {elapsed})
                                    : Fill(texts::kStartReports, {elapsed, last->detail});
    else if (SimulatorStarting())
        text = Fill(texts::kStartReady, {elapsed});
    const bool show = !text.empty();
    if (!show)
        TimSimStart->stop();
    // The narrow window shows what fits; the tooltip holds all of it.
    const QString full = QString::fromStdString(text);
    const int room = std::max(0, centralWidget()->width() - 12);
    LblSimStart->setText(LblSimStart->fontMetrics().elidedText(full, Qt::ElideRight, room));
    LblSimStart->setToolTip(full);
    if (statusBar()->isHidden() == show) {
        statusBar()->setVisible(show);
        ApplyFormSize(formWidth_, formHeight_);
    }
}

} // namespace tessarin
