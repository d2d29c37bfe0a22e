// The string tables: every language of the game has every key, a missing text falls back to
// English (and is noted), labels name their text by key and change language at once, numbers are
// written per language, and the device's language picks the game's first.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "asset_world.h"
#include "core/Language.h"
#include "core/StoreKeys.h"
#include "platform/json.h"
#include "platform/text_table.h"
#include "platform/ui.h"

namespace {

// The placeholders of a text: "{0}", "{1}", ...
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex marker(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

class GameTextTables : public AssetWorld {};

// The completeness check: a key English has and another language lacks (or leaves empty, or
// writes with other placeholders) fails here, naming the language and the key.
TEST_F(GameTextTables, EveryLanguageHasEveryKeyWithTheSamePlaceholders) {
    const kv::TextTable& table = kv::TextTable::instance();
    const std::vector<std::string> english = table.keys(table.reference());
    ASSERT_FALSE(english.empty());
    for (const std::string& language : table.languages()) {
        for (const std::string& key : english) {
            const std::string* text = table.find(language, key);
            ASSERT_NE(text, nullptr) << language << " lacks " << key;
            EXPECT_FALSE(text->empty() && !table.find(table.reference(), key)->empty()) << language << ": " << key << " is empty";
            EXPECT_EQ(placeholders(*text), placeholders(*table.find(table.reference(), key))) << language << ": " << key;
        }
        for (const std::string& key : table.keys(language)) EXPECT_TRUE(table.has(key)) << language << " has " << key << ", English does not";
    }
}

// A translation that reads exactly as the English text (Spanish "No") is one the translator meant:
// it is listed in the table's note "//same as English". Any other is a text left untranslated.
TEST_F(GameTextTables, ATextLeftInEnglishIsOneTheTableSaysIsTheSame) {
    const kv::TextTable& table = kv::TextTable::instance();
    static const std::regex word("[A-Za-z]{2}");
    for (const std::string& language : table.languages()) {
        if (language == table.reference()) continue;
        kv::Json file;
        std::string err;
        ASSERT_TRUE(kv::readJsonFile(kv::defaultAssetRoot() + "/text/" + language + ".json", file, err)) << err;
        std::set<std::string> same;
        if (file.contains("//same as English"))
            for (const kv::Json& key : file["//same as English"]) same.insert(key.get<std::string>());
        for (const std::string& key : table.keys(language)) {
            const std::string& text = *table.find(language, key);
            const bool readsAsEnglish = text == *table.find(table.reference(), key) && std::regex_search(text, word);
            EXPECT_EQ(readsAsEnglish, same.count(key) > 0) << language << ": " << key << " \"" << text << "\"";
        }
    }
}

TEST_F(GameTextTables, EnglishIsTheFallbackAndFirst) {
    const kv::TextTable& table = kv::TextTable::instance();
    EXPECT_EQ(table.reference(), "en");
    ASSERT_FALSE(table.languages().empty());
    EXPECT_EQ(table.languages().front(), "en");
}

class TextFixture : public AssetWorld {
protected:
    TextFixture() : AssetWorld("text") {}
    // The game's own tables again, for the tests that follow.
    void TearDown() override {
        std::string err;
        EXPECT_TRUE(kv::TextTable::instance().load(kv::defaultAssetRoot(), err)) << err;
    }
    std::string textOf(const std::string& name) {
        kv::GameObject* g = world.find(name);
        if (!g)
            for (kv::GameObject* o : world.sceneObjects())
                if (o->name == name) g = o;
        EXPECT_NE(g, nullptr) << name;
        if (!g) return {};
        if (auto* label = g->getComponent<kv::UILabel>()) return label->text;
        if (auto* mesh = g->getComponent<kv::TextMesh>()) return mesh->text;
        return {};
    }
};

TEST_F(TextFixture, MissingTextFallsBackToEnglishAndIsNoted) {
    kv::TextTable& table = kv::TextTable::instance();
    table.clearMissing();
    EXPECT_EQ(table.text("fr", "menu.play"), "Jouer");
    EXPECT_TRUE(table.missingLookups().empty());
    EXPECT_EQ(table.text("fr", "menu.onlyEnglish"), "Only in English");
    EXPECT_EQ(table.missingLookups(), std::set<std::string>{"fr:menu.onlyEnglish"});
    EXPECT_EQ(table.text("fr", "menu.nothing"), "menu.nothing");  // a key nobody has shows as itself
    table.clearMissing();
}

TEST_F(TextFixture, LabelsShowTheirKeysTextAndChangeLanguageAtOnce) {
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Labels", err)) << err;
    EXPECT_EQ(textOf("Play"), "Play");
    EXPECT_EQ(textOf("Hidden"), "Play");  // a hidden panel's text is there before it is shown
    EXPECT_EQ(textOf("Coins"), "12 coins");
    EXPECT_EQ(textOf("Plain"), "7");  // a label without a key keeps the text it was given
    EXPECT_EQ(textOf("Sign"), "Only in English");

    kv::setTextLanguage(world, "fr");
    EXPECT_EQ(textOf("Play"), "Jouer");
    EXPECT_EQ(textOf("Hidden"), "Jouer");
    EXPECT_EQ(textOf("Coins"), "12 pièces");
    EXPECT_EQ(textOf("Plain"), "7");
    EXPECT_EQ(textOf("Sign"), "Only in English");  // French lacks it: the English text

    // A label made after the change (a cloned template, a shown panel) is in the new language.
    kv::GameObject& hidden = *[&] {
        for (kv::GameObject* o : world.sceneObjects())
            if (o->name == "Hidden") return o;
        return static_cast<kv::GameObject*>(nullptr);
    }();
    hidden.getComponent<kv::UILabel>()->text.clear();
    hidden.setActive(true);
    EXPECT_EQ(textOf("Hidden"), "Jouer");
    kv::TextTable::instance().clearMissing();
}

// What the per-language scenarios check on every screen: in French, the text mesh whose key French
// lacks shows English, and a label written by code with a word in it is not from the tables.
TEST_F(TextFixture, UntranslatedTextsAreTheFallbacksAndTheWordsCodeWrote) {
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Labels", err)) << err;
    EXPECT_TRUE(kv::untranslatedTexts(world).empty());  // English: nothing to tell
    kv::setTextLanguage(world, "fr");
    EXPECT_EQ(kv::untranslatedTexts(world), std::vector<std::string>{"Sign: Only in English"});
    world.find("Plain")->getComponent<kv::UILabel>()->text = "x7 Coins";
    EXPECT_EQ(kv::untranslatedTexts(world), (std::vector<std::string>{"Plain: x7 Coins", "Sign: Only in English"}));
    kv::TextTable::instance().clearMissing();
}

TEST_F(TextFixture, TheSceneLoaderRefusesAKeyEnglishLacks) {
    std::string err;
    EXPECT_FALSE(world.loadSceneNow("UnknownKey", err));
    EXPECT_NE(err.find("unknown text key \"menu.noSuchText\""), std::string::npos) << err;
}

TEST_F(TextFixture, NumbersAreWrittenPerLanguage) {
    struct Case {
        const char* language;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"en", 250, "250"},        {"en", 12.5, "12.5"},        {"en", 1500, "1500"},  // four digits stay whole
        {"en", 125000, "125,000"}, {"en", -3.25, "-3.25"},      {"fr", 12.5, "12,5"},
        {"fr", 1234567, "1 234 567"}, {"fr", 1500, "1500"},
    };
    for (const Case& c : cases) {
        kv::setTextLanguage(world, c.language);
        EXPECT_EQ(kv::formatNumber(c.value), c.shown) << c.language << " " << c.value;
    }
}

TEST(TextFill, PlaceholdersTakeTheirArgumentsAndOtherBracesStay) {
    EXPECT_EQ(kv::fillText("{1} / {0}", {"3", "1"}), "1 / 3");
    EXPECT_EQ(kv::fillText("{0}{0}", {"ab"}), "abab");
    EXPECT_EQ(kv::fillText("{2} {x} {}", {"a"}), "{2} {x} {}");
}

}  // namespace
