/*
 * Loads the string tables, looks texts up by key, and writes texts and numbers in the World's
 * language. A text goes from TextTable::text(), which handles the fallback, through fillText(),
 * which puts in the arguments, to the label or mesh that holds the key. The key and arguments stay
 * with the label, so a language change or a newly built scene only has to run applyKeyedTexts()
 * again. Lookups share the single table of TextTable::instance().
 */
#include "text_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "assets.h"
#include "json.h"
#include "render.h"
#include "ui.h"
#include "world.h"

namespace kv {

// The game's own tables until a library with tables of its own is loaded, so that code run
// without loading assets (a unit test building objects by hand) reads the game's texts too.
TextTable& TextTable::instance() {
    // Loads into a local object, not through instance(), which is still being initialised here. If
    // the load fails the table is simply empty, and a lookup then shows the key.
    static TextTable t = [] {
        TextTable own;
        std::string ignored;
        own.load(defaultAssetRoot(), ignored);
        return own;
    }();
    return t;
}

bool TextTable::load(const std::string& root, std::string& err) {
    const std::string listFile = root + "/text/languages.json";
    // A library without tables (a test's fixture) keeps the ones there are.
    std::error_code noFile;
    // The error_code form does not throw; a path that cannot be examined counts as one without a
    // list.
    if (!std::filesystem::exists(listFile, noFile)) return true;
    Json list;
    if (!readJsonFile(listFile, list, err)) return false;
    const auto codes = list.is_object() ? list.find("languages") : list.end();
    if (codes == list.end() || !codes->is_array() || codes->empty()) {
        err = listFile + ": needs \"languages\", a list of language codes, the fallback first";
        return false;
    }
    // Everything is read into locals and moved into the members at the end, so an error in the
    // last language leaves the old tables whole.
    std::vector<std::string> languages;
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const Json& code : *codes) {
        if (!code.is_string()) {
            err = listFile + ": a language code must be a string, got " + code.dump();
            return false;
        }
        const std::string language = code.get<std::string>();
        const std::string file = root + "/text/" + language + ".json";
        Json doc;
        if (!readJsonFile(file, doc, err)) return false;
        if (!doc.is_object()) {
            err = file + ": expected an object of key: text";
            return false;
        }
        // Indexing makes the entry even when the file holds no texts, so hasLanguage() is true for
        // every language that was read.
        auto& table = tables[language];
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (isNoteKey(it.key())) continue;  // a note for translators
            if (!it->is_string()) {
                err = file + ": \"" + it.key() + "\" must be a text, got " + it->dump();
                return false;
            }
            table[it.key()] = it->get<std::string>();
        }
        languages.push_back(language);
    }
    languages_ = std::move(languages);
    tables_ = std::move(tables);
    // The list was checked above not to be empty, so front() is valid. Lookups missed in the old
    // tables say nothing about the new ones, hence the clear.
    reference_ = languages_.front();
    missing_.clear();
    return true;
}

bool TextTable::has(const std::string& key) const { return find(reference_, key) != nullptr; }

// The pointer leads into the table itself, so it must not be kept across a successful load() that
// replaces the tables.
const std::string* TextTable::find(const std::string& language, const std::string& key) const {
    auto table = tables_.find(language);
    if (table == tables_.end()) return nullptr;
    auto it = table->second.find(key);
    return it == table->second.end() ? nullptr : &it->second;
}

std::vector<std::string> TextTable::keys(const std::string& language) const {
    std::vector<std::string> out;
    if (auto table = tables_.find(language); table != tables_.end())
        for (const auto& [key, value] : table->second) out.push_back(key);
    return out;
}

std::string TextTable::text(const std::string& language, const std::string& key) const {
    if (const std::string* own = find(language, key)) return *own;
    // Noted even when the reference lacks the key too. The set keeps a repeated miss, such as
    // "zh-CN:menu.play", once.
    missing_.insert(language + ":" + key);
    if (const std::string* english = find(reference_, key)) return *english;
    return key;
}

// One pass over the pattern: an argument that itself contains "{1}" is copied as it is and not
// filled again.
std::string fillText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            // Needs one or two characters between the braces, so "{}" and "{123}" stay as written.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
                // A name that is not a number gets args.size(), so the range test below turns away
                // both it and an index without an argument.
                size_t index = digits ? static_cast<size_t>(std::atoi(pattern.c_str() + i + 1)) : args.size();
                if (index < args.size()) {
                    out += args[index];
                    // Continues after the brace: in "Earned {0}" i goes from 7 to 9, and the
                    // loop's step takes it past the end.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

namespace {

const std::string& currentLanguage() {
    static const std::string english = "en";
    return World::hasCurrent() ? World::current().textLanguage : english;
}

// The integer digits with the separator between groups of three. Four-digit numbers stay whole
// (1500, not 1,500): prices and balances read better so in every language the game has.
std::string groupThousands(const std::string& digits, const std::string& separator) {
    if (digits.size() < 5 || separator.empty()) return digits;
    std::string out;
    // The first group takes what does not fill three: "12345" gives lead 2 and "12,345". For
    // "123456" the remainder is 0, and lead becomes 3 so that the result does not begin with a
    // separator.
    size_t lead = digits.size() % 3;
    if (lead == 0) lead = 3;
    out = digits.substr(0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) out += separator + digits.substr(i, 3);
    return out;
}

}  // namespace

std::string text(const TextKey& key, const std::vector<std::string>& args) {
    return fillText(TextTable::instance().text(currentLanguage(), key.name), args);
}

std::string formatNumber(double value) {
    char buf[40];
    // Below 1e15 a whole double fits a long long exactly, so it is printed in full, without a
    // fraction or exponent.
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    } else {
        float f = static_cast<float>(value);
        // Adds digits until the text reads back as the same float; nine are enough for any finite
        // one. 2.5 prints as "2" with one digit, which fails, then as "2.5".
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, f);
            if (std::strtof(buf, nullptr) == f) break;
        }
    }
    std::string plain = buf;
    // Very small values end here as well: 0.00001 prints as "1e-05".
    if (plain.find_first_of("eE") != std::string::npos) return plain;  // too large to group: as it is
    const TextTable& table = TextTable::instance();
    const std::string& language = currentLanguage();
    // find() is used instead of text() so that a language without these keys gets the plain marks
    // below and no missing lookup is noted.
    const std::string* decimalMark = table.find(language, "number.decimal");
    const std::string* group = table.find(language, "number.group");
    std::string sign, whole = plain, fraction;
    // The sign must not count as a digit: "-1500" has five characters and would be grouped as
    // "-1,500".
    if (!whole.empty() && whole[0] == '-') {
        sign = "-";
        whole.erase(0, 1);
    }
    if (size_t dot = whole.find('.'); dot != std::string::npos) {
        fraction = whole.substr(dot + 1);
        whole.erase(dot);
    }
    std::string out = sign + groupThousands(whole, group ? *group : ",");
    if (!fraction.empty()) out += (decimalMark ? *decimalMark : ".") + fraction;
    return out;
}

void applyKeyedText(const TextKey& key, const std::vector<std::string>& args, std::string& shown) {
    if (!key.empty()) shown = text(key, args);
}

void showKeyedText(TextKey& key, std::vector<std::string>& args, std::string& shown, const TextKey& newKey,
                   std::vector<std::string> newArgs) {
    key = newKey;
    args = std::move(newArgs);
    if (key.empty())
        shown.clear();
    else
        applyKeyedText(key, args, shown);
}

namespace {

// Every keyed label and text mesh of the World, active or not, shows its text in the World's
// language. A label made later (a template cloned) takes it when it is enabled.
void applyKeyedTexts(World& world) {
    // text() reads the language of World::current(), so world has to be the current one. Arguments
    // go in as stored: a number formatted earlier keeps the marks of the language it was formatted
    // in.
    for (GameObject* g : world.sceneObjects()) {
        if (auto* label = g->getComponent<UILabel>()) applyKeyedText(label->key, label->args, label->text);
        if (auto* mesh = g->getComponent<TextMesh>()) applyKeyedText(mesh->key, mesh->args, mesh->text);
    }
}

// A new scene's hidden panels hold their texts too (the state dump and the scripts read them).
class KeyedTextModule : public WorldModule {
public:
    void afterSceneBuild(World& world) override { applyKeyedTexts(world); }
};

// The constant exists for its initialiser, which registers the module during static initialisation
// without a call from elsewhere.
[[maybe_unused]] const bool kModuleRegistered = [] {
    World::addModuleFactory([] { return std::make_unique<KeyedTextModule>(); });
    return true;
}();

}  // namespace

void setTextLanguage(World& world, const std::string& code) {
    // Must be set before the rewrite, which looks the language up in the World.
    world.textLanguage = code;
    applyKeyedTexts(world);
}

namespace {

bool holdsAWord(const std::string& s) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Writing i + 1 < size instead of i < size - 1 keeps an empty string from wrapping round.
    // "12:30" and "x2" pass; "OK" counts as a word.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (letter(s[i]) && letter(s[i + 1])) return true;
    return false;
}

}  // namespace

std::vector<std::string> untranslatedTexts(World& world) {
    const TextTable& table = TextTable::instance();
    const std::string& language = world.textLanguage;
    std::vector<std::string> out;
    auto check = [&](const GameObject& g, const TextKey& key, const std::string& shown) {
        if (shown.empty()) return;
        // Asks with find(), so the check itself adds nothing to the missing lookups.
        const bool fallsBack = !key.empty() && language != table.reference() && !table.find(language, key.name);
        const bool written = key.empty() && language != table.reference() && holdsAWord(shown);
        if (fallsBack || written) out.push_back(g.name + ": " + shown);
    };
    for (UIWidget* widget : uiDrawList(world))
        if (auto* label = dynamic_cast<UILabel*>(widget)) check(label->gameObject(), label->key, label->shownText());
    // This loop goes over hidden objects too, so enabled and active have to be tested here.
    for (GameObject* g : world.sceneObjects())
        if (auto* mesh = g->getComponent<TextMesh>(); mesh && mesh->enabled() && g->activeInHierarchy())
            check(*g, mesh->key, mesh->text);
    return out;
}

void FieldCodec<TextKey>::save(const TextKey& k, Json& out) {
    // No key is written as null, which load() turns back into an empty key.
    if (k.empty())
        out = nullptr;
    else
        out = k.name;
}

bool FieldCodec<TextKey>::load(TextKey& k, const Json& j, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        k = {};
        return true;
    }
    if (!j.is_string()) {
        err = "expected a text key, got " + j.dump();
        return false;
    }
    std::string name = j.get<std::string>();
    // An empty name means no key and skips the check. k is assigned only after it, so a refused
    // name leaves the old key in place.
    if (!name.empty() && !ctx.knowsText(name)) {
        err = "unknown text key \"" + name + "\" (add it to assets/text/en.json)";
        return false;
    }
    k.name = std::move(name);
    return true;
}

}  // namespace kv
