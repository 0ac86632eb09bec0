#include "app/WorkFolder.h"

#include "i18n/UiText.h"

#include "settings/AppSettings.h"
#include "settings/InterfaceLanguage.h"
#include "textfile/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string Join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).lexically_normal().string();
}

// %1 is the path, %2 the system's reason.
constexpr UiText kCannotCreate = TrText("tessarin::WorkFolder", "「%1」を作れません (%2)。");
constexpr UiText kCannotEnter = TrText("tessarin::WorkFolder", "ﾌｫﾙﾀﾞ「%1」に入れません (%2)。");

std::string SystemError(const UiText& what, const std::string& path, int err) {
    return Fill(what, {path, std::strerror(err)});
}

// Creates folder and any missing parents, each new one with mode 0700.
Status MakeFolders(const std::string& folder) {
    fs::path done;
    for (const fs::path& part : fs::path(folder)) {
        done /= part;
        if (::mkdir(done.c_str(), 0700) != 0 && errno != EEXIST)
            return Status::Fail(SystemError(kCannotCreate, done.string(), errno));
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Status::Fail(
            Fill(Tr("tessarin::WorkFolder", "「%1」はﾌｫﾙﾀﾞではありません。"), {folder}));
    return Status::Ok();
}

// Puts bytes at path only if nothing is there: the content is made complete
// under a hidden name first, then linked to its name, which fails rather than
// replace a file that appeared meanwhile.
Status CreateOnly(const std::string& path, const std::string& bytes) {
    const fs::path target(path);
    // Built piece by piece: "." + a temporary makes g++ 12 warn falsely (-Wrestrict).
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".new";
    const std::string staging = (target.parent_path() / hidden).string();
    if (Status written = textfile::WriteBytesAtomic(staging, bytes); !written)
        return written;
    int rc = ::link(staging.c_str(), path.c_str());
    if (rc != 0 && errno != EEXIST) {
        // A file system without hard links: rename, after a last look.
        rc = textfile::Exists(path) ? 0 : ::rename(staging.c_str(), path.c_str());
    }
    const int err = rc == 0 ? 0 : errno;
    ::unlink(staging.c_str());
    if (rc != 0 && err != EEXIST)
        return Status::Fail(SystemError(kCannotCreate, path, err));
    return Status::Ok();
}

} // namespace

FolderEnvironment ReadFolderEnvironment() {
    FolderEnvironment env;
    std::error_code ec;
    env.currentFolder = fs::current_path(ec).string();
    env.tessarinHome = Env("TESSARIN_HOME");
    env.xdgDataHome = Env("XDG_DATA_HOME");
    env.home = Env("HOME");
    return env;
}

WorkFolderChoice ChooseWorkFolder(const FolderEnvironment& env) {
    if (textfile::Exists(Join(env.currentFolder, kSettingsFileName)))
        return {env.currentFolder, FolderReason::CurrentFolder};
    if (!env.tessarinHome.empty()) {
        // A relative TESSARIN_HOME is taken from the start folder, as a shell would.
        const std::string folder = IsAbsolute(env.tessarinHome)
                                       ? fs::path(env.tessarinHome).lexically_normal().string()
                                       : Join(env.currentFolder, env.tessarinHome);
        return {folder, FolderReason::TessarinHome};
    }
    // The freedesktop base-folder rules ignore a relative XDG_DATA_HOME.
    if (IsAbsolute(env.xdgDataHome))
        return {Join(env.xdgDataHome, "tessarin"), FolderReason::XdgDataHome};
    if (!env.home.empty())
        return {Join(env.home, ".local/share/tessarin"), FolderReason::HomeDefault};
    return {env.currentFolder, FolderReason::NoHome};
}

std::string InstalledDefaultsFolder(const std::string& programPath) {
    const fs::path prefix = fs::path(programPath).parent_path().parent_path();
    return (prefix / "share" / "tessarin").string();
}

std::string RunningProgramPath(const std::string& argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? argv0 : self.string();
}

Status PrepareWorkFolder(const std::string& folder, const std::string& defaultsFolder,
                         Language language) {
    const std::string settings = Join(folder, kSettingsFileName);
    if (textfile::Exists(settings))
        return Status::Ok();
    if (!textfile::Exists(Join(defaultsFolder, kSettingsFileName)))
        return Status::Fail(
            Fill(Tr("tessarin::WorkFolder", "既定の設定ﾌｧｲﾙ %1 が「%2」にありません。"),
                 {kSettingsFileName, defaultsFolder}));
    if (Status made = MakeFolders(folder); !made)
        return made;

    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(defaultsFolder, ec)) {
        if (entry.is_regular_file(ec))
            names.push_back(entry.path().filename().string());
    }
    if (ec)
        return Status::Fail(Fill(Tr("tessarin::WorkFolder", "「%1」の中を読めません (%2)。"),
                                 {defaultsFolder, ec.message()}));
    std::sort(names.begin(), names.end());
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n != kSettingsFileName; });

    for (const std::string& name : names) {
        const std::string target = Join(folder, name);
        if (textfile::Exists(target))
            continue;
        std::string source = Join(defaultsFolder, name);
        if (const std::string twin = Join(Join(defaultsFolder, kEnglishDefaults), name);
            language == Language::English && textfile::Exists(twin))
            source = twin;
        auto bytes = textfile::ReadBytes(source);
        if (!bytes)
            return Status::Fail(bytes.message);
        if (Status copied = CreateOnly(target, *bytes); !copied)
            return copied;
    }
    return Status::Ok();
}

Status EnterWorkFolder(const WorkFolderChoice& choice, const std::string& defaultsFolder,
                       Language language) {
    Status prepared = Status::Ok();
    if (choice.reason != FolderReason::CurrentFolder && choice.reason != FolderReason::NoHome)
        prepared = PrepareWorkFolder(choice.folder, defaultsFolder, language);
    if (::chdir(choice.folder.c_str()) != 0) {
        const std::string why = SystemError(kCannotEnter, choice.folder, errno);
        return Status::Fail(prepared ? why : prepared.message + " " + why);
    }
    return prepared;
}

Language StartLanguage(const WorkFolderChoice& choice, const std::string& localeName) {
    return LoadInterfaceLanguage(Join(choice.folder, kSettingsFileName), localeName);
}

} // namespace tessarin
