// The reading of FlightGear's pictures that the zoom check relies on, on
// pictures drawn here: a 640 x 480 window on a black 1024 x 768 display, its
// sky a gradient from top to bottom, and a grey disc for the aircraft.
#include "tests/flightgear/DrawnObject.h"

#include <gtest/gtest.h>

#include <QRect>

#include <cmath>
#include <optional>

namespace tessarin::flightgear {
namespace {

const QRect kWindow(128, 96, 640, 480);
const QRgb kUfo = qRgb(200, 200, 205);
const QRgb kGround = qRgb(60, 90, 40);

QImage Display() {
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = kWindow.top(); y <= kWindow.bottom(); ++y) {
        const int shade = 90 + (y - kWindow.top()) * 60 / kWindow.height();
        for (int x = kWindow.left(); x <= kWindow.right(); ++x)
            image.setPixel(x, y, qRgb(shade - 20, shade, shade + 60));
    }
    return image;
}

// A disc of `radius` pixels at (cx, cy) in window coordinates; returns how
// many pixels it has.
int Disc(QImage& image, int cx, int cy, int radius, QRgb colour) {
    int n = 0;
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius) {
                image.setPixel(kWindow.left() + cx + x, kWindow.top() + cy + y, colour);
                ++n;
            }
    return n;
}

// Ground over the rows of the window from `row` down.
void GroundFrom(QImage& image, int row) {
    for (int y = kWindow.top() + row; y <= kWindow.bottom(); ++y)
        for (int x = kWindow.left(); x <= kWindow.right(); ++x)
            image.setPixel(x, y, kGround);
}

TEST(DrawnObjectTest, FindsTheAircraftWhereItIsDrawn) {
    struct Case {
        int cx, cy, radius;
        double x, y; // shares of the window from its centre
    };
    const Case cases[] = {
        {320, 240, 12, 0.0, 0.0},      // centred
        {480, 240, 12, 0.25, 0.0},     // a quarter of the width to the right
        {320, 120, 20, 0.0, -0.25},    // a quarter of the height up
        {20, 460, 6, -0.46875, 0.4583} // in a corner
    };
    for (const Case& c : cases) {
        QImage image = Display();
        const int pixels = Disc(image, c.cx, c.cy, c.radius, kUfo);
        const auto found = FindDrawnObject(image);
        ASSERT_TRUE(found.has_value()) << c.cx << "," << c.cy;
        // The window's centre lies half a pixel off any pixel's.
        EXPECT_NEAR(found->x, c.x, 1.0 / 640) << c.cx;
        EXPECT_NEAR(found->y, c.y, 1.0 / 480) << c.cy;
        EXPECT_EQ(found->pixels, pixels);
    }
}

TEST(DrawnObjectTest, FindsNothingInAnEmptySkyOrOnABlackDisplay) {
    EXPECT_FALSE(FindDrawnObject(Display()).has_value());
    QImage black(1024, 768, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_FALSE(FindDrawnObject(black).has_value());
}

TEST(DrawnObjectTest, TellsHowMuchOfTheAircraftTheSceneryLeavesSeen) {
    QImage alone = Display();
    const int disc = Disc(alone, 320, 240, 20, kUfo);
    // The disc's rows above its middle row, and that row, which has its
    // colour a pixel above it.
    const double upperHalf = ((disc - 41) / 2.0 + 41) / disc;
    struct Case {
        const char* what;
        // First row of the window with ground in front of the aircraft; -1:
        // nothing in front, the aircraft a pixel lower.
        int hiddenFrom;
        double seen;
    };
    const Case cases[] = {
        {"nothing in front", 480, 1.0},
        {"in front of the lower half", 240, upperHalf},
        {"a pixel lower in the second picture", -1, 1.0},
        {"behind a hill", 200, 0.0},
    };
    for (const Case& c : cases) {
        QImage scenery = Display();
        GroundFrom(scenery, 300); // beyond the aircraft, below it in the picture
        if (c.hiddenFrom < 0) {
            Disc(scenery, 320, 241, 20, kUfo);
        } else {
            Disc(scenery, 320, 240, 20, kUfo);
            GroundFrom(scenery, c.hiddenFrom);
        }
        const auto share = ShareStillSeen(alone, scenery);
        ASSERT_TRUE(share.has_value()) << c.what;
        EXPECT_NEAR(*share, c.seen, 1e-9) << c.what;
    }
}

TEST(DrawnObjectTest, SeesNoShareWithoutAnAircraftOrBetweenDisplaysOfTwoSizes) {
    EXPECT_FALSE(ShareStillSeen(Display(), Display()).has_value());
    QImage alone = Display();
    Disc(alone, 320, 240, 20, kUfo);
    EXPECT_FALSE(ShareStillSeen(alone, QImage(800, 600, QImage::Format_RGB32)).has_value());
}

} // namespace
} // namespace tessarin::flightgear
