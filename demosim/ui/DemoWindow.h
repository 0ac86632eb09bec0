#pragma once

#include "demosim/SimWorld.h"
#include "demosim/Track.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The demo simulator's window: the moving map beside the view from the tower
// eye, and a status line. Closing it ends the program.
namespace tessarin::demosim {

class MapWidget;
class TowerViewWidget;

class DemoWindow : public QWidget {
    Q_OBJECT
public:
    // 25 frames a second.
    static constexpr int kFrameIntervalMs = 40;

    DemoWindow(SimWorld& world, quint16 port, std::function<int()> clientCount = {},
               QWidget* parent = nullptr);

    // Shows the world's current state (once a frame).
    void Refresh();
    // The size to open at on a screen with this much room.
    QSize StartSize(QSize available) const;

    QCheckBox* FreezeBox() const { return freeze_; }
    QPushButton* TowerButton() const { return tower_button_; }
    QLabel* Status() const { return status_; }

private:
    QString StatusText() const;

    SimWorld& world_;
    quint16 port_;
    std::function<int()> client_count_;
    Track track_;
    MapWidget* map_;
    TowerViewWidget* view_;
    QLabel* status_;
    QCheckBox* freeze_;
    QPushButton* tower_button_;
};

} // namespace tessarin::demosim
