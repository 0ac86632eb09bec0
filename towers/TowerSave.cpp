#include "i18n/UiText.h"
#include "towers/TowerFile.h"

#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "textfile/Utf8.h"
#include "towers/TowerFormat.h"

#include <cstdio>
#include <ctime>

namespace tessarin {
namespace {

std::string SaveFailure(const std::string& path, const std::string& why) {
    return Fill(Tr("tessarin::TowerFile", "ﾃﾞｰﾀﾌｧｲﾙに保存できませんでした。\r%1\r%2"), {path, why});
}

void AppendRecord(std::string& out, const TowerRecord& r) {
    auto text = [&](const std::string& s) {
        out += s;
        out += ',';
    };
    auto number = [&](std::int16_t n) {
        out += std::to_string(n);
        out += ',';
    };
    text(r.Reserved1);
    text(r.Reserved2);
    text(r.Latitude);
    text(r.Longitude);
    text(r.Altitude);
    number(r.IsFavorite);
    number(r.IsAirport);
    number(r.IsOther);
    number(r.Reserved3);
    number(r.Reserved4);
    text(r.AirportId);
    text(r.AirportName);
    out += r.Place;
    out += kCrLf;
}

} // namespace

std::string BackupFileName(const std::string& path) {
    // The character fourth from the end, counted in characters, not bytes.
    const std::size_t characters = utf8::CountLenient(path);
    if (characters < 4)
        return path + ".bak";
    const std::size_t start = utf8::OffsetAfter(path, characters - 4);
    const bool slashInTail = path.find('/', start + 1) != std::string::npos;
    if (path[start] == '.' && !slashInTail)
        return path.substr(0, start) + ".bak";
    return path + ".bak";
}

bool BackupTowerFile(const std::string& path) {
    return textfile::KeepAsBackup(path, BackupFileName(path));
}

std::string TowerDateText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return buf;
}

std::string TowerFileText(const TowerTable& table, std::int16_t lastIndex,
                          const std::string& dateText) {
    std::string out;
    const long last = std::min<long>(lastIndex, static_cast<long>(table.slots.size()) - 1);
    out.reserve(200 + static_cast<std::size_t>(last + 1) * 96);
    out += kTowerRuleLine;
    out += kCrLf;
    out += kTowerUpdateLine;
    out += dateText;
    out += kCrLf;
    out += kTowerRuleLine;
    out += kCrLf;
    for (long i = 0; i <= last; ++i) {
        const TowerRecord& r = table.slots[static_cast<std::size_t>(i)];
        if (r.IsPresent())
            AppendRecord(out, r);
    }
    return out;
}

Status SaveTowerFile(const std::string& path, const TowerTable& table, std::int16_t lastIndex) {
    return SaveTowerFile(path, table, lastIndex, TowerDateText());
}

Status SaveTowerFile(const std::string& path, const TowerTable& table, std::int16_t lastIndex,
                     const std::string& dateText) {
    auto bytes = cp932::Encode(TowerFileText(table, lastIndex, dateText));
    if (!bytes) {
        return Status::Fail(
            SaveFailure(path, Fill(Tr("tessarin::TowerFile",
                                      "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で書けない文字があります (%1)。"),
                                   {bytes.message})));
    }

    // The new content is complete on disk before the old file becomes the
    // backup and the new one takes the data file's name: at no moment is
    // there no data file. With no previous file an older backup stays; a
    // failed backup does not stop the save.
    auto pending = textfile::PrepareAtomicWrite(path, *bytes);
    if (!pending) {
        return Status::Fail(
            SaveFailure(path, Fill(Tr("tessarin::TowerFile", "書き込みに失敗しました (%1)。"),
                                   {pending.message})));
    }
    BackupTowerFile(path);
    Status replaced = pending->Commit();
    if (!replaced) {
        return Status::Fail(
            SaveFailure(path, Fill(Tr("tessarin::TowerFile", "書き込みに失敗しました (%1)。"),
                                   {replaced.message})));
    }
    return Status::Ok();
}

} // namespace tessarin
