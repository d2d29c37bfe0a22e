// Sharing where the front end has a clipboard, as the window does: the text and link go onto it,
// the panel says so, and closing the panel answers the share request. The headless panel is
// played through in tests/scenarios/menus_share.kvs.
#include <string>
#include <vector>

#include "level_fixture.h"
#include "platform/share_sheet.h"

namespace {

class ShareWithAClipboard : public LevelWorld {
protected:
    std::vector<std::string> clipboard;
    void SetUp() override {
        LevelWorld::SetUp();
        kv::ShareSheet::clipboardWriter = [this](const std::string& text) { clipboard.push_back(text); };
    }
    void TearDown() override {
        kv::ShareSheet::clipboardWriter = nullptr;
        LevelWorld::TearDown();
    }
    std::string label(const char* name) {
        kv::GameObject* g = kv::find(name);
        return g ? g->getComponent<kv::UILabel>()->text : "(no " + std::string(name) + ")";
    }
};

TEST_F(ShareWithAClipboard, TheTextAndLinkGoOntoItAndThePanelSaysSo) {
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("MainScene", err)) << err;
    frames(2);
    tapWidget("ShareButton");
    frames(1);
    const std::string link = "https://play.example.com/store/apps/details?id=com.kavro.restaurant";
    ASSERT_EQ(clipboard, std::vector<std::string>{"Hey, Play this amazing Game. " + link});
    EXPECT_EQ(label("ShareSubject"), "Kavro Restaurant Cooking Games");
    EXPECT_EQ(label("ShareLink"), link);
    EXPECT_EQ(label("ShareNote"), "Copied to the clipboard: paste it into any app.");

    tapWidget("ShareClose");
    frames(1);
    EXPECT_EQ(kv::find("ShareCard"), nullptr);
    EXPECT_EQ(clipboard.size(), 1u);
}

// The request is answered once: when its panel closes, or at once where the scene has no panel.
TEST_F(ShareWithAClipboard, EachRequestIsAnsweredOnce) {
    int answers = 0;
    auto request = [&answers] {
        return kv::ShareRequest{"s", "t", "l", [&answers](kv::ShareResult, const std::string&) { ++answers; }};
    };
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("MainScene", err)) << err;
    frames(1);
    kv::ShareSheet::share(request());
    frames(1);
    EXPECT_EQ(answers, 0);
    tapWidget("ShareClose");
    frames(2);
    EXPECT_EQ(answers, 1);

    kv::ShareSheet::share(request());
    ASSERT_TRUE(world.loadSceneNow("SelectTheme", err)) << err;  // the panel goes with its scene
    frames(1);
    EXPECT_EQ(answers, 2);
    kv::ShareSheet::share(request());
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(kv::find("ShareCard"), nullptr);
}

}  // namespace
