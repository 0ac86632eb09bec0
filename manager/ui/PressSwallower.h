#pragma once

#include <QObject>

class QWidget;

namespace tessarin {

// Swallows the next mouse press on `window` and then removes itself. Used
// when a field refuses to be left: the click that tried to leave it is the
// press still on its way, and it must not also press a button.
class PressSwallower : public QObject {
public:
    explicit PressSwallower(QWidget* window);
    ~PressSwallower() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool spent_ = false;
};

} // namespace tessarin
