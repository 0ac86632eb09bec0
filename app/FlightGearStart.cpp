#include "app/FlightGearStart.h"

#include <filesystem>

namespace tessarin {

InstalledPlaces InstalledPlacesFor(const std::string& programPath) {
    const std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
    InstalledPlaces p;
    p.launcher = (bin / "tessarin-flightgear").string();
    p.addonFolder = (bin.parent_path() / "share" / "tessarin" / "flightgear-addon").string();
    return p;
}

FlightGearStart::FlightGearStart(InstalledPlaces places, QObject* parent)
    : QObject(parent), places_(std::move(places)) {
    // Only the stage lines are read; FlightGear's own output goes where
    // Tessarin's goes.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &FlightGearStart::onOutput);
    connect(&process_, &QProcess::finished, this, &FlightGearStart::onFinished);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            onFinished();
    });
}

FlightGearStart::~FlightGearStart() {
    // The launcher goes; FlightGear, in a session of its own, flies on.
    process_.disconnect(this);
}

bool FlightGearStart::Start(std::string& why) {
    if (Running()) {
        why = "already running";
        return false;
    }
    last_.reset();
    started_ = false;
    pending_.clear();
    readyClock_.invalidate();
    process_.setProgram(QString::fromStdString(places_.launcher));
    process_.setArguments({});
    clock_.start();
    process_.start();
    if (!process_.waitForStarted(5000)) {
        why = process_.errorString().toStdString();
        clock_.invalidate();
        return false;
    }
    return true;
}

bool FlightGearStart::Starting() const {
    if (!Running())
        return false;
    return !last_ || (last_->stage != launcher::StartStage::Ready &&
                      last_->stage != launcher::StartStage::Ended);
}

std::optional<qint64> FlightGearStart::SinceReadyMs() const {
    if (!readyClock_.isValid())
        return std::nullopt;
    return readyClock_.elapsed();
}

void FlightGearStart::onOutput() {
    const QByteArray bytes = process_.readAllStandardOutput();
    pending_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    bool changed = false;
    std::size_t lf;
    while ((lf = pending_.find('\n')) != std::string::npos) {
        const std::string line = pending_.substr(0, lf);
        pending_.erase(0, lf + 1);
        if (auto r = launcher::ParseStageLine(line)) {
            if (r->stage == launcher::StartStage::Starting)
                started_ = true;
            if (r->stage == launcher::StartStage::Ready)
                readyClock_.start();
            last_ = std::move(r);
            changed = true;
        }
    }
    if (changed && listener_)
        listener_();
}

void FlightGearStart::onFinished() {
    onOutput();
    if (!last_ || last_->stage != launcher::StartStage::Ended) {
        launcher::StageReport ended;
        ended.stage = launcher::StartStage::Ended;
        ended.seconds = ElapsedMs() / 1000;
        ended.detail = process_.errorString().toStdString();
        last_ = ended;
    }
    if (listener_)
        listener_();
}

} // namespace tessarin
