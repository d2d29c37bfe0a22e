// The string tables: every text a player reads, one table per language, looked up by a stable key.
//
//   ROOT/text/languages.json  {"languages": ["en", "zh-CN", ...]}   the languages, English first
//   ROOT/text/en.json         {"menu.play": "Play", "result.earned": "Earned {0}", ...}
//
// English is the reference: its keys are the keys ("//" keys are notes). A language that lacks a
// key shows the English text (and the lookup is noted in missingLookups(), which the suite checks stays empty); a key that
// English lacks shows as the key itself. "{0}", "{1}" ... in a text are filled by the arguments.
//
// A label names its text by key (UILabel/TextMesh field "key"); the scene loader refuses a key that
// English does not have. The language shown is the World's (World::textLanguage());
// setTextLanguage() changes it and rewrites every keyed label of the World at once.
//
// Numbers are written per language too: the tables' "number.decimal" and "number.group" give the
// decimal mark and the thousands separator (formatNumber()).
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fields.h"

namespace kv {

class World;

// A key of the string tables. A type of its own, so that a scene field holding one is checked
// against the tables when the scene is read.
struct TextKey {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TextKey&) const = default;
};

class TextTable {
public:
    static TextTable& instance();

    // Reads ROOT/text/languages.json and one table per language; a library without that list
    // keeps the tables there are (at first the game's own). False with a message naming the file
    // at fault (a missing table, a text that is not a string), and the tables are left as they were.
    bool load(const std::string& root, std::string& err);

    const std::vector<std::string>& languages() const { return languages_; }
    bool hasLanguage(const std::string& code) const { return tables_.count(code) > 0; }
    const std::string& reference() const { return reference_; }  // the fallback language ("en")
    // A key English has.
    bool has(const std::string& key) const;
    // The language's own text, or null.
    const std::string* find(const std::string& language, const std::string& key) const;
    // Every key of a language's table, sorted.
    std::vector<std::string> keys(const std::string& language) const;

    // The text in that language, else in English (noted as missing), else the key itself.
    std::string text(const std::string& language, const std::string& key) const;

    // Lookups that had to fall back, as "language:key" (cleared by clearMissing()).
    const std::set<std::string>& missingLookups() const { return missing_; }
    void clearMissing() { missing_.clear(); }

private:
    std::vector<std::string> languages_{"en"};
    std::string reference_ = "en";
    std::map<std::string, std::map<std::string, std::string>> tables_;
    mutable std::set<std::string> missing_;
};

// A text of the tables with the values of its placeholders, as one thing to show (a message made
// in one place and shown in another). No key: nothing to show.
struct LocalText {
    TextKey key;
    std::vector<std::string> args;
    bool empty() const { return key.empty(); }
};

// "{0}", "{1}" ... of a text replaced by the arguments; other braces stay.
std::string fillText(const std::string& pattern, const std::vector<std::string>& args);

// The text of a key in the current World's language, its placeholders filled.
std::string text(const TextKey& key, const std::vector<std::string>& args = {});

// A number in the current World's language: grouped thousands, the language's decimal mark, no
// decimals when whole and otherwise the shortest form that reads back as the same float.
std::string formatNumber(double value);

// Changes the World's language and rewrites every label and text mesh of it that has a key.
void setTextLanguage(World& world, const std::string& code);

// The texts on screen now that are not in the World's language, as "Object: text": a label whose
// key the language's table lacks (it shows English), and, in any language but the fallback, a
// label without a key that holds a word (two Latin letters in a row: a text written by code, not
// taken from the tables). Numbers, times and signs pass. The scenario path `untranslated`.
std::vector<std::string> untranslatedTexts(World& world);

// What a label (UILabel, TextMesh) with a key shows: the key's text with its arguments; with no
// key, `shown` is left as it is.
void applyKeyedText(const TextKey& key, const std::vector<std::string>& args, std::string& shown);

// A label told to show a key from now on (UILabel::showKey, TextMesh::showKey): with no key it
// shows nothing, where applyKeyedText would leave the old text standing.
void showKeyedText(TextKey& key, std::vector<std::string>& args, std::string& shown, const TextKey& newKey,
                   std::vector<std::string> newArgs);

template <>
struct FieldCodec<TextKey> {
    static const char* typeName() { return "text key"; }
    static void save(const TextKey& k, Json& out);
    static bool load(TextKey& k, const Json& j, LoadContext& ctx, std::string& err);
    static void copy(TextKey& d, const TextKey& s, const RefRemap&) { d = s; }
};

}  // namespace kv
