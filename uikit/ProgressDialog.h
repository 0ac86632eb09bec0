#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tessarin {

// Work that runs in short steps on the window thread.
struct SteppedWork {
    std::function<bool()> step;          // one slice; false once nothing is left
    std::function<double()> fraction;    // how far, 0 to 1
    std::function<std::string()> status; // the line(s) above the bar, CR between lines
};

// A modal dialog that runs stepped work while it is shown, with a progress
// bar and a cancel button; the window keeps answering between the slices.
// exec() gives Accepted when the work ran to its end, Rejected when the user
// cancelled (the button, Escape or the close box); the work is then left
// where it stood.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(SteppedWork work, const std::string& title, const std::string& cancelText,
                   QWidget* parent = nullptr);

    // Work done between two looks at the event queue (25 ms unless set); 0:
    // one step each time.
    void SetSliceMs(int ms) { sliceMs_ = ms; }

    bool Finished() const { return finished_; }
    bool Cancelled() const { return cancelled_; }

    QLabel* LblStatus = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* CmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void RunSlice();
    void ShowProgress();

    SteppedWork work_;
    QTimer* timer_ = nullptr;
    // Short enough that input and painting never wait long, long enough that
    // looking at the queue costs little.
    int sliceMs_ = 25;
    bool finished_ = false;
    bool cancelled_ = false;
};

} // namespace tessarin
