#pragma once

#include "launcher/StartStage.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QTcpSocket;

namespace tessarin::launcher {

// Follows FlightGear's start on its property server: tries to connect once a
// second, then asks for the start properties once a second until FlightGear
// is ready, and closes its connection then. Tells each change of the stage
// or of FlightGear's own progress text.
class StartWatch : public QObject {
public:
    using Listener = std::function<void(StartStage stage, const std::string& detail)>;
    static constexpr int kIntervalMs = 1000;

    StartWatch(std::string host, int port, Listener listener, QObject* parent = nullptr);
    ~StartWatch() override;

    void start();
    bool ready() const { return ready_; }

private:
    void tryConnect();
    void onConnected();
    void onReadyRead();
    void reset();
    void ask();

    std::string host_;
    int port_;
    Listener listener_;
    QTimer timer_;
    QTcpSocket* socket_ = nullptr;
    std::string buffer_;
    std::vector<std::string> replies_;
    StartStage lastStage_ = StartStage::Starting;
    std::string lastDetail_;
    bool ready_ = false;
};

} // namespace tessarin::launcher
