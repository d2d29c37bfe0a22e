// The game in each of its languages: the device's language picks the game's on a fresh store, a
// first run shows no English in the others, the choice in the settings is kept, and the fonts
// hold every letter the tables use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "asset_world.h"
#include "core/Language.h"
#include "kavro_binary.h"
#include "platform/text_table.h"
#include "platform/ui.h"

#ifdef KV_HAVE_SDL
#include <SDL_ttf.h>
#endif

namespace {

struct GameLanguage {
    const char* code;
    const char* device;  // a device language that picks it
    const char* title;   // the main menu's title picture in it
};

const GameLanguage kLanguages[] = {
    {"en", "en-US", "titleEnglish"},     {"zh-CN", "zh-CN", "titleChinese"}, {"ko", "ko-KR", "titleKorean"},
    {"es", "es-ES", "titleSpanish"},     {"fr", "fr-FR", "titleFrench"},     {"pt", "pt-BR", "titlePortuguese"},
    {"ja", "ja-JP", "titleJapanese"},
};

class GameLanguages : public AssetWorld {};

TEST_F(GameLanguages, AreTheSevenInTheirMatchingOrderEnglishFirst) {
    std::vector<std::string> codes;
    for (const GameLanguage& l : kLanguages) codes.push_back(l.code);
    EXPECT_EQ(kv::TextTable::instance().languages(), codes);
}

TEST_F(GameLanguages, TheDevicesLanguagePicksTheFirstItMatchesElseEnglish) {
    struct Case {
        const char* device;
        const char* game;
    };
    const Case cases[] = {
        {"fr-FR", "fr"},        {"fr_CA.UTF-8", "fr"}, {"pt-BR", "pt"},     {"pt_PT", "pt"},    {"es-MX", "es"},
        {"ja", "ja"},           {"ja_JP.eucJP", "ja"}, {"ko-KR", "ko"},     {"zh-CN", "zh-CN"}, {"zh-Hans-CN", "zh-CN"},
        {"zh_TW.UTF-8", "zh-CN"}, {"ZH-cn", "zh-CN"},  {"Chinese", "zh-CN"}, {"Japanese", "ja"}, {"Korean", "ko"},
        {"Portuguese", "pt"},   {"Spanish", "es"},     {"French", "fr"},    {"English", "en"},  {"en-GB", "en"},
        {"de-DE", "en"},        {"German", "en"},      {"", "en"},          {"C", "en"},        {"x", "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(Language::fromDevice(c.device), c.game) << c.device;
}

// On a fresh store the device's language is the game's until the player picks one; the main menu
// stores it on the first visit. A stored choice wins over the device, and a stored code that is
// none of the game's falls back to the device's.
TEST_F(GameLanguages, TheStoredChoiceWinsOverTheDevice) {
    world.systemLanguage = "ja-JP";
    EXPECT_EQ(Language::current(), "ja");
    kv::Store::setString("currentlanguage", "fr");
    EXPECT_EQ(Language::current(), "fr");
    kv::Store::setString("currentlanguage", "xx");
    EXPECT_EQ(Language::current(), "ja");
    Language::choose("ko");
    EXPECT_EQ(kv::Store::getString("currentlanguage"), "ko");
    EXPECT_EQ(world.textLanguage, "ko");
}

// The settings' language panel marks the language shown, and a choice changes every text of the
// menu at once, the hidden ones too, and the title picture.
TEST_F(GameLanguages, ThePanelMarksTheLanguageAndAChoiceChangesEveryTextAtOnce) {
    kv::Store::setInt("AGE", 1999);
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("MainScene", err)) << err;
    frames(2);
    auto named = [&](const std::string& name) -> kv::GameObject& {  // hidden or not
        for (kv::GameObject* g : world.sceneObjects())
            if (g->name == name) return *g;
        ADD_FAILURE() << "no " << name;
        return *world.sceneObjects().front();
    };
    auto label = [&](const char* button) { return named(button).transform.find("Label")->getComponent<kv::UILabel>()->text; };
    auto click = [&](const char* name) {
        ASSERT_TRUE(named(name).getComponent<kv::UIButton>()->click()) << name;
    };
    auto marked = [&](const char* button) {
        kv::GameObject& g = named(button);
        return g.getComponent<kv::UISprite>()->sprite == "buttonGreen" && g.transform.find("Mark")->activeInHierarchy();
    };
    EXPECT_EQ(label("PlayButton"), "PLAY");
    click("SettingButton");
    click("LanguageButton");
    EXPECT_TRUE(marked("Lang_en"));
    EXPECT_FALSE(marked("Lang_fr"));
    click("Lang_fr");
    EXPECT_TRUE(marked("Lang_fr"));
    EXPECT_FALSE(marked("Lang_en"));
    EXPECT_EQ(label("PlayButton"), "JOUER");  // the same frame, behind the panel
    EXPECT_EQ(label("ExitOkButton"), "Oui");  // a hidden panel's
    EXPECT_EQ(named("Title").getComponent<kv::UISprite>()->sprite, "titleFrench");
    EXPECT_EQ(kv::Store::getString("currentlanguage"), "fr");
    EXPECT_TRUE(kv::TextTable::instance().missingLookups().empty());
}

// The scenario per language: a first run from a fresh store with that device language, through
// the menus into a level and its result panel, with no English left on any screen.
class FreshStoreInLanguage : public ::testing::TestWithParam<GameLanguage> {};

TEST_P(FreshStoreInLanguage, ShowsEveryScreenInItAndItsTitle) {
    const GameLanguage& l = GetParam();
    std::ifstream in(std::string(KV_TEST_DIR) + "/languages/fresh_store.kvs");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (auto [word, value] : {std::pair<std::string, std::string>{"\"LANGUAGE\"", std::string("\"") + l.code + "\""},
                               {"== TITLE", std::string("== ") + l.title}}) {
        const size_t at = script.find(word);
        ASSERT_NE(at, std::string::npos) << word;
        script.replace(at, word.size(), value);
    }
    const std::string file = testing::TempDir() + "kavro_fresh_store_" + l.code + ".kvs";
    std::ofstream(file) << script;
    const BinaryRun run =
        runKavroBinary(std::string("--headless --store :memory: --device-language ") + l.device + " --script " + file);
    EXPECT_EQ(run.status, 0) << run.log;
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Languages, FreshStoreInLanguage, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<GameLanguage>& p) {
                             std::string name = p.param.code;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

#ifdef KV_HAVE_SDL
// Every letter a language's table writes is in the font the window draws that language with:
// DejaVu Sans Bold for the Latin ones, and for Chinese, Japanese and Korean the language's own
// subset of Noto Sans CJK, which then draws the whole text, its digits and signs too
// (scripts/make-cjk-font.sh cuts them; run it again when this fails).
TEST_F(GameLanguages, TheFontsHoldEveryLetterOfEveryTable) {
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
    TTF_Font* latin = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 20);
    ASSERT_NE(latin, nullptr) << TTF_GetError();
    const std::pair<const char*, const char*> cjk[] = {{"zh-CN", "NotoSansCJKsc-Bold-subset.otf"},
                                                       {"ko", "NotoSansCJKkr-Bold-subset.otf"},
                                                       {"ja", "NotoSansCJKjp-Bold-subset.otf"}};
    const kv::TextTable& table = kv::TextTable::instance();
    for (const std::string& language : table.languages()) {
        TTF_Font* own = nullptr;
        for (const auto& [code, file] : cjk)
            if (language == code) own = TTF_OpenFont((kv::defaultAssetRoot() + "/fonts/" + file).c_str(), 20);
        std::string lacking;
        for (const std::string& key : table.keys(language)) {
            const std::string& s = *table.find(language, key);
            for (size_t i = 0; i < s.size();) {
                // One UTF-8 letter.
                const unsigned char lead = static_cast<unsigned char>(s[i]);
                const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
                for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
                // A text with a CJK letter is drawn all in the language's CJK font.
                const bool shown = own ? TTF_GlyphIsProvided32(own, cp) : TTF_GlyphIsProvided32(latin, cp);
                if (!shown && lacking.find(s.substr(i, n)) == std::string::npos) lacking += s.substr(i, n);
                i += n;
            }
        }
        EXPECT_EQ(lacking, "") << language << ": no font has these letters";
        if (own) TTF_CloseFont(own);
    }
    TTF_CloseFont(latin);
}
#endif

}  // namespace
