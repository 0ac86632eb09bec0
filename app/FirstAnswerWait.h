#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace tessarin {

class SimWindow;

// Holds back a command while the simulator is reached but has not answered
// yet, or while it is being started (`starting`), with the busy pointer shown
// and the event loop running, and runs it once the first answer is in or the
// link has given up waiting (the command then finds the simulator missing by
// itself). One command waits at a time; a later one takes its place.
class FirstAnswerWait : public QObject {
public:
    FirstAnswerWait(SimWindow& sim, std::function<bool()> starting, QObject* parent);
    ~FirstAnswerWait() override;

    // True when the command was held back; false when it should run now.
    bool Defer(std::function<void()> command);
    bool Waiting() const { return static_cast<bool>(command_); }

private:
    void Check();
    void EndWait();
    bool MustWait();

    SimWindow& sim_;
    std::function<bool()> starting_;
    QTimer timer_;
    std::function<void()> command_;
    bool busyPointer_ = false;
};

} // namespace tessarin
