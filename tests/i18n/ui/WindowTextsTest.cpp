// Every window in both languages: each text fits its control, the English
// interface has no Japanese left, Qt's own buttons speak the interface's
// language, and a screenshot of each goes to <build>/screenshots/language-*.png.
#include "TextFit.h"

#include "MainHarness.h"
#include "about/frmAbout.h"
#include "app/ImportMessages.h"
#include "app/MainTexts.h"
#include "app/ToolbarImages.h"
#include "demosim/PropertyTree.h"
#include "demosim/SimWorld.h"
#include "demosim/ui/DemoWindow.h"
#include "i18n/Translations.h"
#include "manager/ui/frmManager.h"
#include "picker/PickerRequest.h"
#include "picker/ui/FrmPathDlg.h"
#include "settings/IniFile.h"
#include "settings/ui/frmConfig.h"
#include "tests/support/qt/Screenshot.h"
#include "towers/TowerFile.h"
#include "uikit/ProgressDialog.h"
#include "uikit/UiHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;

Q_DECLARE_METATYPE(tessarin::Language)

namespace {

const QString kDist = QStringLiteral(TESSARIN_DIST_DIR);

QString LanguageName(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ja");
}

// One window with what it needs around it.
class Scene {
public:
    virtual ~Scene() = default;
    virtual QWidget* Window() = 0;
};

// The main window in its debug size, which shows every control, with the
// shipped tower spots listed by name.
class MainScene final : public Scene {
public:
    explicit MainScene(bool debugSize)
        : harness_({{QStringLiteral("STTSELECT"), QStringLiteral("2")},
                    {QStringLiteral("DEBUGMODE"),
                     debugSize ? QStringLiteral("324") : QStringLiteral("0")}}) {
        QFile::copy(kDist + QStringLiteral("/towers.dat"),
                    harness_.FilePath(QStringLiteral("towers.dat")));
        harness_.Start();
    }
    QWidget* Window() override { return harness_.window.get(); }

private:
    MainHarness harness_;
};

class ConfigScene final : public Scene {
public:
    ConfigScene() {
        LoadSettings((kDist + QStringLiteral("/merrowe.ini")).toStdString(), settings_);
        dialog_ = std::make_unique<frmConfig>(
            settings_, ui_, nullptr, dir_.filePath(QStringLiteral("merrowe.ini")).toStdString());
    }
    QWidget* Window() override { return dialog_.get(); }

private:
    QTemporaryDir dir_;
    AppSettings settings_;
    ScriptedUiHost ui_;
    std::unique_ptr<frmConfig> dialog_;
};

class ManagerScene final : public Scene {
public:
    ManagerScene() {
        const QString data = dir_.filePath(QStringLiteral("towers.dat"));
        QFile::copy(kDist + QStringLiteral("/towers.dat"), data);
        settings_.FILENAME = data.toStdString();
        LoadTowerTable(settings_.FILENAME, table_);
        dialog_ = std::make_unique<frmManager>(settings_, table_, pending_, ui_, nullptr);
    }
    QWidget* Window() override { return dialog_.get(); }

private:
    QTemporaryDir dir_;
    AppSettings settings_;
    TowerTable table_;
    PendingAddPosition pending_;
    ScriptedUiHost ui_;
    std::unique_ptr<frmManager> dialog_;
};

class PickerScene final : public Scene {
public:
    explicit PickerScene(std::int16_t mode) {
        QFile::copy(kDist + QStringLiteral("/towers.dat"),
                    dir_.filePath(QStringLiteral("towers.dat")));
        request_.Mode = mode;
        request_.Title = "Tessarin";
        request_.Extension = "dat";
        request_.Path = dir_.path().toStdString();
        dialog_ = std::make_unique<FrmPathDlg>(request_, ui_, nullptr);
    }
    QWidget* Window() override { return dialog_.get(); }

private:
    QTemporaryDir dir_;
    PickerRequest request_;
    ScriptedUiHost ui_;
    std::unique_ptr<FrmPathDlg> dialog_;
};

class AboutScene final : public Scene {
public:
    AboutScene() : dialog_(ui_) {}
    QWidget* Window() override { return &dialog_; }

private:
    ScriptedUiHost ui_;
    frmAbout dialog_;
};

class DemoScene final : public Scene {
public:
    DemoScene() : window_(world_, 5401, [] { return 1; }) {
        world_.Step(60.0);
        window_.Refresh();
    }
    QWidget* Window() override { return &window_; }

private:
    demosim::PropertyTree tree_;
    demosim::SimWorld world_{tree_};
    demosim::DemoWindow window_;
};

// The import of FlightGear's data under way, with the longest count it shows.
class ProgressScene final : public Scene {
public:
    ProgressScene()
        : dialog_(SteppedWork{[] { return true; }, [] { return 0.4; },
                              [] { return ImportProgressText(30000); }},
                  texts::kImportTitle, texts::kImportCancel) {}
    QWidget* Window() override { return &dialog_; }

private:
    ProgressDialog dialog_;
};

std::unique_ptr<Scene> MakeScene(const QString& name) {
    if (name == QLatin1String("frmMain"))
        return std::make_unique<MainScene>(false);
    if (name == QLatin1String("frmMain-debug"))
        return std::make_unique<MainScene>(true);
    if (name == QLatin1String("frmConfig"))
        return std::make_unique<ConfigScene>();
    if (name == QLatin1String("frmManager"))
        return std::make_unique<ManagerScene>();
    if (name == QLatin1String("FrmPathDlg-file"))
        return std::make_unique<PickerScene>(kPickerFile);
    if (name == QLatin1String("FrmPathDlg-folder"))
        return std::make_unique<PickerScene>(kPickerFolder);
    if (name == QLatin1String("frmAbout"))
        return std::make_unique<AboutScene>();
    if (name == QLatin1String("ProgressDialog"))
        return std::make_unique<ProgressScene>();
    if (name == QLatin1String("DemoWindow"))
        return std::make_unique<DemoScene>();
    return nullptr;
}

const char* const kWindows[] = {"frmMain",    "frmMain-debug",   "frmConfig",
                                "frmManager", "FrmPathDlg-file", "FrmPathDlg-folder",
                                "frmAbout",   "ProgressDialog",  "DemoWindow"};

} // namespace

class WindowTextsTest : public QObject {
    Q_OBJECT

private:
    static void AddLanguageRows(const std::function<void(const QString&, Language)>& row) {
        for (Language language : {Language::Japanese, Language::English})
            row(LanguageName(language), language);
    }

private Q_SLOTS:
    void cleanup() { InstallTranslations(Language::Japanese); }

    void textsFitTheirControls_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Language>("language");
        for (const char* window : kWindows) {
            AddLanguageRows([&](const QString& lang, Language language) {
                QTest::newRow(qPrintable(lang + QLatin1Char('/') + QLatin1String(window)))
                    << QString::fromLatin1(window) << language;
            });
        }
    }

    void textsFitTheirControls() {
        QFETCH(QString, window);
        QFETCH(Language, language);
        QVERIFY(InstallTranslations(language).empty());
        const std::unique_ptr<Scene> scene = MakeScene(window);
        QVERIFY(scene);
        QWidget* w = scene->Window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        QVERIFY(testsupport::SaveScreenshot(
            *w, QStringLiteral("language-") + LanguageName(language) + QLatin1Char('-') + window));

        FitRules rules;
        // The picker's drives and its selection show the machine's paths.
        rules.dataControls = {QStringLiteral("Drive1"), QStringLiteral("LblSetFile")};
        // The Japanese "すべて長距離ビューとする" is wider than the field its
        // drop-down was designed with (in every font of these metrics); the
        // words and the size are given, and the open list shows it whole.
        rules.comboEntries = language == Language::English;
        const QStringList misfits = TextMisfits(w, rules);
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
        if (language == Language::English) {
            const QStringList left = JapaneseTexts(w);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
        }
    }

    void orvaneLampLeavesAMargin_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void orvaneLampLeavesAMargin() {
        // The lamp's caption is drawn into the picture: at least 2 px either side.
        QFETCH(bool, on);
        const QRectF lamp = OrvaneLampRect();
        const qreal width = QFontMetricsF(OrvaneLampFont()).horizontalAdvance(OrvaneLampText(on));
        QVERIFY2(width + 4.0 <= lamp.width(),
                 qPrintable(QStringLiteral("%1 px in %2 px").arg(width).arg(lamp.width())));
    }

    void messageButtonsSpeakTheInterfacesLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("yesNo");
        QTest::addColumn<QStringList>("okCancel");
        QTest::newRow("ja") << Language::Japanese
                            << QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}
                            << QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")};
        QTest::newRow("en") << Language::English
                            << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}
                            << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")};
    }

    void messageButtonsSpeakTheInterfacesLanguage() {
        QFETCH(Language, language);
        QFETCH(QStringList, yesNo);
        QFETCH(QStringList, okCancel);
        QVERIFY(InstallTranslations(language).empty());
        const auto buttonsOf = [&](MsgButtons kind, QMessageBox::StandardButton first,
                                   QMessageBox::StandardButton second, const QString& shot) {
            QStringList texts;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                for (QMessageBox::StandardButton b : {first, second})
                    texts << (box->button(b) ? box->button(b)->text() : QString());
                testsupport::SaveScreenshot(*box, QStringLiteral("language-") +
                                                      LanguageName(language) + shot);
                box->done(QMessageBox::Cancel);
            });
            QtUiHost host;
            // The import question and the copy question, as the program asks them.
            host.ShowMessage(
                nullptr,
                Message{kind == MsgButtons::YesNo
                            ? Tr("tessarin::frmMain", "ﾀﾜｰ位置をｲﾝﾎﾟｰﾄします。\rよろしいですか？")
                            : Tr("tessarin::frmManager", "空港ＩＤ、空港名、場所をｺﾋﾟｰします。\r"
                                                         "よろしいですか？"),
                        "Tessarin", MsgIcon::Information, kind});
            return texts;
        };
        QCOMPARE(buttonsOf(MsgButtons::YesNo, QMessageBox::Yes, QMessageBox::No,
                           QStringLiteral("-message-yes-no")),
                 yesNo);
        QCOMPARE(buttonsOf(MsgButtons::OkCancel, QMessageBox::Ok, QMessageBox::Cancel,
                           QStringLiteral("-message-ok-cancel")),
                 okCancel);
    }
};

QTEST_MAIN(WindowTextsTest)
#include "WindowTextsTest.moc"
