#pragma once

#include "settings/LinkRules.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tessarin {

class DigitBox;

// The options dialog's second page: where the simulator is (host, port, how
// long an answer may take, its window's class, whether to select its Tower
// View) and the zoom (the aircraft's share of the view's width, its length).
// It lies over the place of the first page's controls, which stay where
// they are; the dialog shows one page at a time.
class LinkZoomPage : public QWidget {
    Q_OBJECT
public:
    explicit LinkZoomPage(QWidget* parent);

    // The length the box shows while it comes from the aircraft.
    void SetAircraftLength(const std::string& feet) { aircraftLength_ = feet; }
    void Show(const config::LinkForm& form);
    config::LinkForm Read() const;
    // The page's controls in the order the Tab key visits them.
    std::vector<QWidget*> TabOrder() const;
    // Puts the focus into the box and selects its text.
    void Focus(config::LinkField field);

    QGroupBox* FrameLink = nullptr;
    QLineEdit* TxtHost = nullptr;
    DigitBox* TxtPort = nullptr;
    DigitBox* TxtTimeout = nullptr;
    QLineEdit* TxtWindowClass = nullptr;
    QCheckBox* ChkSelectView = nullptr;
    QGroupBox* FrameZoom = nullptr;
    DigitBox* TxtZoomShare = nullptr;
    QCheckBox* ChkLengthAuto = nullptr;
    DigitBox* TxtZoomLength = nullptr;

private:
    void LengthAutoToggled(bool fromAircraft);

    std::string aircraftLength_;
    // The user's own length, kept while the box shows the aircraft's.
    std::string ownLength_;
};

} // namespace tessarin
