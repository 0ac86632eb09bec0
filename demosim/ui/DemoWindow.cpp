#include "demosim/ui/DemoWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessarin::demosim {

DemoWindow::DemoWindow(SimWorld& world, quint16 port, QWidget* parent)
    : QWidget(parent), world_(world), status_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Tessarin デモシミュレーター (127.0.0.1:%1)").arg(port));
    status_->setAccessibleName(QStringLiteral("飛行状態"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    Refresh();
}

void DemoWindow::Refresh() {
    AircraftView a = world_.Aircraft();
    status_->setText(QStringLiteral("%1  %2, %3  %4 ft")
                         .arg(QString::fromUtf8(PhaseLabel(world_.Phase())))
                         .arg(a.position.lat, 0, 'f', 5)
                         .arg(a.position.lon, 0, 'f', 5)
                         .arg(a.altitudeFt, 0, 'f', 0));
}

} // namespace tessarin::demosim
