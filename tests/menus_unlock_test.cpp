// A kitchen's level list opens its levels as its map does. A returning player who has just opened
// the home kitchen (sea beach level 30 won) goes there by taps from the splash, wins home level 1
// from the list with the home kitchen's player, and finds level 2 open on the list and pulsing on
// the map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autoplay.h"
#include "asset_world.h"
#include "level/MainGameController.h"
#include "menus/LevelGrid.h"
#include "kitchen_player_input.h"

namespace {

class MenusUnlock : public AssetWorld {
protected:
    void toHomeList() {
        tapWidget("ThemesButton");
        tapWidget("ChooseThemeButton");
        ASSERT_EQ(world.activeScene(), "SelectTheme");
        seconds(2.5f);  // the list has glided to the newest kitchen
        tapWidget("Grid3");
        ASSERT_EQ(world.activeScene(), "LevelScene");
    }
    bool listOpens(int level) {
        auto* block = obj("GridLevel" + std::to_string(level)).getComponent<LevelBlock>();
        return block && block->isLevelActive;
    }
};

TEST_F(MenusUnlock, HomeListOpensItsLevelsAsItsMapDoes) {
    kv::resetStatics();
    world.store().setInt("AGE", 2000);
    world.store().setInt("UnlockLevel", 61);
    world.store().setInt("maxunlocktheme", 3);
    world.store().setInt("showindicator", 1);
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Splash", err)) << err;
    seconds(3.2f);
    ASSERT_EQ(world.activeScene(), "MainScene");
    seconds(1);
    ASSERT_NO_FATAL_FAILURE(toHomeList());
    EXPECT_TRUE(listOpens(1));
    EXPECT_FALSE(listOpens(2));

    tapWidget("GridLevel1");
    ASSERT_EQ(world.activeScene(), "ThemeHome");
    std::unique_ptr<kv::KitchenPlayer> player = kv::makeKitchenPlayer(3);
    ASSERT_NE(player, nullptr);
    playLevelByGestures(world, *player, 400);
    ASSERT_TRUE(MainGameController::gameIsFinished);
    ASSERT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance);
    seconds(1);
    // The win panel: a slot for each of the three stars, earned or not, and the video's offer.
    for (const char* slot : {"StarSlot1", "StarSlot2", "StarSlot3"}) EXPECT_TRUE(obj(slot).activeInHierarchy()) << slot;
    EXPECT_EQ(obj("VideoLabel").getComponent<kv::UILabel>()->text, "Watch: +20 coins");
    tapWidget("HomeButton");
    ASSERT_EQ(world.activeScene(), "MainScene");
    EXPECT_EQ(world.store().getInt("UnlockLevel"), 62);
    EXPECT_EQ(world.store().getInt("maxUnlockLevel3"), 2);

    seconds(1);
    ASSERT_NO_FATAL_FAILURE(toHomeList());
    EXPECT_TRUE(listOpens(2));
    EXPECT_FALSE(listOpens(3));
    tapWidget("BackButton");
    seconds(1);  // the menu's buttons fly in
    tapWidget("ThemesButton");
    tapWidget("ChooseThemeButton");
    seconds(2.5f);
    tapWidget("Theme3");
    ASSERT_EQ(world.activeScene(), "HomeThemeLevel");
    frames(2);
    auto pulsing = [&](const std::string& level) {
        auto* pulse = obj(level).getComponent<kv::UITweenScale>();
        return pulse && pulse->enabled();
    };
    EXPECT_TRUE(pulsing("Level2"));
    EXPECT_FALSE(pulsing("Level1"));
    EXPECT_EQ(count("Lock"), 28);
}

}  // namespace
