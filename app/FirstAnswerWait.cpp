#include "app/FirstAnswerWait.h"

#include "sim/SimWindow.h"

#include <QApplication>
#include <QCursor>

namespace tessarin {
namespace {

// Short next to a simulator's answer, which takes at least a frame.
constexpr int kCheckIntervalMs = 20;

} // namespace

FirstAnswerWait::FirstAnswerWait(SimWindow& sim, std::function<bool()> starting, QObject* parent)
    : QObject(parent), sim_(sim), starting_(std::move(starting)) {
    timer_.setInterval(kCheckIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &FirstAnswerWait::Check);
}

FirstAnswerWait::~FirstAnswerWait() {
    EndWait();
}

bool FirstAnswerWait::MustWait() {
    return sim_.AwaitingFirstAnswer() || (starting_ && starting_());
}

bool FirstAnswerWait::Defer(std::function<void()> command) {
    if (!MustWait())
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
    if (MustWait())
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
