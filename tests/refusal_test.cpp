// Every refusal says no where it happened: what refused or was refused shakes for a moment, a red
// cross pops over the place the player saw it (and takes no presses), and the refusal cue is heard. One table: a wrong dish and a wrong item handed to a customer, a piece a
// plate does not take, the pause button during the introduction, a purchase the balance does not
// cover (reached from the main menu, as a player reaches it), a tap on a locked level.
#include <functional>

#include <cmath>

#include "core/Refusal.h"
#include "kitchen_level_fixture.h"
#include "platform/audio_recorder.h"
#include "recording_audio.h"
#include "platform/json.h"
#include "platform/scenario.h"
#include "platform/tween.h"

namespace {

class Refusals : public KitchenLevel {
protected:
    kv::RecordingAudio* recorder = nullptr;

    void SetUp() override {
        KitchenLevel::SetUp();
        recorder = installRecordingAudio(world);
        ASSERT_NE(recorder, nullptr);
    }

    // A tap on a UI widget or a scene object at its screen point, as a finger does.
    void tapOn(const std::string& name) {
        kv::GameObject* g = world.find(name);
        ASSERT_NE(g, nullptr) << name;
        kv::Vec2 p;
        std::string err;
        ASSERT_TRUE(kv::screenPointOf(*g, p, err)) << err;
        world.input().queue({kv::InputEvent::Kind::MouseDown, p, ""});
        world.step();
        world.input().queue({kv::InputEvent::Kind::MouseUp, p, ""});
        world.step();
    }
    bool heardSince(size_t before, const std::string& clip) {
        const auto& cues = recorder->cues();
        for (size_t i = before; i < cues.size(); ++i)
            if (cues[i].clip == clip) return true;
        return false;
    }
    bool shaking(const kv::GameObject& g) { return kv::Tween::count(const_cast<kv::GameObject&>(g)) > 0; }

    // The crosses on the screen now, by their canvas points.
    std::vector<kv::Vec2> crosses() {
        std::vector<kv::Vec2> at;
        for (kv::GameObject* g : world.objectsWith<RefusalMark>()) {
            kv::Rect r;
            if (g->activeInHierarchy() && kv::uiScreenRect(*g, r)) at.push_back(r.centre());
        }
        return at;
    }
    // A cross over the canvas point `p` (a refused thing's centre, before its shake moved it).
    bool crossAt(kv::Vec2 p) {
        for (kv::Vec2 c : crosses())
            if (std::abs(c.x - p.x) < 24 && std::abs(c.y - p.y) < 24) return true;
        return false;
    }

    // The restaurant's second level in play, its first customer seated wishing for `product`.
    CustomerController* restaurantGuest(int product) {
        kv::Store::setInt("firstburger", 1);
        play("ThemeRestaurent", 1, 2);
        return guestWanting(product);
    }
};

struct Refusal {  // one row
    const char* what;
    // Does what the player does and returns the object that must say no; null stops the row.
    std::function<kv::GameObject*()> act;
    const char* clip;
};

TEST_F(Refusals, EveryRefusalShakesWhereItHappenedAndIsHeard) {
    const std::vector<Refusal> table = {
        {"a dish the customer did not ask for",
         [this]() -> kv::GameObject* {
             CustomerController* guest = restaurantGuest(0);  // a burger
             if (!guest) return nullptr;
             drag(at("BurgerBunBox"), at("serverPlate_1"));  // a bun alone is no burger
             drag(at("serverPlate_1"), guest->transform().position() + kv::Vec3{0.5f, -0.5f, 0}, 10);
             return guest->currentNeedsFrame.get();
         },
         "orderRefused"},
        {"a piece the plate's dish does not take",
         [this]() -> kv::GameObject* {
             if (!restaurantGuest(0)) return nullptr;
             drag(at("LettuceBox"), at("serverPlate_1"));  // a dish starts with its bun
             return &obj("serverPlate_1");
         },
         "orderRefused"},
        {"a raw patty dropped on a plate (it belongs on the grill)",
         [this]() -> kv::GameObject* {
             if (!restaurantGuest(0)) return nullptr;
             drag(at("PattyBox"), at("serverPlate_2"));
             EXPECT_FALSE(world.find("Patty-RAW")) << "the raw piece is gone, as off the grill";
             return &obj("serverPlate_2");
         },
         "orderRefused"},
        {"an item the customer did not ask for",
         [this]() -> kv::GameObject* {
             play("ThemeSeaBeach", 2, 30);
             CustomerController* guest = guestWanting(7);  // the fried fish: no coconut
             if (!guest) return nullptr;
             seconds(1.5f);  // its hello said: a cue never cuts off the one before it
             kv::GameObject* coconut = world.find("coconut_0");
             if (!coconut) return nullptr;
             drag(coconut->transform.position(), guest->transform().position() + kv::Vec3{0.5f, -0.5f, 0}, 10);
             return guest->currentNeedsFrame.get();
         },
         "orderRefused"},
        {"the pause button while the level is introduced",
         [this]() -> kv::GameObject* {
             play("ThemeBakery", 4, 12);
             frames(10);
             tapOn("PauseButton");
             EXPECT_FALSE(active("PausePanel")) << "the introduction goes on";
             return world.find("PauseButton");
         },
         "orderRefused"},
        {"a patience step the coins do not cover, from the main menu",
         [this]() -> kv::GameObject* {
             kv::Store::setInt("AGE", 1999);
             kv::Store::setFloat("gameCoin", 40);  // the first step costs 100
             std::string err;
             EXPECT_TRUE(world.loadSceneNow("MainScene", err)) << err;
             seconds(0.5f);
             tapOn("ShopButton");
             frames(1);
             EXPECT_EQ(world.activeScene(), "UpgradeScene");
             tapOn("BuyButton");
             return world.find("BuyButton");
         },
         "orderRefused"},
        {"a level that is still locked",
         [this]() -> kv::GameObject* {
             kv::Store::setInt("AGE", 1999);
             std::string err;
             EXPECT_TRUE(world.loadSceneNow("RestaurentThemeLevel", err)) << err;
             seconds(1.5f);
             tapOn("Level5");
             return world.find("Level5");
         },
         "lock"},
    };
    for (const Refusal& r : table) {
        SCOPED_TRACE(r.what);
        kv::Store::deleteAll();
        const size_t cues = recorder->cues().size();
        kv::GameObject* saysNo = r.act();
        ASSERT_NE(saysNo, nullptr) << "the refusal could be played";
        EXPECT_TRUE(shaking(*saysNo)) << saysNo->name << " shakes";
        kv::Vec2 place;  // within a shake's reach of where the player saw it

        std::string err;
        ASSERT_TRUE(kv::screenPointOf(*saysNo, place, err)) << err;
        EXPECT_TRUE(crossAt(place)) << "a cross over " << saysNo->name << " at " << place.x << "," << place.y << "; "
                                    << crosses().size() << " crosses shown";
        std::string heard;
        for (size_t i = cues; i < recorder->cues().size(); ++i) heard += " " + recorder->cues()[i].clip;
        EXPECT_TRUE(heardSince(cues, r.clip)) << "\"" << r.clip << "\" is heard; heard:" << heard;
        seconds(1);
        EXPECT_FALSE(shaking(*saysNo)) << "only for a moment";
        EXPECT_TRUE(crosses().empty()) << "the cross is gone after a second";
    }
}

// Refusals one after another each have their own cross, and a cross never takes a press: a
// second tap where the first cross still shows reaches the locked level again.
TEST_F(Refusals, EachRefusalHasItsOwnCrossThatTakesNoPress) {
    kv::Store::setInt("AGE", 1999);
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("RestaurentThemeLevel", err)) << err;
    seconds(1.5f);
    kv::Vec2 five, six;
    ASSERT_TRUE(kv::screenPointOf(obj("Level5"), five, err)) << err;
    ASSERT_TRUE(kv::screenPointOf(obj("Level6"), six, err)) << err;
    const struct {
        const char* tap;
        size_t crossesAfter;
    } taps[] = {{"Level5", 1}, {"Level5", 2}, {"Level6", 3}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.tap);
        const size_t cues = recorder->cues().size();
        tapOn(t.tap);
        EXPECT_TRUE(heardSince(cues, "lock")) << "the tap reached the level";
        EXPECT_EQ(crosses().size(), t.crossesAfter);
    }
    EXPECT_TRUE(crossAt(five));
    EXPECT_TRUE(crossAt(six));
    seconds(1);
    EXPECT_TRUE(crosses().empty());
}

}  // namespace
