#include "app/SettingsMessage.h"

#include "app/MainTexts.h"
#include "i18n/UiText.h"

#include <filesystem>

namespace tessarin {
namespace {

std::string WhatIsWrong(const SettingsFault& f) {
    using Kind = SettingsFault::Kind;
    const std::string line = std::to_string(f.line);
    switch (f.kind) {
    case Kind::None:
        return {};
    case Kind::Missing:
        return Tr("tessarin::SettingsMessage", "ﾌｧｲﾙがありません。");
    case Kind::Unreadable:
        return Tr("tessarin::SettingsMessage",
                  "ﾌｧｲﾙを読み込めません (読み取りの権限を確認してください)。");
    case Kind::Empty:
        return Tr("tessarin::SettingsMessage", "ﾌｧｲﾙが空です。");
    case Kind::NotCp932:
        return Tr("tessarin::SettingsMessage",
                  "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。");
    case Kind::SectionUnreadable:
        if (f.line == 0)
            return Fill(Tr("tessarin::SettingsMessage", "[%1] の %2 を読み取れません。"),
                        {f.section, f.key});
        return Fill(Tr("tessarin::SettingsMessage",
                       "%1 行目: [%2] の後に次のｾｸｼｮﾝの見出しがないため、%3 を読み取れません。"),
                    {line, f.section, f.key});
    case Kind::KeyMissing:
        return Fill(Tr("tessarin::SettingsMessage", "[%1] の %2 がありません。"),
                    {f.section, f.key});
    case Kind::BadValue:
        return Fill(
            Tr("tessarin::SettingsMessage", "%1 行目: %2 の値が整数として読めないか、範囲外です。"),
            {line, f.key});
    }
    return {};
}

std::string Remedy(const SettingsFault& f, const std::string& folderProblem) {
    using Kind = SettingsFault::Kind;
    switch (f.kind) {
    case Kind::Missing:
        if (!folderProblem.empty())
            return Tr("tessarin::SettingsMessage",
                      "作業ﾌｫﾙﾀﾞを直すと、次の起動時に既定の設定がそこへｺﾋﾟｰされます。");
        return Tr("tessarin::SettingsMessage",
                  "既定の merrowe.ini をこのﾌｫﾙﾀﾞにｺﾋﾟｰしてください。");
    case Kind::KeyMissing:
        return Fill(Tr("tessarin::SettingsMessage",
                       "%1 を書き足すか、ﾌｧｲﾙを削除してください。"
                       "削除すると、次の起動時に既定の設定がｺﾋﾟｰされます。"),
                    {f.key});
    case Kind::SectionUnreadable:
    case Kind::BadValue:
        return Tr("tessarin::SettingsMessage",
                  "その行を直すか、ﾌｧｲﾙを削除してください。"
                  "削除すると、次の起動時に既定の設定がｺﾋﾟｰされます。");
    default:
        return Tr("tessarin::SettingsMessage",
                  "ﾌｧｲﾙを直すか、削除してください。"
                  "削除すると、次の起動時に既定の設定がｺﾋﾟｰされます。");
    }
}

} // namespace

std::string IniBrokenMessage(const std::string& fullPath, const SettingsFault& fault,
                             const std::string& folderProblem) {
    std::string text = texts::kIniBroken;
    text += '\r' + Fill(Tr("tessarin::SettingsMessage", "ﾌｧｲﾙ: %1"), {fullPath});
    if (const std::string what = WhatIsWrong(fault); !what.empty())
        text += '\r' + what;
    if (!folderProblem.empty())
        text += '\r' + Fill(Tr("tessarin::SettingsMessage", "作業ﾌｫﾙﾀﾞを用意できません: %1"),
                            {folderProblem});
    text += '\r' + Remedy(fault, folderProblem);
    return text;
}

std::string FullSettingsPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

} // namespace tessarin
