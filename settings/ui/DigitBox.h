#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <functional>

namespace tessarin {

// A number box of the options dialog. Typed characters go through a filter
// and a typing limit; text set by the program may be longer than the limit
// (unlike QLineEdit::maxLength, which would cut it). Pasting is limited the
// same way but not filtered, so that the focus-loss check sees what was
// pasted. Reports focus gain and loss as the user moves between controls,
// not when the whole window is deactivated.
class DigitBox : public QLineEdit {
    Q_OBJECT
public:
    DigitBox(int maxTyped, QWidget* parent);

    // Decides whether a typed character goes in; all pass when unset.
    std::function<bool(char32_t)> keyFilter;
    int maxTyped() const { return maxTyped_; }

Q_SIGNALS:
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PasteLimited(QClipboard::Mode mode);

    int maxTyped_;
    bool focused_ = false;
};

} // namespace tessarin
