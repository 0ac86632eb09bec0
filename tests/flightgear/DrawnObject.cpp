#include "tests/flightgear/DrawnObject.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tessarin::flightgear {
namespace {

// Channel difference that counts as another colour: the sky's own gradient
// and dithering stay well below it.
constexpr int kThreshold = 48;

bool Differs(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) > kThreshold ||
           std::abs(qGreen(a) - qGreen(b)) > kThreshold ||
           std::abs(qBlue(a) - qBlue(b)) > kThreshold;
}

QRect WindowRect(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

int Median(std::vector<int>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The pixels of `image` (RGB32) that differ from the typical colour of
// their row within the window.
std::vector<QPoint> DrawnPixels(const QImage& image, const QRect& window) {
    std::vector<QPoint> out;
    std::vector<int> r, g, b;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        r.clear();
        g.clear();
        b.clear();
        for (int x = window.left(); x <= window.right(); ++x) {
            r.push_back(qRed(row[x]));
            g.push_back(qGreen(row[x]));
            b.push_back(qBlue(row[x]));
        }
        const QRgb typical = qRgb(Median(r), Median(g), Median(b));
        for (int x = window.left(); x <= window.right(); ++x) {
            if (Differs(row[x], typical))
                out.emplace_back(x, y);
        }
    }
    return out;
}

struct Drawn {
    QRect window;
    std::vector<QPoint> pixels;
};

// FlightGear's window in `image` (RGB32) and what is drawn on it; nothing
// when there is no window or nothing on it.
std::optional<Drawn> FindDrawn(const QImage& image) {
    const QRect window = WindowRect(image);
    if (window.width() < 16 || window.height() < 16)
        return std::nullopt;
    std::vector<QPoint> pixels = DrawnPixels(image, window);
    if (pixels.empty())
        return std::nullopt;
    return Drawn{window, std::move(pixels)};
}

} // namespace

std::optional<DrawnObject> FindDrawnObject(const QImage& display) {
    const auto found = FindDrawn(display.convertToFormat(QImage::Format_RGB32));
    if (!found)
        return std::nullopt;
    const QRect& window = found->window;
    const std::vector<QPoint>& drawn = found->pixels;
    double sumX = 0.0, sumY = 0.0;
    for (const QPoint& p : drawn) {
        sumX += p.x();
        sumY += p.y();
    }
    const double n = static_cast<double>(drawn.size());
    const QPointF centre = QRectF(window).center();
    return DrawnObject{(sumX / n - centre.x()) / window.width(),
                       (sumY / n - centre.y()) / window.height(), static_cast<int>(drawn.size())};
}

std::optional<double> ShareStillSeen(const QImage& alone, const QImage& withScenery) {
    const QImage a = alone.convertToFormat(QImage::Format_RGB32);
    const QImage s = withScenery.convertToFormat(QImage::Format_RGB32);
    const auto found = a.size() == s.size() ? FindDrawn(a) : std::nullopt;
    if (!found)
        return std::nullopt;
    const std::vector<QPoint>& drawn = found->pixels;
    // The aircraft moves on a little between the two pictures, and seen
    // edge on it is only a few rows high: a pixel counts as seen when the
    // same colour is at it or next to it.
    const QRect all = s.rect();
    const auto seenAt = [&](const QPoint& p) {
        const QRgb want = a.pixel(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (all.contains(q) && !Differs(want, s.pixel(q)))
                    return true;
            }
        return false;
    };
    int same = 0;
    for (const QPoint& p : drawn)
        same += seenAt(p) ? 1 : 0;
    return static_cast<double>(same) / static_cast<double>(drawn.size());
}

} // namespace tessarin::flightgear
