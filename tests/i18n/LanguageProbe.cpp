// Prints the interface language ("ja" or "en") that the setting given as the
// argument takes in this environment.
#include "i18n/Language.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string setting = argc > 1 ? argv[1] : "";
    const bool japanese = tessarin::ChooseLanguage(setting, tessarin::SystemLocaleName()) ==
                          tessarin::Language::Japanese;
    std::printf("%s\n", japanese ? "ja" : "en");
    return 0;
}
