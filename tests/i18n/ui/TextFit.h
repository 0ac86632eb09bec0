#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tessarin::testing {

// Every caption of the window measured against its control in the control's
// own font and style: a label's letters inside the label and clear of the
// controls beside it, a button's, check box's or option button's text inside
// the part of the control that holds text, a frame's title inside the frame,
// each drop-down entry inside the drop-down's field, every menu of the menu
// bar on the bar. One line per misfit, empty when everything fits.
struct FitRules {
    // Controls that show data (paths, drives), not the program's texts.
    QStringList dataControls;
    // Whether the entries of drop-down lists are measured.
    bool comboEntries = true;
};
QStringList TextMisfits(QWidget* window, const FitRules& rules = {});

// The window's texts that a user reads (captions, titles, tooltips,
// accessible names; not the data in lists and boxes) holding a Japanese
// character, one line each.
QStringList JapaneseTexts(QWidget* window);

} // namespace tessarin::testing
