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
        if (f.line == 0)
            return Tr("tessarin::SettingsMessage",
                      "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。");
        return Fill(Tr("tessarin::SettingsMessage",
                       "%1 行目: Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) としても UTF-8 としても"
                       "読めないﾊﾞｲﾄがあります。"),
                    {line});
    case Kind::NoCp932Form:
        return Fill(Tr("tessarin::SettingsMessage",
                       "%1 行目: 文字 %2 は Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) にありません。"),
                    {line, f.detail});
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
        if (f.rangeMax > f.rangeMin)
            return Fill(Tr("tessarin::SettingsMessage",
                           "%1 行目: %2 の値が整数として読めないか、範囲外です (%3～%4)。"),
                        {line, f.key, std::to_string(f.rangeMin), std::to_string(f.rangeMax)});
        return Fill(
            Tr("tessarin::SettingsMessage", "%1 行目: %2 の値が整数として読めないか、範囲外です。"),
            {line, f.key});
    case Kind::BadHost:
        return Fill(
            Tr("tessarin::SettingsMessage", "%1 行目: %2 の値がﾎｽﾄ名や IP ｱﾄﾞﾚｽとして読めません。"),
            {line, f.key});
    case Kind::EmptyValue:
        return Fill(Tr("tessarin::SettingsMessage", "%1 行目: %2 の値が空です。"), {line, f.key});
    case Kind::BadChoice:
        return Fill(Tr("tessarin::SettingsMessage", "%1 行目: %2 の値は %3 のどれかです。"),
                    {line, f.key, f.detail});
    }
    return {};
}

// The path inside the command's single quotes: a quote in the name closes the
// quoting, so it is written as '\'' and the pasted command still names the file.
std::string QuotedForShell(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out;
}

std::string Remedy(const SettingsFault& f, const std::string& folderProblem,
                   const std::string& fullPath) {
    using Kind = SettingsFault::Kind;
    if (f.optionalKey && f.kind != Kind::SectionUnreadable)
        return Tr("tessarin::SettingsMessage",
                  "その行を直すか、消してください。消すと既定の値が使われます。");
    switch (f.kind) {
    case Kind::NotCp932:
        return Tr("tessarin::SettingsMessage",
                  "その行を直すか、ﾌｧｲﾙを Shift_JIS か UTF-8 で保存し直してください。");
    case Kind::NoCp932Form:
        // The settings are kept in code page 932: the file has to become that.
        return Fill(Tr("tessarin::SettingsMessage",
                       "その文字を書き換えるか、次のｺﾏﾝﾄﾞで Shift_JIS に変換してください "
                       "(ない文字は似た文字か ? になります):\r"
                       "iconv -f UTF-8 -t CP932//TRANSLIT '%1' -o '%1.new' && mv '%1.new' '%1'"),
                    {QuotedForShell(fullPath)});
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
    text += '\r' + Remedy(fault, folderProblem, fullPath);
    return text;
}

std::string FullSettingsPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

} // namespace tessarin
