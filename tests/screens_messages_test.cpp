// The target pop-up, the story message panel and the congratulation rain.
#include "core/Labels.h"
#include "core/StoreKeys.h"
#include "platform/ui.h"
#include "screens_fixture.h"
#include "tutorial/FallingStarController.h"
#include "tutorial/GameMsgController.h"
#include "tutorial/MainMassegeController.h"
#include "tutorial/TargetController.h"

namespace {

// Checks three timed displays by stepping a 50-frame-a-second world and reading label texts,
// scales and child objects. The target pop-up grows, holds and shrinks by itself once its text is
// set. The story panel needs a one-shot permission flag and a stored counter before it grows, then
// pages through its messages and leaves for theme selection. The rain spawns pictures from
// templates under its own object after level 30 and later shows a congratulation. Times in the
// tests are whole frames, so the limits leave a frame or more of slack around each tween.
TEST_F(ScreensWorld, TargetPopUpIsFullyShownAfterOneSecondAndGoneAfterThreePointThree) {
    kv::ObjectRef popUp = world.create("TargetPopUp");
    popUp->transform.setLocalScale({0.01f, 0.01f, 0.01f});
    kv::ObjectRef caption = world.create("Caption", popUp);
    caption->addComponent<kv::UILabel>();
    kv::ObjectRef amount = world.create("Amount", popUp);
    amount->addComponent<kv::UILabel>();
    auto& target = popUp->addComponent<TargetController>();
    target.target = caption;
    target.targetText = amount;

    target.AnimateInto("250");
    EXPECT_EQ(labelText(caption), "Target");
    EXPECT_EQ(labelText(amount), "250");
    seconds(0.2f);
    // Both labels are filled at once, but after 10 frames the scale has not visibly moved from its
    // start.
    EXPECT_NEAR(popUp->transform.localScale().x, 0.01f, 1e-3);
    seconds(0.8f);
    world.step();
    EXPECT_FLOAT_EQ(popUp->transform.localScale().x, 1);
    seconds(2.1f);  // 3.12 s in
    EXPECT_TRUE(popUp->activeSelf());
    seconds(0.26f);  // 3.38 s: gone (each tween counts from the frame after it is made)
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_NEAR(popUp->transform.localScale().x, 0.01f, 1e-4);
}

TEST_F(ScreensWorld, PresenterShowsTheMessage) {
    kv::ObjectRef bubble = world.create("Bubble");
    bubble->addComponent<kv::UILabel>();
    kv::ObjectRef presenter = world.create("GameCharacter");
    auto& msg = presenter->addComponent<GameMsgController>();
    msg.msgBox = bubble;
    // The text goes to the label unchanged, trailing blank included, and needs no frame to get
    // there.
    msg.SetMsg("Fresh n Juicy Pasta ");
    EXPECT_EQ(labelText(bubble), "Fresh n Juicy Pasta ");
}

class StoryPanelTest : public ScreensWorld {
protected:
    kv::ObjectRef label;

    // A scene with the panel, as the menu opens it; the store carries over between runs.
    MainMassegeController& openPanel() {
        kv::ObjectRef panel = world.create("MessagePanel");
        label = world.create("MessageLabel", panel);
        label->addComponent<kv::UILabel>();
        // Set on the component before the panel's first frame.
        label->addComponent<kv::UITypewriter>().charsPerSecond = 100;
        auto& story = panel->addComponent<MainMassegeController>();
        // Two pages are enough to reach the end: the first appears with the panel, one Next shows
        // the second, and another Next runs past it.
        story.messege = {{"intro.page1"}, {"intro.page2"}};
        story.messegeUILable = label;
        // After this frame the panel stands at scale 0, which the tests take as its hidden state.
        world.step();
        return story;
    }
};

TEST_F(StoryPanelTest, TypesEachMessageThenOpensThemeSelection) {
    MainMassegeController& story = openPanel();
    EXPECT_FLOAT_EQ(story.transform().localScale().x, 0);
    MainMassegeController::canShowPopUp = true;
    story.AnimateIn();
    // AnimateIn uses the permission up, so a second showing needs the flag set again. The stored
    // count rises at the call, before the panel has grown.
    EXPECT_FALSE(MainMassegeController::canShowPopUp);
    EXPECT_EQ(kv::Store::getInt(StoreKeys::msgCounter), 1);
    seconds(1.1f);
    EXPECT_FLOAT_EQ(story.transform().localScale().x, 1);
    EXPECT_EQ(labelText(label), kv::text({"intro.page1"}));
    // The index already points at the message to show next: 1 while page one is up, so Next shows
    // page two.
    EXPECT_EQ(story.index, 1);
    story.OnNextClicked();
    EXPECT_EQ(labelText(label), kv::text({"intro.page2"}));
    story.OnNextClicked();  // past the last: shrink and go
    seconds(1.1f);
    EXPECT_EQ(loads, std::vector<std::string>{"SelectTheme"});
}

// Skip leaves from the first page, without AnimateIn or Next having been called, and takes the
// same shrinking way out.
TEST_F(StoryPanelTest, SkipShrinksAndGoesAtOnce) {
    MainMassegeController& story = openPanel();
    story.OnSkipClicked();
    seconds(1.1f);
    EXPECT_EQ(loads, std::vector<std::string>{"SelectTheme"});
}

TEST_F(StoryPanelTest, PopsUpAtMostThreeTimesPerInstallation) {
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        // Run 1 finds no panel and passes an empty reference; later runs remove the previous
        // panel, so that story and label belong to the current one.
        world.destroyImmediate(world.find("MessagePanel") ? world.find("MessagePanel")->ref() : kv::ObjectRef{});
        MainMassegeController& story = openPanel();
        // Granted anew in each run, so that only the stored count can refuse the fourth: runs 1 to
        // 3 count 1, 2, 3, and run 4 leaves scale 0 and count 3.
        MainMassegeController::canShowPopUp = true;
        story.AnimateIn();
        seconds(1.1f);
        EXPECT_EQ(story.transform().localScale().x, run <= 3 ? 1.f : 0.f);
        EXPECT_EQ(kv::Store::getInt(StoreKeys::msgCounter), std::min(run, 3));
    }
    MainMassegeController::canShowPopUp = false;
}

// A refused call does not use up one of the three showings: the count stays 0.
TEST_F(StoryPanelTest, NeverWithoutPermission) {
    MainMassegeController& story = openPanel();
    MainMassegeController::canShowPopUp = false;
    story.AnimateIn();
    seconds(1.1f);
    EXPECT_FLOAT_EQ(story.transform().localScale().x, 0);
    EXPECT_EQ(kv::Store::getInt(StoreKeys::msgCounter), 0);
}

class RainTest : public ScreensWorld {
protected:
    kv::ObjectRef rain, congratulation;

    void startRain(int level) {
        Globals::currentLavel = level;
        rain = world.create("CongratulationRain");
        // Inactive until the fields and the picture list are filled, so the rain first becomes
        // active with its level and its templates in place.
        rain->setActive(false);  // shown with the win panel
        // Created first, which makes it child 0 of the rain; pictures follow from child 1 on.
        congratulation = world.create("Congratulations", rain);
        auto& c = rain->addComponent<FallingStarController>();
        c.CongoSprite = congratulation;
        for (int i = 0; i < 16; ++i) {
            kv::ObjectRef t = world.createTemplate("Star" + std::to_string(i));
            t->addComponent<kv::UISprite>();
            t->addComponent<fallingStarItem>();
            c.itemList.push_back(t);
        }
        rain->setActive(true);
    }
    // Counts by component, so the congratulation, a child as well, is left out.
    int falling() {
        int n = 0;
        for (kv::ObjectRef child : rain->transform.children())
            if (child->getComponent<fallingStarItem>()) ++n;
        return n;
    }
};

TEST_F(RainTest, AfterLevelThirtyPicturesFallAndTheCongratulationFollows) {
    startRain(30);
    world.step();
    EXPECT_FALSE(congratulation->activeSelf());
    seconds(1);
    EXPECT_GE(falling(), 2);
    kv::GameObject* first = rain->transform.child(1);
    // Raycasts skip this layer, so falling pictures do not catch taps meant for the panel.
    EXPECT_EQ(first->layer, kv::Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(first->getComponent<kv::UISprite>()->depth, FallingStarController::kItemDepth);
    EXPECT_NEAR(first->transform.position().y, 1.2f, 1e-4);
    EXPECT_LE(std::abs(first->transform.position().x), 1.5f);
    seconds(3.1f);
    EXPECT_TRUE(congratulation->activeSelf());
    seconds(10);
    // Pictures come 0.1 to 0.4 s apart and last 4 s: at most 4 / 0.1 = 40 and at least 4 / 0.4 =
    // 10 are alive, with one to spare either way for the edges.
    EXPECT_LE(falling(), 4 / 0.1f + 1);  // each picture goes after 4 s
    EXPECT_GE(falling(), 4 / 0.4f - 1);
}

TEST_F(RainTest, NoRainAfterAnyOtherLevel) {
    startRain(29);
    // Longer than the roughly 4.1 s after which the level 30 test already sees pictures and the
    // congratulation.
    seconds(5);
    EXPECT_EQ(falling(), 0);
    EXPECT_FALSE(congratulation->activeSelf());
}

}  // namespace
