// The age gate against a fixed clock: the picker's lines, its ends (this year and 1901) and what
// Continue stores. Presses go through the picker's buttons as a tap's release calls them.
#include <ctime>

#include "level_fixture.h"
#include "platform/ui.h"

class AgeGate : public LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        std::tm t{};
        t.tm_year = 2012 - 1900;
        t.tm_mon = 5;
        t.tm_mday = 1;
        t.tm_hour = 12;
        world.fixedNow = timegm(&t);
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Agescene", err)) << err;
        frames(1);
    }
    void press(const char* button, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(kv::find(button)->getComponent<kv::UIButton>()->click());
        frames(1);
    }
    std::string lines() {
        auto text = [](const char* name) { return kv::find(name)->getComponent<kv::UILabel>()->text; };
        return text("Lower") + " / " + text("Year") + " / " + text("Upper");
    }
};

TEST_F(AgeGate, PicksYearsBetween1901AndThisYear) {
    EXPECT_EQ(lines(), "2009 / • • • • / 2010");
    EXPECT_FALSE(kv::find("ConfirmButton"));  // shown only after the first pick
    press("DownButton", 3);
    EXPECT_EQ(lines(), "2006 / 2007 / 2008");
    ASSERT_TRUE(kv::find("ConfirmButton"));
    EXPECT_FALSE(kv::find("PickHint"));
    press("UpButton", 10);
    EXPECT_EQ(lines(), "2011 / 2012 / ");  // this year: nothing above, and up does no more
    press("DownButton", 200);
    EXPECT_EQ(lines(), "1900 / 1901 / 1902");
    press("ConfirmButton");
    EXPECT_EQ(kv::Store::getInt("AGE"), 1901);
    EXPECT_EQ(world.activeScene(), "MainScene");  // position 1 of the build list
}
