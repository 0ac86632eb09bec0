#include "demosim/ui/DemoWindow.h"

#include "demosim/ui/MapWidget.h"
#include "demosim/ui/TowerViewWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tessarin::demosim {

namespace {

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

DemoWindow::DemoWindow(SimWorld& world, quint16 port, std::function<int()> clientCount,
                       QWidget* parent)
    : QWidget(parent), world_(world), port_(port), client_count_(std::move(clientCount)),
      map_(new MapWidget(world, track_, this)), view_(new TowerViewWidget(world, this)),
      status_(new QLabel(this)), freeze_(new QCheckBox(tr("一時停止"), this)),
      tower_button_(new QPushButton(tr("タワー視点を空港に戻す"), this)) {
    setWindowTitle(tr("Tessarin デモシミュレーター — 127.0.0.1:%1").arg(port));
    setAccessibleName(tr("デモシミュレーター"));
    status_->setAccessibleName(tr("飛行状態"));
    status_->setTextFormat(Qt::PlainText);
    // Two lines of its own, whatever they say: the status never widens the
    // window, and a narrow window cuts it off at its right end.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    status_->setFixedHeight(2 * status_->fontMetrics().lineSpacing() + 4);
    freeze_->setAccessibleName(tr("一時停止"));
    freeze_->setToolTip(QStringLiteral("/sim/freeze/master"));
    tower_button_->setAccessibleName(tr("タワー視点を空港に戻す"));
    tower_button_->setToolTip(tr("/sim/tower/auto-position を true にします"));

    auto* mapColumn = new QVBoxLayout;
    mapColumn->addWidget(Heading(tr("移動地図"), this));
    mapColumn->addWidget(map_, 1);
    auto* viewColumn = new QVBoxLayout;
    viewColumn->addWidget(Heading(tr("タワー視点からの眺め"), this));
    viewColumn->addWidget(view_, 1);
    auto* panes = new QHBoxLayout;
    panes->addLayout(mapColumn, 1);
    panes->addLayout(viewColumn, 1);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    controls->addWidget(freeze_);
    controls->addWidget(tower_button_);
    controls->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addWidget(status_);
    layout->addLayout(controls);

    connect(freeze_, &QCheckBox::toggled, this, [this](bool on) {
        if (PropNode* node = world_.Tree().Get("/sim/freeze/master")) {
            node->SetBool(on);
        }
    });
    connect(tower_button_, &QPushButton::clicked, this, [this] {
        if (PropNode* node = world_.Tree().Get("/sim/tower/auto-position")) {
            node->SetBool(true);
        }
        world_.Step(0.0);
        Refresh();
    });
    Refresh();
}

void DemoWindow::Refresh() {
    AircraftView a = world_.Aircraft();
    if (a.valid) {
        track_.Add(a.position);
    }
    map_->Follow();
    map_->update();
    view_->update();
    {
        QSignalBlocker block(freeze_);
        freeze_->setChecked(world_.Frozen());
    }
    tower_button_->setEnabled(!world_.Tower().autoPosition);
    QString text = StatusText();
    if (text != status_->text()) {
        status_->setText(text);
    }
}

QSize DemoWindow::StartSize(QSize available) const {
    // Roomy where the screen allows; never past nine tenths of it, nor below
    // what the panes need.
    const QSize roomy(1000, 560);
    return roomy.boundedTo(available * 9 / 10).expandedTo(minimumSizeHint());
}

QString DemoWindow::StatusText() const {
    AircraftView a = world_.Aircraft();
    TowerEye eye = world_.Tower();
    QString phase = world_.Frozen() ? tr("一時停止中") : tr(PhaseLabel(world_.Phase()));
    QString clients = client_count_ ? tr("  接続 %1").arg(client_count_()) : QString();
    return tr("%1  高度 %2 ft  対地速度 %3 kt  機首方位 %4°\nタワー視点 %5 ft%6"
              "  |  ビュー番号 %7  |  127.0.0.1:%8%9")
        .arg(phase)
        .arg(a.altitudeFt, 0, 'f', 0)
        .arg(a.groundspeedKt, 0, 'f', 0)
        .arg(a.headingDeg, 0, 'f', 0)
        .arg(eye.altitudeFt, 0, 'f', 0)
        .arg(eye.autoPosition ? tr(" (空港)") : QString())
        .arg(world_.ViewNumber())
        .arg(port_)
        .arg(clients);
}

} // namespace tessarin::demosim
