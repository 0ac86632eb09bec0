#include "towers/TowerImport.h"

#include "i18n/UiText.h"

#include "textfile/TextFile.h"
#include "textfile/Utf8.h"
#include "towers/ImportFileRead.h"
#include "towers/MultiSearch.h"
#include "towers/SpaceTrim.h"
#include "towers/TowerDataFile.h"
#include "towers/TowerFormat.h"

#include <vector>

namespace tessarin {
namespace {

bool StartsWithCrLf(std::string_view s) {
    return s.substr(0, 2) == kCrLf;
}
bool EndsWithCrLf(std::string_view s) {
    return s.size() >= 2 && s.substr(s.size() - 2) == kCrLf;
}

// Trims spaces; while a CR LF leads, drops it and trims again.
std::string_view DropLeadingLineEnds(std::string_view s) {
    s = spaces::Trim(s);
    while (StartsWithCrLf(s))
        s = spaces::Trim(s.substr(2));
    return s;
}

std::string Failure(const std::string& path, const std::string& why) {
    return Fill(Tr("tessarin::TowerImport", "ｲﾝﾎﾟｰﾄできませんでした。\r%1\r%2"), {path, why});
}

struct ImportLine {
    std::string_view line;
    std::optional<std::string_view> position;
};

// The import text's lines, one at a time, exactly as the merge walks them.
class ImportLineWalk {
public:
    explicit ImportLineWalk(std::string_view text) : text_(DropLeadingLineEnds(text)) {}

    std::optional<ImportLine> Next() {
        if (done_ || text_.empty())
            return std::nullopt;
        const auto crlf = text_.find(kCrLf);
        const std::string_view line = text_.substr(0, crlf);
        if (crlf == std::string_view::npos) {
            done_ = true;
        } else {
            text_ = DropLeadingLineEnds(text_.substr(crlf + 2));
            while (EndsWithCrLf(text_))
                text_ = spaces::Trim(text_.substr(0, text_.size() - 2));
        }
        return ImportLine{line, TowerPositionText(line)};
    }

private:
    std::string_view text_;
    bool done_ = false;
};

// Lines are merged this many at a time, so that a large import file needs
// little memory beside its text.
constexpr std::size_t kMergeBatch = 1 << 16;

} // namespace

std::optional<std::string_view> TowerPositionText(std::string_view line) {
    std::size_t commas[5];
    std::size_t found = 0;
    for (std::size_t i = 0; i < line.size() && found < 5; ++i) {
        if (line[i] == ',')
            commas[found++] = i;
    }
    if (found < 5)
        return std::nullopt;
    return line.substr(commas[1] + 1, commas[4] - commas[1] - 1);
}

std::string_view ImportSearchedText(std::string_view dataText) {
    // Characters, not bytes: a header that is not ours may hold Japanese.
    return dataText.substr(utf8::OffsetAfter(dataText, kTowerHeaderChars));
}

std::string MergeNewTowerLines(std::string_view dataText, std::string_view importText) {
    // The searched text stays as it is for the whole merge: lines taken over
    // now are not searched.
    const std::string_view searched = ImportSearchedText(dataText);
    ImportLineWalk walk(importText);
    std::vector<ImportLine> lines;
    std::vector<std::string_view> positions;
    std::string result;
    for (bool more = true; more;) {
        lines.clear();
        positions.clear();
        while (positions.size() < kMergeBatch) {
            auto l = walk.Next();
            if (!l) {
                more = false;
                break;
            }
            if (l->position) {
                lines.push_back(*l);
                positions.push_back(*l->position);
            }
        }
        const std::vector<bool> known = FindOccurringTwoCommaPatterns(positions, searched);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (!known[k]) {
                result += lines[k].line;
                result += kCrLf;
            }
        }
    }
    return result;
}

std::string_view ImportDataText(std::string_view dataText) {
    std::string_view data = spaces::Trim(dataText);
    if (EndsWithCrLf(data))
        data.remove_suffix(2);
    return data;
}

std::string AppendImportedLines(std::string_view data, std::string_view added) {
    std::string out;
    out.reserve(data.size() + added.size() + 4);
    out += data;
    if (!EndsWithCrLf(out))
        out += kCrLf;
    out += added;
    out += kCrLf;
    return out;
}

std::optional<std::string_view> ImportBody(std::string_view importText) {
    std::string_view import = spaces::Trim(importText);
    if (import.substr(0, kTowerImportHeader.size()) != kTowerImportHeader)
        return std::nullopt;
    import = spaces::Trim(import.substr(kTowerImportHeader.size()));
    if (StartsWithCrLf(import))
        import = spaces::Trim(import.substr(2));
    return import;
}

std::optional<std::string> ApplyTowerImport(std::string_view dataText,
                                            std::string_view importText) {
    const std::string_view data = ImportDataText(dataText);
    const auto import = ImportBody(importText);
    if (!import)
        return std::nullopt;
    return AppendImportedLines(data, MergeNewTowerLines(data, *import));
}

ImportOutcome ImportTowerData(const std::string& importPath, const std::string& dataPath) {
    ImportOutcome outcome;
    auto fail = [&](const std::string& file, const std::string& why) {
        outcome.status = Status::Fail(Failure(file, why));
        outcome.failedFile = file;
        outcome.reason = why;
        return outcome;
    };
    // As after a load, a missing data file is left behind empty.
    EnsureTowerFile(dataPath);
    auto data = ReadDataText(dataPath);
    if (!data)
        return fail(dataPath, data.message);
    auto import = ReadImportFile(importPath, outcome.notice);
    if (!import)
        return fail(importPath, import.message);
    const auto body = ImportBody(*import);
    if (!body)
        return fail(importPath, NotAnImportFile());
    const std::string_view dataText = ImportDataText(*data);
    std::size_t records = 0;
    std::string added = MergeNewTowerLines(dataText, *body);
    // A large import takes little memory beyond its size: each text goes
    // once the next is made from it.
    import.value.reset();
    added = LoadableNewLines(added, outcome, records);
    std::string out = AppendImportedLines(dataText, added);
    added = std::string();
    // Nothing added leaves the file as loadable as it was.
    if (records > 0 && !WithinRecordLimit(out, outcome))
        return fail(importPath,
                    Fill(Tr("tessarin::TowerImport", "ﾀﾜｰﾃﾞｰﾀが %1 件を超えてしまいます。"),
                         {std::to_string(kTowerSlots)}));
    Status written = textfile::WriteTextAtomic(dataPath, out);
    if (!written)
        return fail(dataPath, Fill(Tr("tessarin::TowerImport", "ﾃﾞｰﾀﾌｧｲﾙに書き込めません (%1)。"),
                                   {written.message}));
    outcome.added = static_cast<int>(records);
    return outcome;
}

} // namespace tessarin
