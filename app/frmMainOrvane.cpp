// Orvane mode on the main window: the toggle, the camera timer and the sampler.
#include "app/MainTexts.h"
#include "app/frmMain.h"
#include "i18n/QtText.h"

#include <QListWidget>
#include <QPushButton>
#include <QTime>
#include <QTimer>

namespace tessarin {
namespace {

TimeOfDay Now() {
    const QTime t = QTime::currentTime();
    return {t.hour(), t.minute(), t.second()};
}

} // namespace

void frmMain::CmdOrvane_Click() {
    // Switching off needs no simulator; switching on waits for its first answer.
    if (OrvaneActive() == 0 && DeferUntilSimulatorAnswers([this] { CmdOrvane_Click(); }))
        return;
    const OrvaneSession::ToggleOutcome out = orvane_.Toggle(settings_, Now());
    switch (out.Kind) {
    case OrvaneSession::ToggleKind::SimulatorAbsent:
        ShowSimAbsent(texts::kSimAbsent);
        return;
    case OrvaneSession::ToggleKind::SwitchedOn:
        CmdOrvane->setIcon(orvaneOnImage_);
        setWindowTitle(Q(texts::kOrvaneCaption));
        SetTimOrvaneInterval(settings_.VIEWINT);
        TimGetPPos->start();
        // The first camera move was made by the switch itself.
        ApplyOrvaneStep(out.FirstStep);
        break;
    case OrvaneSession::ToggleKind::SwitchedOff:
        TimOrvane->stop();
        TimGetPPos->stop();
        setWindowTitle(QString::fromUtf8(texts::kAppTitle));
        CmdOrvane->setIcon(orvaneOffImage_);
        break;
    }
    PicDual->setFocus(Qt::OtherFocusReason);
    BringSimulatorToFront();
}

void frmMain::TimOrvane_Timer() {
    if (const auto step = orvane_.Tick(settings_, Now()))
        ApplyOrvaneStep(*step);
}

void frmMain::TimGetPPos_Timer() {
    orvane_.Sample();
}

void frmMain::ConnectOrvaneWatch() {
    // As often as the link polls: each new snapshot is seen.
    TimWatchSim = new QTimer(this);
    TimWatchSim->setObjectName(QStringLiteral("TimWatchSim"));
    TimWatchSim->setInterval(50);
    connect(TimWatchSim, &QTimer::timeout, this, [this] { orvane_.Watch(settings_); });
    TimWatchSim->start();
    TimProbeWait = new QTimer(this);
    TimProbeWait->setObjectName(QStringLiteral("TimProbeWait"));
    TimProbeWait->setSingleShot(true);
    connect(TimProbeWait, &QTimer::timeout, this, [this] { orvane_.ProbeTimeUp(); });
}

void frmMain::ApplyOrvaneStep(const OrvaneStepResult& step) {
    SetTimOrvaneInterval(step.NextIntervalMs);
    // Nothing happened yet: the last move is still to be drawn, and the step
    // comes again shortly. A move waiting for the terrain goes on waiting.
    if (step.WaitedForFrame)
        return;
    if (step.AwaitingGround)
        TimProbeWait->start(orvane_.ProbeWaitMs(step));
    else
        TimProbeWait->stop();
    // A move that waits for the terrain has no debug line yet.
    OrvaneCameraPlaced(step);
}

void frmMain::OrvaneCameraPlaced(const OrvaneStepResult& step) {
    lastStep_ = step;
    if (!step.DebugLine.empty()) {
        LstDebug->addItem(QString::fromStdString(step.DebugLine));
        LstDebug->scrollToBottom();
    }
}

void frmMain::SetTimOrvaneInterval(std::int32_t ms) {
    // As with the classic timer, an interval of 0 (or less, which only a
    // hand-edited settings file can give) means no ticks, rather than a timer
    // that fires without pause.
    if (ms <= 0) {
        TimOrvane->stop();
        return;
    }
    TimOrvane->start(ms);
}

} // namespace tessarin
