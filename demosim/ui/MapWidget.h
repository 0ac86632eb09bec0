#pragma once

#include "demosim/MapFit.h"
#include "demosim/SimWorld.h"
#include "demosim/Track.h"

#include <QWidget>

// The moving map: runways, the aircraft and its track, and the tower eye with
// its line of sight; it pans and zooms to keep them all in view.
namespace tessarin::demosim {

class MapWidget : public QWidget {
    Q_OBJECT
public:
    MapWidget(const SimWorld& world, const Track& track, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {520, 440}; }

    // Moves the view a step toward one that fits everything (once a frame).
    void Follow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MapView Target() const;

    const SimWorld& world_;
    const Track& track_;
    MapView view_;
    bool placed_ = false;
};

} // namespace tessarin::demosim
