// How a label lays its text out, measured with the window's own fonts: a text box wraps into even
// lines (no last line of one word), Chinese and Japanese break between letters but never before a
// closing sign, Korean breaks between words only, and a CJK letter is drawn as large as the Latin
// letters beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/assets.h"
#include "platform/backends/sdl_art.h"
#include "platform/backends/sdl_screenshot.h"
#include "platform/engine.h"
#include "platform/scene_paint.h"
#include "platform/ui.h"

#ifdef KV_HAVE_SDL
namespace {

std::vector<std::string> wordsOf(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class TextLayout : public ::testing::Test {
protected:
    kv::World world;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<kv::sdl::ArtTextures> painter;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(kv::sdl::ensureArtCatalogue(kv::defaultAssetRoot(), err)) << err;
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 854, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        painter = std::make_unique<kv::sdl::ArtTextures>(renderer);
        ASSERT_TRUE(painter->init(kv::ArtCatalogue::instance(), err)) << err;
    }
    void TearDown() override {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    kv::LabelLayout layout(const std::string& language, const std::string& text, kv::Vec2 size, int fontSize) {
        world.textLanguage = language;
        kv::ObjectRef g = world.create("Label");
        const float pixel = 1 / kv::kUIPixelsPerUnit;  // the label's size in screen pixels, as under a UI root
        g->transform.setLocalScale({pixel, pixel, pixel});
        auto& label = g->addComponent<kv::UILabel>();
        label.size = size;
        label.fontSize = fontSize;
        return kv::layoutLabel(label, text, *painter);
    }
};

TEST_F(TextLayout, ATextBoxWrapsIntoEvenLinesAtTheBreaksOfItsLanguage) {
    struct Case {
        const char* language;
        const char* text;
        kv::Vec2 size;
        bool betweenWordsOnly;  // the lines are the text's words, in order
    };
    const Case cases[] = {
        {"en", "Drag the plate to the customer before their patience runs out.", {640, 64}, true},
        {"fr", "Touche une caisse et fais glisser l'aliment sur le gril, puis dans une assiette.", {640, 64}, true},
        {"ko", "최근 진행 상황 일부가 손상되어 읽을 수 없었습니다. 나머지는 그대로 두었고, 손상된 파일의 사본도 보관했습니다.",
         {480, 96}, true},
        {"ja", "箱をタップして、食材をグリルへ、それからお皿へドラッグ。", {300, 96}, false},
        {"zh-CN", "在顾客失去耐心之前，把盘子拖给顾客。", {240, 96}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const kv::LabelLayout l = layout(c.language, c.text, c.size, 24);
        ASSERT_GE(l.lines.size(), 2u);
        EXPECT_TRUE(l.fits);
        std::string joined;
        float widest = 0, narrowest = 1e9f;
        for (const std::string& line : l.lines) {
            joined += (c.betweenWordsOnly && !joined.empty() ? " " : "") + line;
            const float w = painter->textWidth(line, l.line);
            widest = std::max(widest, w);
            narrowest = std::min(narrowest, w);
            for (const char* closing : {"、", "。", "，"})
                EXPECT_NE(line.rfind(closing, 0), 0u) << "a line starts with " << closing;
        }
        if (c.betweenWordsOnly) EXPECT_EQ(wordsOf(joined), wordsOf(c.text)) << "broken inside a word";
        else EXPECT_EQ(joined, c.text);
        EXPECT_GE(narrowest, widest / 2) << "a last line of a word or two: " << l.lines.back();
        EXPECT_FLOAT_EQ(l.line, 24) << "drawn at its full size";
    }
}

TEST_F(TextLayout, ACjkLetterIsAsLargeAsTheLatinLettersBesideIt) {
    // A CJK letter is one em wide, the Latin "W" a little more (1.08 em in the text face). Scaled
    // by the CJK face's own, taller line, the letter came out at 0.74 of the W (Korean 0.68).
    for (const char* language : {"zh-CN", "ja", "ko"}) {
        world.textLanguage = language;
        const std::string letter = std::string(language) == "ko" ? "한" : "作";
        const float cjk = painter->textWidth(letter, 24), latin = painter->textWidth("W", 24);
        EXPECT_GT(cjk, 0.8f * latin) << language << ": " << cjk << " px against " << latin;
        EXPECT_LT(cjk, latin) << language;
    }
}

}  // namespace
#endif
