// Touch targets in the kitchens, on a small phone. A 640 x 360 phone shows the 854 x 480 screen at
// 0.749, so 48 CSS pixels, what a fingertip needs, are 64 screen pixels. Every station, dispenser,
// plate and cup a finger presses takes a touch anywhere within 32 pixels of its centre, up, down,
// left and right, though its picture is smaller, and a touch between two neighbours goes to the
// nearer one; the mouse still presses exactly what lies under it.
#include "kitchen_level_fixture.h"

#include <string>
#include <vector>

#include "kitchen/IngredientsController.h"

namespace {

constexpr float kCssPixel = 854.f / 640.f;  // screen pixels per CSS pixel there
constexpr float kReach = 24 * kCssPixel;     // half of 48 CSS pixels
constexpr kv::Vec2 kFingerRest{427, 470};    // a finger held on the HUD bar

struct Kitchen {
    const char* scene;
    int theme, level;
    // Each row's targets stand side by side, left to right; a row of one has no neighbour.
    std::vector<std::vector<std::string>> rows;
};

// The last level of each kitchen: every station is out. Items lying on shelves and racks (the
// watermelons, the donuts) are not here: they sit 41 pixels apart.
const std::vector<Kitchen> kKitchens = {
    {"ThemeRestaurent", 1, 30,
     {{"BurgerBunBox", "PattyBox", "LettuceBox", "TopBunBox", "CheeseBox", "Saucce", "WhiteSauce", "HotDogBunBox", "SausageBox"},
      {"serverPlate_1", "serverPlate_2", "serverPlate_3"},
      {"PopCornMaker"},
      {"CoffeeMaker", "JuiceMaker"},
      {"TeaCupHolder", "JuiceCupHolder"}}},
    {"ThemeSeaBeach", 2, 30,
     {{"Fish_1", "Fish_2", "Lemon"},
      {"singlePlate_1", "singlePlate_2", "singlePlate_3", "singlePlate_4"},
      {"IceCreamMaker_Strawberry", "IceCreamMaker_Vanilla", "IceCreamMaker_Chocolate"},
      {"OrangeJuicer", "AppleJuicer", "PomegranateJuicer"},
      {"OrangeBasket", "AppleBasket", "PomegranateBasket"}}},
    {"ThemeHome", 3, 30,
     {{"BreadBox", "HamBox", "CheeseBox", "TomatoBox", "Saucce", "Pasta"},
      {"plate_1", "plate_2", "plate_3"},
      {"Egg"},
      {"Soup"},
      {"Cup1", "Cup2", "TeaPot"},
      {"Milk"}}},
    {"ThemeBakery", 4, 30, {{"ColaMachine", "OrangeJuiceMachine", "LemonadeMachine"}}},
};

class TouchTargets : public KitchenLevel {
protected:
    void open(const Kitchen& k) {
        play(k.scene, k.theme, k.level);
        seconds(5.2f);  // the intro's wall is gone
    }
    // The box a target's collider shows on the screen.
    kv::Rect boxOf(const std::string& name) {
        const kv::BoxCollider::WorldBox& b = obj(name).getComponent<kv::BoxCollider>()->worldBox();
        const kv::Vec2 lo = screenOf(b.lo), hi = screenOf(b.hi);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    void touch(kv::InputEvent::Kind kind, kv::Vec2 at) {
        world.input().queue({kind, at, ""});
        world.step();
    }
    // What a press at a point lands on now, by the same rule as the kitchen's own press tests.
    std::string pressedAt(kv::Vec2 at) {
        kv::Ray ray;
        kv::RaycastHit hit;
        if (!kv::Physics::pressPick(*kv::Camera::main(), {at.x, at.y, 0}, world.input().touchCount() > 0, ray, hit)) return "nothing";
        return hit.object.get() ? hit.object.get()->name.str() : "a removed object";
    }
};

// With a finger on the screen: a touch 48 CSS pixels across about each target's centre presses
// it, and a touch between two neighbours, a little nearer one of them, presses that one.
TEST_F(TouchTargets, EveryTargetTakesAFingertipAndNeighboursKeepTheirOwn) {
    for (const Kitchen& k : kKitchens) {
        SCOPED_TRACE(k.scene);
        open(k);
        touch(kv::InputEvent::Kind::TouchBegan, kFingerRest);
        ASSERT_GT(world.input().touchCount(), 0);
        for (const std::vector<std::string>& row : k.rows)
            for (size_t i = 0; i < row.size(); ++i) {
                const kv::Vec2 c = boxOf(row[i]).centre();
                const kv::Vec2 edges[] = {{c.x - kReach, c.y}, {c.x + kReach, c.y}, {c.x, c.y - kReach}, {c.x, c.y + kReach}};
                for (kv::Vec2 p : edges) EXPECT_EQ(pressedAt(p), row[i]) << "at " << p.x << ", " << p.y;
                if (i + 1 == row.size()) continue;
                const kv::Rect a = boxOf(row[i]), b = boxOf(row[i + 1]);
                const float gap = (a.x + a.width + b.x) / 2;  // halfway between the two boxes
                if (gap - c.x > kReach) continue;               // too far apart to compete for a touch
                const float y = (c.y + b.centre().y) / 2;
                EXPECT_EQ(pressedAt({gap - 2, y}), row[i]) << "between " << row[i] << " and " << row[i + 1];
                EXPECT_EQ(pressedAt({gap + 2, y}), row[i + 1]) << "between " << row[i] << " and " << row[i + 1];
            }
        touch(kv::InputEvent::Kind::TouchEnded, kFingerRest);
    }
}

// Through the kitchen itself: a finger that lands beside a dispenser's picture, inside its
// fingertip area, takes a piece from that dispenser, and one that lands between two takes from the
// nearer; the mouse at the same point beside the picture takes nothing. (The home kitchen's
// dispensers are the smallest; the restaurant's are larger than a fingertip.)
TEST_F(TouchTargets, AFingerBesideADispenserTakesItsPiece) {
    struct Case {
        const char* scene;
        int theme;
        const char* dispenser;
        const char* neighbour;  // to its right
    };
    const Case cases[] = {
        {"ThemeHome", 3, "BreadBox", "HamBox"},
        {"ThemeHome", 3, "TomatoBox", "Saucce"},
        {"ThemeHome", 3, "CheeseBox", "TomatoBox"},
    };
    auto taken = [&](const char* name) { return !comp<IngredientsController>(name).canCreate; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dispenser);
        for (const char* pressing : {"mouse", "finger below", "finger between"}) {
            SCOPED_TRACE(pressing);
            play(c.scene, c.theme, 30);
            seconds(5.2f);
            const kv::Rect box = boxOf(c.dispenser), next = boxOf(c.neighbour);
            const bool mouse = std::string(pressing) == "mouse";
            const bool between = std::string(pressing) == "finger between";
            // Below the picture, within the fingertip's reach; or in the gap, nearer this one.
            const kv::Vec2 at = between ? kv::Vec2{(box.x + box.width + next.x) / 2 - 2, box.centre().y}
                                        : kv::Vec2{box.centre().x, box.centre().y - kReach + 1};
            ASSERT_FALSE(box.contains(at)) << "the point lies outside the picture's box";
            ASSERT_TRUE(!taken(c.dispenser) && !taken(c.neighbour));
            touch(mouse ? kv::InputEvent::Kind::MouseDown : kv::InputEvent::Kind::TouchBegan, at);
            const kv::Vec2 away{at.x + 5, at.y + 40};
            touch(mouse ? kv::InputEvent::Kind::MouseMove : kv::InputEvent::Kind::TouchMoved, away);
            EXPECT_EQ(taken(c.dispenser), !mouse);
            EXPECT_EQ(IngredientsController::itemIsInHand, !mouse);
            EXPECT_FALSE(taken(c.neighbour));
            touch(mouse ? kv::InputEvent::Kind::MouseUp : kv::InputEvent::Kind::TouchEnded, away);
        }
    }
}

}  // namespace
