#include "i18n/UiText.h"

#include <QCoreApplication>

namespace tessarin {

std::string UiText::str() const {
    return Tr(context, source);
}

std::string Tr(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

std::string Fill(const std::string& text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out.append(*(values.begin() + n));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace tessarin
