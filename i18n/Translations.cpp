#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tessarin {
namespace {

std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> installed;
    return installed;
}

bool Install(const QString& file, const QString& folder = QString()) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    Installed().push_back(std::move(translator));
    return true;
}

} // namespace

std::vector<std::string> InstallTranslations(Language language) {
    for (const auto& t : Installed())
        QCoreApplication::removeTranslator(t.get());
    Installed().clear();

    std::vector<std::string> missing;
    if (language == Language::English) {
        if (!Install(QString::fromLatin1(kEnglishTranslation)))
            missing.emplace_back(kEnglishTranslation);
    } else {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!Install(QStringLiteral("qtbase_ja"), folder))
            missing.push_back((folder + QStringLiteral("/qtbase_ja.qm")).toStdString());
    }
    return missing;
}

} // namespace tessarin
