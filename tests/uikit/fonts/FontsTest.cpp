// The design families are drawn in the metric-compatible IPA fonts for Latin
// and Japanese text alike, so that one font sets a whole caption at the widths
// the windows were laid out for.
#include "uikit/Twips.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

using namespace tessarin;

namespace {

// The fonts that draw the text, one entry per run of glyphs.
QStringList DrawingFamilies(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName().toLower();
    return families;
}

QFont Named(const char* family) {
    MapDesignFamilies();
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(9.75);
    return f;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneIpaFontDrawsEveryCharacter_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("drawnIn");
        QTest::newRow("dialog font") << ProportionalGothic() << QStringLiteral("ipapgothic");
        QTest::newRow("fixed font") << FixedGothic() << QStringLiteral("ipagothic");
        QTest::newRow("MS PGothic") << Named("ＭＳ Ｐゴシック") << QStringLiteral("ipapgothic");
        QTest::newRow("MS Gothic") << Named("ＭＳ ゴシック") << QStringLiteral("ipagothic");
        QTest::newRow("MS PMincho") << Named("ＭＳ Ｐ明朝") << QStringLiteral("ipapmincho");
        QTest::newRow("MS Mincho") << Named("ＭＳ 明朝") << QStringLiteral("ipamincho");
        QTest::newRow("MS PGothic, Latin name")
            << Named("MS PGothic") << QStringLiteral("ipapgothic");
    }

    void oneIpaFontDrawsEveryCharacter() {
        QFETCH(QFont, font);
        QFETCH(QString, drawnIn);
        // Latin, digits, full-width and half-width katakana, kanji in one caption.
        const QString caption = QStringLiteral("Orvane OFF 40feet ＩＤ ﾃﾞｰﾀ管理 空港名");
        const QStringList families = DrawingFamilies(font, caption);
        QVERIFY(!families.isEmpty());
        for (const QString& f : families)
            QCOMPARE(f, drawnIn);
    }

    void designFamilyStaysTheFontsName() {
        // The windows name the design family; the mapping happens below it.
        QCOMPARE(ProportionalGothic().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
        QCOMPARE(FixedGothic().family(), QString::fromUtf8("ＭＳ ゴシック"));
        QCOMPARE(ProportionalGothic().pointSizeF(), 9.75);
    }
};

QTEST_MAIN(FontsTest)
#include "FontsTest.moc"
