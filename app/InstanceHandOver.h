#pragma once

#include <QObject>

#include <functional>
#include <string>

class QLocalServer;
class QWidget;

// A later start hands over to the running Tessarin, which shows its window,
// through a local socket beside the single-instance lock (which stays what
// decides who runs).
namespace tessarin {

// The running instance's end. Listens at path for later starts, each of
// which calls onShow once. The caller holds the lock, so a socket file found
// there is a crashed run's leftover and is replaced.
class InstanceHandOver : public QObject {
public:
    InstanceHandOver(const std::string& path, std::function<void()> onShow,
                     QObject* parent = nullptr);
    ~InstanceHandOver() override;

    bool Listening() const;
    // Why it does not listen, for diagnostics.
    std::string Error() const;

private:
    void TakeConnection();

    QLocalServer* server_;
    std::function<void()> onShow_;
};

// A later start's end: asks the running instance at path to show its window
// and waits until it says it has. The running one may still be starting, so
// a refused connection is tried again until timeoutMs have passed; false
// when no answer came by then.
bool AskRunningInstanceToShow(const std::string& path, int timeoutMs);

// The socket beside a lock file: "tessarin.lock" -> "tessarin.socket".
std::string HandOverPath(const std::string& lockPath);

// Un-minimises, shows, raises and activates a window.
void ShowAndRaise(QWidget& window);

} // namespace tessarin
