#include "towers/NameFolding.h"

#include "textfile/Cp932.h"
#include "textfile/Utf8.h"

#include <QChar>
#include <QList>
#include <QString>

#include <string_view>

namespace tessarin {
namespace {

struct Spelling {
    char32_t letter;
    std::string_view latin;
};

// Letters that Unicode does not decompose into a base letter and marks.
constexpr Spelling kSpellings[] = {
    {U'ß', "ss"}, {U'ẞ', "SS"}, {U'æ', "ae"}, {U'Æ', "AE"}, {U'œ', "oe"}, {U'Œ', "OE"},
    {U'þ', "th"}, {U'Þ', "TH"}, {U'đ', "d"},  {U'Đ', "D"},  {U'ð', "d"},  {U'Ð', "D"},
    {U'ł', "l"},  {U'Ł', "L"},  {U'ø', "o"},  {U'Ø', "O"},  {U'ħ', "h"},  {U'Ħ', "H"},
    {U'ı', "i"},  {U'ŧ', "t"},  {U'Ŧ', "T"},  {U'ŋ', "ng"}, {U'Ŋ', "NG"}, {U'ƒ', "f"},
    {U'ƀ', "b"},  {U'Ɓ', "B"},  {U'ǥ', "g"},  {U'Ǥ', "G"},  {U'ɨ', "i"},  {U'Ɨ', "I"},
};

bool IsMark(char32_t cp) {
    const QChar::Category c = QChar::category(cp);
    return c == QChar::Mark_NonSpacing || c == QChar::Mark_SpacingCombining ||
           c == QChar::Mark_Enclosing;
}

// The spelling of a letter without decomposition; empty when there is none.
std::string Spelled(char32_t cp, bool beforeSmallLetter) {
    for (const Spelling& s : kSpellings) {
        if (s.letter != cp)
            continue;
        std::string latin(s.latin);
        if (beforeSmallLetter && latin.size() > 1 && latin[1] >= 'A' && latin[1] <= 'Z') {
            for (std::size_t k = 1; k < latin.size(); ++k)
                latin[k] = static_cast<char>(latin[k] - 'A' + 'a');
        }
        return latin;
    }
    return {};
}

} // namespace

std::string FoldForCp932(char32_t cp, bool beforeSmallLetter) {
    std::string out;
    if (cp932::CodeOf(cp)) {
        utf8::Append(out, cp);
        return out;
    }
    // Compatibility decomposition: marks apart, and ligatures and letter
    // forms ("ﬁ", "ǆ") as the letters they stand for.
    const QList<uint> parts =
        QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KD).toUcs4();
    for (const uint part : parts) {
        const char32_t c = part;
        if (IsMark(c))
            continue;
        if (cp932::CodeOf(c)) {
            utf8::Append(out, c);
            continue;
        }
        const std::string latin = Spelled(c, beforeSmallLetter);
        if (latin.empty())
            return "?";
        out += latin;
    }
    return out;
}

} // namespace tessarin
