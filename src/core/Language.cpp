/*
 * Picks the language of the game's texts and puts it into a World: the stored choice if the text
 * table has it, otherwise a match for the device's language. A registered module does this before
 * a scene is built, and choose does it at once, both through applyIn.
 */
#include "core/Language.h"

#include <cctype>
#include <memory>
#include <utility>

#include "core/StoreKeys.h"
#include "platform/engine.h"
#include "platform/text_table.h"

namespace Language {

namespace {

std::string lower(std::string s) {
    // tolower is defined only for unsigned char values and EOF, so a negative char must be cast
    // first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The system's English names of the languages (what a phone reports as its language name).
const std::pair<const char*, const char*> kNames[] = {
    {"english", "en"}, {"chinese", "zh-CN"}, {"korean", "ko"},   {"spanish", "es"},
    {"french", "fr"},  {"portuguese", "pt"}, {"japanese", "ja"},
};

std::string currentIn(kv::World& w) {
    const std::string stored = w.hasStore() ? w.store().getString(StoreKeys::currentLanguage) : std::string();
    if (kv::TextTable::instance().hasLanguage(stored)) return stored;
    return fromDevice(w.systemLanguage);
}

void applyIn(kv::World& w) {
    const std::string code = currentIn(w);
    // Skips the switch when the World already shows this language, so repeated scene loads cost
    // only the lookup.
    if (w.textLanguage != code) kv::setTextLanguage(w, code);
}

class LanguageModule : public kv::WorldModule {
public:
    void beforeSceneBuild(kv::World& w) override { applyIn(w); }
};

[[maybe_unused]] const bool kModuleRegistered = [] {
    kv::World::addModuleFactory([] { return std::make_unique<LanguageModule>(); });
    return true;
}();

}  // namespace

std::string fromDevice(const std::string& deviceLanguage) {
    const kv::TextTable& table = kv::TextTable::instance();
    // "pt_BR.UTF-8" and "pt-BR" alike: the encoding and modifier go, "_" reads as "-".
    std::string tag = lower(deviceLanguage.substr(0, deviceLanguage.find_first_of(".@")));
    for (char& c : tag)
        if (c == '_') c = '-';
    const std::string primary = tag.substr(0, tag.find('-'));
    // Full codes are compared over the whole table before first parts, so an exact match beats an
    // earlier partial one.
    for (const std::string& code : table.languages())
        if (lower(code) == tag) return code;
    // "zh-Hans-CN" has become "zh-hans-cn" with first part "zh", which equals the first part of
    // "zh-CN".
    for (const std::string& code : table.languages()) {
        const std::string own = lower(code);
        if (own.substr(0, own.find('-')) == primary) return code;
    }
    for (const auto& [name, code] : kNames)
        if (tag == name && table.hasLanguage(code)) return code;
    return table.reference().empty() ? "en" : table.reference();
}

std::string current() { return currentIn(kv::World::current()); }

void choose(const std::string& code) {
    // Must come before apply, which reads the choice back from the store.
    kv::Store::setString(StoreKeys::currentLanguage, code);
    apply();
}

void apply() { applyIn(kv::World::current()); }

}  // namespace Language
