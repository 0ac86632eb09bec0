#pragma once

#include "manager/InputRules.h"

#include <QLineEdit>

namespace tessarin {

// A text box whose typed and inserted characters pass through one of the data
// manager's filters. Text set from code with SetTextFromCode is neither
// filtered nor cut to the typing limit: a stored text is shown whole.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilteredLineEdit(InputFilter filter, QWidget* parent = nullptr);

    InputFilter filter() const { return filter_; }
    // The most characters the user can type; 0 for no limit.
    void SetTypingLimit(int limit);
    int typingLimit() const { return typingLimit_; }

    void SetTextFromCode(const QString& text);
    // Inserts text at the cursor (replacing the selection) as typing would.
    void InsertFiltered(const QString& text);

Q_SIGNALS:
    void focusEntered(Qt::FocusReason reason);
    void focusLeft(Qt::FocusReason reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString Filtered(const QString& text) const;
    void PasteFrom(bool selection);
    // Keeps the limit at the typing limit, or at the text's length while a
    // longer stored text is shown, so the limit never cuts text.
    void FitLimit();

    InputFilter filter_;
    int typingLimit_ = 0;
};

} // namespace tessarin
