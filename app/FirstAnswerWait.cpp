#include "app/FirstAnswerWait.h"

#include "sim/SimWindow.h"

#include <QApplication>
#include <QCursor>

namespace tessarin {
namespace {

// Short next to a simulator's answer, which takes at least a frame.
constexpr int kCheckIntervalMs = 20;

} // namespace

FirstAnswerWait::FirstAnswerWait(SimWindow& sim, QObject* parent) : QObject(parent), sim_(sim) {
    timer_.setInterval(kCheckIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &FirstAnswerWait::Check);
}

FirstAnswerWait::~FirstAnswerWait() {
    EndWait();
}

bool FirstAnswerWait::Defer(std::function<void()> command) {
    if (!sim_.AwaitingFirstAnswer())
        return false;
    command_ = std::move(command);
    if (!busyPointer_) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        busyPointer_ = true;
    }
    timer_.start();
    return true;
}

void FirstAnswerWait::Check() {
    if (sim_.AwaitingFirstAnswer())
        return;
    std::function<void()> command = std::move(command_);
    EndWait();
    if (command)
        command();
}

void FirstAnswerWait::EndWait() {
    timer_.stop();
    command_ = nullptr;
    if (busyPointer_) {
        QApplication::restoreOverrideCursor();
        busyPointer_ = false;
    }
}

} // namespace tessarin
