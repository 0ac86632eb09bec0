#pragma once

#include "demosim/SimWorld.h"

#include <QWidget>

// What the tower view camera sees: from the tower eye straight at the
// aircraft, with sky, ground grid, runways and the aircraft to scale.
namespace tessarin::demosim {

class TowerViewWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFovDeg = 55.0;

    explicit TowerViewWidget(const SimWorld& world, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {520, 440}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SimWorld& world_;
};

} // namespace tessarin::demosim
