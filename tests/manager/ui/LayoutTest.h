#pragma once

#include <QObject>

namespace tessarin {

// The dialog as it is laid out: caption, size, controls, limits, tab order.
class LayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionSizeAndFrame();
    void controls_data();
    void controls();
    void labels_data();
    void labels();
    void lengthLimits_data();
    void lengthLimits();
    void etchedSeparator();
    void tabOrder();
    void noDefaultOrCancelButton();
    void everyControlHasAnAccessibleName();
    void screenshots();
};

} // namespace tessarin
