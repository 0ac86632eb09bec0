// Every text of the program has a finished English translation: lupdate is
// run over the sources into a scratch copy of the translation file, and the
// copy may then hold no unfinished or empty entry. A text added to the code
// without an entry comes into the copy as unfinished.
#include "LupdateSetup.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

QStringList ListOf(const char* cmakeList) {
    return QString::fromUtf8(cmakeList).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

struct Entry {
    QString context;
    QString source;
    QString type; // "", "unfinished", "vanished", "obsolete"
    QString translation;
};

std::vector<Entry> ReadEntries(const QString& path) {
    std::vector<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entry = Entry{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            entries.push_back(entry);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

std::string Describe(const Entry& e) {
    return (e.context + QStringLiteral(" | ") + e.source).toStdString();
}

TEST(Translation, EveryTextOfTheCodeHasAFinishedEntry) {
    tessarin::testsupport::TempFolder scratch("tessarin-lupdate");
    const QString copy = QString::fromStdString(scratch.Path("tessarin_en.ts"));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(TESSARIN_TS_FILE), copy));

    QStringList args = ListOf(TESSARIN_LUPDATE_OPTIONS);
    args << ListOf(TESSARIN_TEXT_FOLDERS) << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QString::fromUtf8(TESSARIN_LUPDATE), args);
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << "lupdate did not finish";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const std::vector<Entry> entries = ReadEntries(copy);
    ASSERT_FALSE(entries.empty());
    int current = 0;
    for (const Entry& e : entries) {
        if (e.type == QLatin1String("vanished") || e.type == QLatin1String("obsolete"))
            continue; // kept for a text the code no longer has
        ++current;
        EXPECT_NE(e.type, QLatin1String("unfinished"))
            << "no finished translation (new or changed text?): " << Describe(e);
        EXPECT_FALSE(e.translation.isEmpty()) << "empty translation: " << Describe(e);
    }
    EXPECT_GT(current, 0);
}

TEST(Translation, FileInTheRepositoryIsUpToDate) {
    // An entry whose text left the code is marked by lupdate: the file in the
    // repository holds none, so it lists exactly the texts of the program.
    for (const Entry& e : ReadEntries(QString::fromUtf8(TESSARIN_TS_FILE))) {
        EXPECT_NE(e.type, QLatin1String("unfinished")) << Describe(e);
        EXPECT_NE(e.type, QLatin1String("vanished")) << Describe(e);
        EXPECT_NE(e.type, QLatin1String("obsolete")) << Describe(e);
    }
}

} // namespace
