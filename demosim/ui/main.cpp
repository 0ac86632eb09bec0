// The demo simulator: flies the loop, serves the property protocol on the
// loopback interface and shows the flight in a window.
#include "demosim/AddonService.h"
#include "demosim/Options.h"
#include "demosim/PropertyTree.h"
#include "demosim/PropsServer.h"
#include "demosim/SimWorld.h"
#include "demosim/ui/DemoWindow.h"
#include "i18n/Translations.h"
#include "settings/AppSettings.h"
#include "settings/InterfaceLanguage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace tessarin::demosim;

int main(int argc, char** argv) {
    // --help must work without a display, so it is looked for before Qt starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        }
    }

    // The window's WM_CLASS (instance and class) is the program's name.
    QApplication::setApplicationName("tessarin-demosim");
    QApplication app(argc, argv);
    // Lets the desktop match the window with its menu entry.
    QApplication::setDesktopFileName(QStringLiteral("tessarin-demosim"));

    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
        args.push_back(all[i].toStdString());
    }
    OptionsResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tessarin-demosim: %s\n\n%s", parsed.error.c_str(),
                     HelpText().c_str());
        return 2;
    }

    PropertyTree tree;
    SimWorld world(tree);
    PropsServer server(tree, parsed.options.frameMs);
    const auto ground = [&world](double lat, double lon) {
        return world.Ground().SceneryElevationM({lat, lon});
    };
    if (parsed.options.allowNasal)
        server.AllowNasal(ground);
    std::unique_ptr<AddonService> addon;
    if (parsed.options.addon) {
        addon = std::make_unique<AddonService>(tree, ground);
        addon->FollowFrom([&world]() -> std::optional<AddonService::Eye> {
            if (!world.TowerViewShown())
                return std::nullopt;
            const TowerEye eye = world.Tower();
            return AddonService::Eye{eye.position.lat, eye.position.lon, eye.altitudeFt};
        });
        server.OnClientSet([&addon](PropNode& node) { addon->OnSet(node); });
    }
    server.OnCommandsDone([&world] { world.CheckTowerEye(); });
    QString error;
    if (!server.Listen(static_cast<quint16>(parsed.options.port), &error)) {
        std::fprintf(stderr, "tessarin-demosim: cannot listen on 127.0.0.1:%d: %s\n",
                     parsed.options.port, error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);

    // The window speaks the language Tessarin started in the same folder
    // does; the terminal lines above stay in English, Qt's reasons included.
    for (const std::string& missing : tessarin::InstallTranslations(tessarin::LoadInterfaceLanguage(
             tessarin::kSettingsFileName, tessarin::SystemLocaleName())))
        std::fprintf(stderr, "tessarin-demosim: cannot load the translation %s\n", missing.c_str());
    DemoWindow window(world, server.Port(), [&server] { return server.ClientCount(); });
    window.resize(window.StartSize(window.screen()->availableGeometry().size()));
    window.show();

    // One tick moves the aircraft and redraws the window.
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setInterval(DemoWindow::kFrameIntervalMs);
    QObject::connect(&tick, &QTimer::timeout, &window, [&] {
        double seconds = static_cast<double>(clock.restart()) / 1000.0;
        world.Step(seconds);
        if (addon)
            addon->Step(seconds);
        window.Refresh();
    });
    tick.start();

    return app.exec();
}
