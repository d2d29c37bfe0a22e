// Every station of every kitchen, one table: what a player hears when a station makes its item or
// the item is picked up, and that one press makes one item, with the mouse and with a finger (a
// touch is a press in every frame it moves, so a drag that starts on a station presses it again
// and again until something is in the hand).
#include <algorithm>

#include "kitchen_level_fixture.h"
#include "kitchen/HandedItem.h"
#include "kitchen/ItemShelf.h"
#include "kitchen/ProductMover.h"
#include "kitchen/SideRequestMover.h"
#include "platform/audio_recorder.h"
#include "recording_audio.h"
#include "platform/json.h"
#include "platform/scenario.h"
#include "themes/home/Eggs.h"
#include "themes/home/Milk.h"
#include "themes/home/Pasta.h"
#include "themes/home/SoupController.h"
#include "themes/home/Tea.h"
#include "themes/restaurant/PopCornController.h"
#include "themes/seabeach/Fish.h"
#include "themes/seabeach/Juices.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/ItemMachine.h"
#include "kitchen/KitchenStations.h"
#include "kitchen/SideRequestFactory.h"
#include "kitchen/SideRequestsController.h"

namespace {

// How a player gets the station's sound out of it.
enum class Way {
    Press,     // press the station and keep the finger down
    DropOnto,  // carry the item of `from` onto the station (a machine that processes it)
    PickUp,    // the item the station made (after `from`'s gesture, or lying on it): press it
};

struct Station {
    const char* scene;
    const char* name;
    const char* clip;  // heard from the gesture; "" where the station plays none
    int itemsPerPress;  // items one press makes; 0 where the gesture makes none
    Way way = Way::Press;
    const char* from = nullptr;  // DropOnto: the station whose item is carried; PickUp: the maker
};

// Every station of the four kitchens (the mode flow plays the restaurant's). The level is the
// theme's last, where every station is out.
const std::vector<Station>& stations() {
    static const std::vector<Station> table = {
        {"ThemeRestaurent", "BurgerBunBox", "pick", 1},
        {"ThemeRestaurent", "PattyBox", "pick", 1},
        {"ThemeRestaurent", "LettuceBox", "pick", 1},
        {"ThemeRestaurent", "TopBunBox", "pick", 1},
        {"ThemeRestaurent", "CheeseBox", "pick", 1},
        {"ThemeRestaurent", "Saucce", "pick", 1},
        {"ThemeRestaurent", "WhiteSauce", "pick", 1},
        {"ThemeRestaurent", "HotDogBunBox", "pick", 1},
        {"ThemeRestaurent", "SausageBox", "pick", 1},
        {"ThemeRestaurent", "TeaCupHolder", "pick", 1},
        {"ThemeRestaurent", "JuiceCupHolder", "pick", 1},
        {"ThemeRestaurent", "CoffeeMaker", "pour", 0, Way::DropOnto, "TeaCupHolder"},
        {"ThemeRestaurent", "JuiceMaker", "pour", 0, Way::DropOnto, "JuiceCupHolder"},
        {"ThemeRestaurent", "PopCornMaker", "pop", 2},
        {"ThemeRestaurent", "PattyWarmer", "pick", 1},
        {"ThemeRestaurent", "SausageWarmer", "pick", 1},
        {"ThemeRestaurent", "JuiceJug", "pour", 1},
        {"ThemeSeaBeach", "Fish_1", "pick", 1},
        {"ThemeSeaBeach", "Fish_2", "pick", 1},
        {"ThemeSeaBeach", "Lemon", "pick", 1},
        {"ThemeSeaBeach", "OrangeBasket", "pick", 1},
        {"ThemeSeaBeach", "AppleBasket", "pick", 1},
        {"ThemeSeaBeach", "PomegranateBasket", "pick", 1},
        {"ThemeSeaBeach", "OrangeJuicer", "pour", 0, Way::DropOnto, "OrangeBasket"},
        {"ThemeSeaBeach", "AppleJuicer", "pour", 0, Way::DropOnto, "AppleBasket"},
        {"ThemeSeaBeach", "PomegranateJuicer", "pour", 0, Way::DropOnto, "PomegranateBasket"},
        {"ThemeSeaBeach", "OrangeJuicer", "pick", 0, Way::PickUp, "OrangeBasket"},
        {"ThemeSeaBeach", "IceCreamMaker_Strawberry", "pour", 1},
        {"ThemeSeaBeach", "IceCreamMaker_Vanilla", "pour", 1},
        {"ThemeSeaBeach", "IceCreamMaker_Chocolate", "pour", 1},
        {"ThemeSeaBeach", "IceCreamMaker_Vanilla", "pick", 0, Way::PickUp, "IceCreamMaker_Vanilla"},
        {"ThemeSeaBeach", "WatermelonShelf", "", 1},
        {"ThemeSeaBeach", "CoconutShelf", "", 1},
        {"ThemeSeaBeach", "WatermelonShelf", "pick", 0, Way::PickUp},
        {"ThemeSeaBeach", "CoconutShelf", "pick", 0, Way::PickUp},
        {"ThemeHome", "BreadBox", "pick", 1},
        {"ThemeHome", "HamBox", "pick", 1},
        {"ThemeHome", "CheeseBox", "pick", 1},
        {"ThemeHome", "TomatoBox", "pick", 1},
        {"ThemeHome", "Saucce", "pick", 1},
        {"ThemeHome", "Pasta", "pick", 1},
        {"ThemeHome", "Egg", "pick", 1},
        {"ThemeHome", "Soup", "pick", 1},
        {"ThemeHome", "TeaPot", "pick", 0},
        {"ThemeHome", "Milk", "pick", 1},
        {"ThemeBakery", "ColaMachine", "pour", 1},
        {"ThemeBakery", "OrangeJuiceMachine", "pour", 1},
        {"ThemeBakery", "LemonadeMachine", "pour", 1},
        {"ThemeBakery", "CakeRack", "", 1},
        {"ThemeBakery", "DonutRack", "", 1},
        {"ThemeBakery", "PastryRack", "", 1},
        {"ThemeBakery", "IceCreamRack", "", 1},
        {"ThemeBakery", "CakeRack", "", 0, Way::PickUp},
    };
    return table;
}

int themeOf(const std::string& scene) {
    if (scene == "ThemeSeaBeach") return 2;
    if (scene == "ThemeHome") return 3;
    if (scene == "ThemeBakery") return 4;
    return 1;
}

// The components of the things a station makes: pieces, single items, glasses, fish, lemons,
// packets, pasta and eggs.
bool isItem(const kv::GameObject& g) {
    return g.getComponent<ProductMover>() || g.getComponent<SideRequestMover>() || g.getComponent<HandedItem>() ||
           g.getComponent<FishMover>() || g.getComponent<LemonMove>() || g.getComponent<MilkMover>() ||
           g.getComponent<PastaMover>() || g.getComponent<EggController>();
}

// The components of the stations themselves: the table must name every object carrying one.
bool isStation(const kv::GameObject& g) {
    return g.getComponent<IngredientsController>() || g.getComponent<SideRequestFactory>() ||
           g.getComponent<SideRequestsController>() || g.getComponent<PieceStation>() ||
           g.getComponent<PressStation>() || g.getComponent<MilkController>() || g.getComponent<SoupController>() ||
           g.getComponent<TeaPotController>() || g.getComponent<PopCornController>() ||
           g.getComponent<ItemMachine>() || g.getComponent<ShelfController>() ||
           g.getComponent<CoffeeMakerController>();
}

class KitchenStations : public KitchenLevel {
protected:
    kv::RecordingAudio* recorder = nullptr;
    std::vector<kv::ObjectRef> known;  // objects there before the gesture (handles: memory is reused)

    void SetUp() override {
        KitchenLevel::SetUp();
        recorder = installRecordingAudio(world);
        ASSERT_NE(recorder, nullptr);
    }

    // The kitchen at its theme's last level, fresh, in play, with the shop's three extras bought
    // (the patty and sausage warmers and the juice jug then stand in the restaurant's kitchen).
    void openKitchen(const std::string& scene) {
        kv::Store::deleteAll();
        for (const char* item : {"shopItem-1", "shopItem-2", "shopItem-3"}) kv::Store::setInt(item, 1);
        if (scene == "Game-c#") {
            kv::Store::setString("gameMode", "FREEPLAY");
            std::string err;
            ASSERT_TRUE(world.loadSceneNow(scene, err)) << err;
        } else {
            play(scene, themeOf(scene), 30);
        }
        ASSERT_TRUE(until([&] { return driver().startGamePlay; }, 8)) << scene;
    }

    // Where the player presses the station: a shelf on its lowest free place, after two of its
    // items are gone (as after two serves); anything else on its centre.
    kv::Vec3 pressPointOf(const Station& s) {
        auto* shelf = obj(s.name).getComponent<ShelfController>();
        if (!shelf) return at(s.name);
        for (int i = 0; i < 2; ++i)
            if (kv::GameObject* item = itemOn(s.name)) {
                shelf->freePlaceOf(item->name);
                kv::destroy(item->ref());
            }
        frames(1);
        for (size_t i = 0; i < shelf->placeCount(); ++i)
            if (shelf->emptyPos[i]) return shelf->emptyPositions[i];
        ADD_FAILURE() << "no free place on " << s.name;
        return at(s.name);
    }

    void remember() {
        known.clear();
        for (kv::GameObject* g : world.sceneObjects()) known.push_back(g->ref());
    }
    bool isKnown(const kv::GameObject* g) const { return std::find(known.begin(), known.end(), g->ref()) != known.end(); }
    // Items made since `remember`, counted once each (a part of an item is not another item).
    std::vector<kv::GameObject*> madeItems() {
        std::vector<kv::GameObject*> out;
        for (kv::GameObject* g : world.sceneObjects()) {
            if (isKnown(g) || !isItem(*g)) continue;
            kv::GameObject* p = g->transform.parent().get();
            while (p && (isKnown(p) || !isItem(*p))) p = p->transform.parent().get();
            if (!p) out.push_back(g);
        }
        return out;
    }
    // Whether the clip started after the first `before` cues of the run.
    bool heardSince(size_t before, const std::string& clip) {
        const auto& cues = recorder->cues();
        for (size_t i = before; i < cues.size(); ++i)
            if (cues[i].clip == clip) return true;
        return false;
    }
    // A point of the counter where nothing lies: an item let go there is thrown away or goes back.
    kv::Vec3 nowhere() { return {0, 3.2f, 0}; }

    // A finger or the mouse: down on `p`, `moves` frames moving a little over it, the finger kept down.
    void pressAndWiggle(const kv::Vec3& p, bool touch, int moves) {
        using K = kv::InputEvent::Kind;
        world.input().queue({touch ? K::TouchBegan : K::MouseDown, screenOf(p), ""});
        world.step();
        for (int i = 0; i < moves; ++i) {
            const kv::Vec3 q = p + kv::Vec3{(i % 2 ? 0.05f : -0.05f), 0.02f * static_cast<float>(i % 3), 0};
            world.input().queue({touch ? K::TouchMoved : K::MouseMove, screenOf(q), ""});
            world.step();
        }
    }
    void letGo(const kv::Vec3& p, bool touch) {
        using K = kv::InputEvent::Kind;
        world.input().queue({touch ? K::TouchMoved : K::MouseMove, screenOf(p), ""});
        world.step();
        world.input().queue({touch ? K::TouchEnded : K::MouseUp, screenOf(p), ""});
        world.step();
    }

    // The newest item lying on the station (made there, or filled onto its shelf).
    kv::GameObject* itemOn(const std::string& station) {
        kv::GameObject* s = world.find(station);
        kv::GameObject* found = nullptr;
        for (kv::GameObject* g : world.sceneObjects())
            if (isItem(*g) && g->activeInHierarchy() && g->transform.parent().get() == s) found = g;
        return found;
    }
};

// As a player starts: from the main menu through the theme list to the sea beach's second level,
// where a finger drags from the lemon station: one lemon comes, and it is heard.
TEST_F(KitchenStations, FromTheMainMenuAFingerOnTheLemonMakesOneLemonAndIsHeard) {
    kv::Store::setInt("AGE", 1999);
    kv::Store::setInt("UnlockLevel", 32);
    kv::Store::setInt("maxunlocktheme", 2);
    kv::Store::setInt("firstfish1", 1);  // the fish tutorial was played
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("MainScene", err)) << err;
    auto tapOn = [&](const char* name) {
        kv::GameObject* g = world.find(name);
        ASSERT_NE(g, nullptr) << name;
        kv::Vec2 p;
        ASSERT_TRUE(kv::screenPointOf(*g, p, err)) << err;
        world.input().queue({kv::InputEvent::Kind::MouseDown, p, ""});
        frames(1);
        world.input().queue({kv::InputEvent::Kind::MouseUp, p, ""});
        frames(1);
    };
    seconds(0.5f);
    tapOn("ThemesButton");
    tapOn("ChooseThemeButton");
    frames(1);
    ASSERT_EQ(world.activeScene(), "SelectTheme");
    seconds(2.5f);  // past the tap guard and the list's glide
    tapOn("Theme2");
    frames(1);
    ASSERT_EQ(world.activeScene(), "SeaThemeLevel");
    tapOn("Level2");
    frames(1);
    ASSERT_EQ(world.activeScene(), "ThemeSeaBeach");
    ASSERT_TRUE(until([&] { return driver().startGamePlay; }, 8));

    remember();
    const size_t cues = recorder->cues().size();
    pressAndWiggle(at("Lemon"), true, 30);
    EXPECT_EQ(madeItems().size(), 1u);
    EXPECT_TRUE(heardSince(cues, "pick"));
    letGo(nowhere(), true);
}

TEST_F(KitchenStations, TheTableNamesEveryStationOfEveryKitchen) {
    for (const char* scene : {"ThemeRestaurent", "Game-c#", "ThemeSeaBeach", "ThemeHome", "ThemeBakery"}) {
        SCOPED_TRACE(scene);
        ASSERT_NO_FATAL_FAILURE(openKitchen(scene));
        // The mode flow's kitchen is the restaurant's with the shop's extras: its rows add to those.
        const bool modeFlow = std::string(scene) == "Game-c#";
        for (kv::GameObject* g : world.sceneObjects()) {
            if (!isStation(*g) || !g->activeInHierarchy()) continue;
            const bool listed = std::any_of(stations().begin(), stations().end(), [&](const Station& s) {
                return (s.scene == std::string(scene) || (modeFlow && s.scene == std::string("ThemeRestaurent"))) &&
                       s.name == g->name;
            });
            EXPECT_TRUE(listed) << g->name << " is a station the table leaves out";
        }
    }
}

// The cue of each station's gesture, heard as it happens.
TEST_F(KitchenStations, EveryStationIsHeardWhenItMakesOrHandsOutItsItem) {
    for (const Station& s : stations()) {
        SCOPED_TRACE(std::string(s.scene) + " " + s.name + (s.way == Way::PickUp ? " (its item picked up)" : ""));
        ASSERT_NO_FATAL_FAILURE(openKitchen(s.scene));
        ASSERT_TRUE(active(s.name)) << "out at the theme's last level";
        kv::Vec3 target = s.way == Way::Press ? pressPointOf(s) : at(s.name);
        if (s.way == Way::DropOnto) {
            pressAndWiggle(at(s.from), false, 0);
            for (int i = 1; i <= 8; ++i) moveTo(kv::Vec3::lerp(at(s.from), target, i / 8.0f));
        } else if (s.way == Way::PickUp) {
            if (s.from) {
                if (std::string(s.from) != s.name) {  // a glass filled at its machine first
                    drag(at(s.from), target, 8);
                } else {
                    tap(target);
                }
                seconds(6);
            }
            kv::GameObject* item = itemOn(s.name);
            ASSERT_NE(item, nullptr) << "an item lies at the station";
            target = item->transform.position();
        }
        const size_t t = recorder->cues().size();
        if (s.way == Way::DropOnto)
            release(target);
        else
            pressAndWiggle(target, false, 2);
        frames(2);
        if (*s.clip)
            EXPECT_TRUE(heardSince(t, s.clip)) << "\"" << s.clip << "\" is heard";
        else
            EXPECT_FALSE(heardSince(t, "pick")) << "this station plays no sound";
        if (s.way != Way::DropOnto) letGo(nowhere(), false);
    }
}

// One press, one item: the mouse held on the station, and a finger moving over it for a while.
TEST_F(KitchenStations, OnePressMakesOneItemWithTheMouseAndWithAFinger) {
    for (const Station& s : stations()) {
        if (s.way != Way::Press || s.itemsPerPress == 0) continue;
        for (const bool touch : {false, true}) {
            SCOPED_TRACE(std::string(s.scene) + " " + s.name + (touch ? " by touch" : " by mouse"));
            ASSERT_NO_FATAL_FAILURE(openKitchen(s.scene));
            const kv::Vec3 p = pressPointOf(s);
            remember();
            pressAndWiggle(p, touch, 30);  // 0.6 s: longer than any station's cooldown
            seconds(s.itemsPerPress > 1 ? 11 : 0.1f);  // a batch (popcorn) comes out of its machine later
            std::string made;
            for (kv::GameObject* g : madeItems()) made += " " + g->name;
            EXPECT_EQ(static_cast<int>(madeItems().size()), s.itemsPerPress) << "made:" << made;
            letGo(nowhere(), touch);
        }
    }
}

}  // namespace
