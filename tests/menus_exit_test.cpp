// The exit panel where the game cannot end itself (a page in a phone's browser cannot close its
// tab): no Yes that does nothing, but how to leave, and No still closes the panel.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "platform/ui.h"

class MenusExit : public AssetWorld {};

TEST_F(MenusExit, InABrowserThePanelSaysHowToLeave) {
    for (const bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit ? "app" : "browser");
        kv::resetStatics();
        world.canQuit = canQuit;
        world.store().setInt("AGE", 2000);
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Splash", err)) << err;
        seconds(3.2f);
        ASSERT_EQ(world.activeScene(), "MainScene");
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::KeyDown, {}, "Escape"});
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::KeyUp, {}, "Escape"});
        frames(1);
        ASSERT_TRUE(obj("ExitPanel").activeInHierarchy());
        kv::GameObject* yes = world.find("ExitOkButton");
        EXPECT_EQ(yes != nullptr, canQuit);
        const std::string question = obj("Question").getComponent<kv::UILabel>()->text;
        EXPECT_EQ(question.find("browser tab") != std::string::npos, !canQuit) << question;
        ASSERT_TRUE(obj("ExitNoButton").getComponent<kv::UIButton>()->click());
        frames(1);
        EXPECT_FALSE(world.find("ExitPanel"));
    }
}
