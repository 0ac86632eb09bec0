#pragma once

#include "launcher/StartStage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>

#include <functional>
#include <optional>
#include <string>

namespace tessarin {

// Where the programs and files of an installed Tessarin are.
struct InstalledPlaces {
    // tessarin-flightgear, beside tessarin.
    std::string launcher = "tessarin-flightgear";
    // Tessarin's FlightGear add-on.
    std::string addonFolder = "/usr/share/tessarin/flightgear-addon";
};

// The places beside a program at <prefix>/bin.
InstalledPlaces InstalledPlacesFor(const std::string& programPath);

// A start of FlightGear through tessarin-flightgear: runs it (no arguments:
// the settings and the machine decide), reads the stage lines it prints and
// keeps the latest. FlightGear goes on running when Tessarin ends.
class FlightGearStart : public QObject {
public:
    explicit FlightGearStart(InstalledPlaces places, QObject* parent = nullptr);
    ~FlightGearStart() override;

    const InstalledPlaces& places() const { return places_; }

    // Runs the launcher; false (and why) when it cannot run or already runs.
    bool Start(std::string& why);
    // The launcher runs.
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // Started and neither ready nor ended.
    bool Starting() const;
    // The latest stage line, if one came.
    const std::optional<launcher::StageReport>& Last() const { return last_; }
    // Since Start, by Tessarin's own clock.
    qint64 ElapsedMs() const { return clock_.isValid() ? clock_.elapsed() : 0; }
    // The launcher started FlightGear (it said "starting"); false when it
    // refused before that.
    bool FlightGearStarted() const { return started_; }
    // Since the ready line; nothing before it.
    std::optional<qint64> SinceReadyMs() const;

    // Called on every stage line and when the launcher ends.
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void onOutput();
    void onFinished();

    InstalledPlaces places_;
    QProcess process_;
    QElapsedTimer clock_;
    QElapsedTimer readyClock_;
    std::string pending_;
    std::optional<launcher::StageReport> last_;
    bool started_ = false;
    std::function<void()> listener_;
};

} // namespace tessarin
