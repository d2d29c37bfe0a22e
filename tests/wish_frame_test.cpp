// The wishes of seated customers hang in one row, below the HUD bar, whatever the step each
// customer sat down in: a player who opens a busy level from the main menu reads every wish whole.
#include <map>
#include <set>

#include "level_fixture.h"

namespace {

class WishFrames : public LevelWorld {
protected:
    // The top edge of a seated customer's open wish frame, in screen pixels (y up).
    static float topOf(const CustomerController& c) {
        const kv::GameObject* frame = c.currentNeedsFrame.get();
        const auto* look = frame ? frame->getComponent<kv::Renderer>() : nullptr;
        if (!look) return 0;
        const float half = look->size.y / 2 * frame->transform.lossyScale().y;
        return kv::Camera::main()->worldToScreenPoint(frame->transform.position() + kv::Vec3{0, half, 0}).y;
    }
};

TEST_F(WishFrames, FromTheMainMenuTheWishesOfEverySeatHangInOneRowBelowTheHudBar) {
    kv::Store::setInt("AGE", 2008);
    kv::Store::setInt("UnlockLevel", 25);
    openRestaurantLevelFromMainMenu(25);
    ASSERT_EQ(world.activeScene(), "HelperScene");  // the help pages, once
    for (int page = 0; page < 3; ++page) tapOn("NextButton");
    frames(1);
    ASSERT_EQ(world.activeScene(), "ThemeRestaurent");

    kv::GameObject* bar = world.find("HudBar");
    ASSERT_NE(bar, nullptr);
    kv::Rect hud;
    ASSERT_TRUE(kv::uiScreenRect(*bar, hud));
    const size_t seats = driver().seatPositions.size();
    // Every customer that sits down in the first 90 s, one seat after another, two wishes or one.
    std::map<std::string, float> tops;  // customer -> its wish's top edge
    std::set<int> wishCounts;
    for (int f = 0; f < 50 * 90; ++f) {
        frames(1);
        for (CustomerController* c : customers()) {
            if (!c->isOnSeat || !c->isAbleToRecieve || c->isLeaving || tops.count(c->gameObject().name)) continue;
            tops[c->gameObject().name] = topOf(*c);
            wishCounts.insert(static_cast<int>(c->customerNeeds.size()));
        }
    }
    ASSERT_GE(tops.size(), seats) << "customers seated";
    EXPECT_EQ(wishCounts.size(), 2u) << "customers of one wish and of two";

    const float first = tops.begin()->second;
    for (const auto& [name, top] : tops) {
        EXPECT_NEAR(top, first, 0.5f) << name << ": the wishes hang in one row";
        EXPECT_LT(top, hud.y - 2) << name << ": its wish's top edge at " << top << " px from the bottom, the HUD bar's lower edge at " << hud.y;
    }
}

}  // namespace
