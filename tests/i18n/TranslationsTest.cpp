/*
 * Checks that installing a language changes both the program's own texts and the standard button
 * captions of Qt, and that a later call takes the place of an earlier one. The tests share one
 * QCoreApplication, and the installed language belongs to the whole process, so each test sets the
 * language it needs and TearDown goes back to Japanese.
 */
#include "i18n/Translations.h"
#include "i18n/UiText.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tessarin;

namespace {

class Translations : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv for its whole life, so they are
        // static and not locals of this method.
        static int argc = 1;
        static char name[] = "i18n_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Ends the application here, ahead of the destruction of statics at program exit.
    static void TearDownTestSuite() { app_.reset(); }
    void TearDown() override { InstallTranslations(Language::Japanese); }

    static std::string Qt(const char* context, const char* source) {
        return QCoreApplication::translate(context, source).toStdString();
    }

    static inline std::unique_ptr<QCoreApplication> app_;
};

TEST_F(Translations, EnglishIsBuiltInAndLeavesQtInEnglish) {
    EXPECT_TRUE(InstallTranslations(Language::English).empty());
    EXPECT_EQ(Tr("tessarin::frmMain", "FSが起動していません。"), "The simulator is not running.");
    EXPECT_EQ(TrText("tessarin::frmManager", "閉じる").str(), "Close");
    // Lines stay joined by a single CR.
    EXPECT_EQ(Tr("tessarin::frmMain", "ﾀﾜｰ位置をｲﾝﾎﾟｰﾄします。\rよろしいですか？"),
              "The tower positions will be imported.\rDo you want to continue?");
    // The English captions are Qt's own source texts, so they come back unchanged.
    EXPECT_EQ(Qt("QPlatformTheme", "&Yes"), "&Yes");
    EXPECT_EQ(Qt("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(Translations, JapaneseKeepsTheSourceAndTranslatesQtsOwnButtons) {
    EXPECT_TRUE(InstallTranslations(Language::Japanese).empty());
    EXPECT_EQ(Tr("tessarin::frmMain", "FSが起動していません。"), "FSが起動していません。");
    EXPECT_EQ(Qt("QPlatformTheme", "&Yes"), "はい(&Y)");
    EXPECT_EQ(Qt("QPlatformTheme", "&No"), "いいえ(&N)");
    EXPECT_EQ(Qt("QPlatformTheme", "OK"), "OK");
    EXPECT_EQ(Qt("QPlatformTheme", "Cancel"), "キャンセル");
}

TEST_F(Translations, ASwitchReplacesTheEarlierLanguage) {
    InstallTranslations(Language::Japanese);
    InstallTranslations(Language::English);
    EXPECT_EQ(Qt("QPlatformTheme", "&Yes"), "&Yes");
    InstallTranslations(Language::Japanese);
    EXPECT_EQ(Tr("tessarin::frmManager", "閉じる"), "閉じる");
    EXPECT_EQ(Qt("QPlatformTheme", "&No"), "いいえ(&N)");
}

} // namespace
