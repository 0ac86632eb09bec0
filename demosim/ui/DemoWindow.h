#pragma once

#include "demosim/SimWorld.h"

#include <QWidget>

class QLabel;

// The demo simulator's window.
namespace tessarin::demosim {

class DemoWindow : public QWidget {
    Q_OBJECT
public:
    // 25 frames a second.
    static constexpr int kFrameIntervalMs = 40;

    DemoWindow(SimWorld& world, quint16 port, QWidget* parent = nullptr);

    // Shows the world's current state.
    void Refresh();

private:
    SimWorld& world_;
    QLabel* status_;
};

} // namespace tessarin::demosim
