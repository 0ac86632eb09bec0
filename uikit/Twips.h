#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace tessarin {

// Geometry is designed in twips; 15 twips make one logical pixel.
inline constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel; wide arithmetic so that any 32-bit position
// from the settings file converts without overflow.
constexpr int Px(int twips) {
    const long long t = twips;
    return static_cast<int>((t + (t >= 0 ? 7 : -7)) / kTwipsPerPixel);
}
constexpr int Twips(int px) {
    return px * kTwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Draws the named design families ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ Ｐ明朝",
// "ＭＳ 明朝") in the metric-compatible IPA fonts for all characters, with Noto
// CJK next. Once per program; the font helpers below call it.
void MapDesignFamilies();
// The dialog font "ＭＳ Ｐゴシック" 9.75 pt (drawn in IPAPGothic).
QFont ProportionalGothic(double pointSize = 9.75);
// The fixed-pitch "ＭＳ ゴシック" (drawn in IPAGothic).
QFont FixedGothic(double pointSize = 9.75);

// Fixed-size dialog without minimise/maximise boxes and without a task-bar
// entry, centred on the screen whenever it is shown.
void MakeFixedDialog(QWidget* dialog, int widthTwips, int heightTwips);
// Centres the window on the screen it is on.
void CentreOnScreen(QWidget* window);

} // namespace tessarin
