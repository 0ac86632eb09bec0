#pragma once

#include "about/AboutGesture.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tessarin {

class UiHost;

// The about box: name, version, description and contact address.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(UiHost& ui, QWidget* parent = nullptr);

    // Mouse handler in the form's own units; public so tests can drive it.
    void Form_MouseDown(Qt::MouseButton button, int shiftState, double x, double y);
    void TxtMail_Click();
    void cmdOK_Click();

    std::int16_t gestureCount() const { return gesture_.GestureCount; }

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* TxtMail = nullptr;
    QPushButton* cmdOK = nullptr;

    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    UiHost& ui_;
    AboutGesture gesture_;
};

// Converts Qt's modifiers to the shift state (Shift 1, Ctrl 2, Alt 4).
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

} // namespace tessarin
