// The first-time hints of the mode flow's stations, met as a new player meets them: from the main
// menu on a fresh store into career item 1, then item 2, then free play. Each station's hint comes
// the first time a level uses the station, before any customer and with the clock standing still;
// the player does what the hand shows, through the input layer, and the station works; the hint
// never comes back, on later levels or after a restart (the binary run twice on one store file).
#include <filesystem>
#include <set>

#include "core/ModeFlowKitchen.h"
#include "core/TutorialHand.h"
#include "kavro_binary.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/SingleItemStation.h"
#include "kitchen_player_input.h"
#include "level_fixture.h"
#include "platform/physics.h"

namespace {

// Where the mode flow starts the level a hint belongs to.
enum class WayIn { CareerItem1, CareerItem2, FreePlay };

struct HintRow {
    const char* hint;     // the StationHint's object
    WayIn wayIn;          // the first level that uses the station
    const char* from;     // where the hand's gesture starts and ends
    const char* to;
    const char* station;  // what is at work once the gesture is done
    const char* text;     // the panel's words, in English
    const char* storeKey;
};

const HintRow kRows[] = {
    {"CoffeeHint", WayIn::CareerItem1, "TeaCupHolder", "CoffeeMaker", "CoffeeMaker",
     "Drag a cup onto the coffee machine, then the coffee to a customer", "stationhintcoffee"},
    {"GrillHint", WayIn::CareerItem2, "PattyBox", "Grill_1", "Grill_1",
     "Drag a patty onto the grill; once it is cooked, onto a plate", "stationhintgrill"},
    {"HotDogPanHint", WayIn::FreePlay, "SausageBox", "HotDogPan_1", "HotDogPan_1",
     "Drag a sausage onto the pan; once it is cooked, onto a plate", "stationhinthotdogpan"},
    {"JuiceHint", WayIn::FreePlay, "JuiceCupHolder", "JuiceMaker", "JuiceMaker",
     "Drag a cup onto the juice machine, then the juice to a customer", "stationhintjuice"},
    {"PopcornHint", WayIn::FreePlay, "PopCornMaker", "PopCornMaker", "PopCornMaker",
     "Tap the popcorn machine, then drag a box to a customer", "stationhintpopcorn"},
};

class StationHintsWorld : public LevelWorld {
protected:
    kv::GameObject* object(const char* name) {
        kv::GameObject* g = world.find(name);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
    // The screen point the hand's fingertip names (its picture sits 50 px right of and below it).
    kv::Vec2 fingertip(const kv::Vec3& shown) {
        kv::GameObject* hand = object("HelpHand");
        const kv::GameObject* canvas = hand->transform.parent().get();
        const kv::Vec3 local{shown.x - 50, shown.y + 50, shown.z};
        return kv::uiCanvasPoint(canvas ? canvas->transform.transformPoint(local) : local);
    }
    // The object a press at a screen point reaches first.
    std::string hitAt(kv::Vec2 p) {
        const kv::Camera* camera = kv::Camera::main();
        kv::RaycastHit hit;
        if (!camera || !kv::Physics::raycast(camera->screenPointToRay({p.x, p.y, 0}), hit)) return "(nothing)";
        return hit.object.get() ? hit.object.get()->name.str() : "(gone)";
    }
    bool atWork(const char* name) {
        kv::GameObject* g = object(name);
        if (const SingleItemStation* s = SingleItemStation::on(g)) return s->isBusy();
        if (const CookingDevice* d = g ? g->getComponent<CookingDevice>() : nullptr) return !d->isEmpty;
        return false;
    }
    std::string panelText() {
        kv::GameObject* g = world.find("HintText");
        auto* label = g ? g->getComponent<kv::UILabel>() : nullptr;
        return label && active("HintPanel") ? label->shownText() : "(no panel)";
    }
    std::string clock() {
        kv::GameObject* g = world.find("TimeLabel");
        auto* label = g ? g->getComponent<kv::UILabel>() : nullptr;
        return label ? label->text : "";
    }
    // A finger down on one point, moved in twelve steps to another and lifted, as a player drags.
    void drag(kv::Vec2 from, kv::Vec2 to) {
        world.input().queue({kv::InputEvent::Kind::MouseDown, from, ""});
        world.step();
        for (int i = 1; i <= 12; ++i)
            world.input().queue({kv::InputEvent::Kind::MouseMove,
                                 {from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12}, ""}),
                world.step();
        world.input().queue({kv::InputEvent::Kind::MouseUp, to, ""});
        world.step();
    }

    void intoTheModeMenu() {
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("MainScene", err)) << err;
        seconds(0.5f);
        tapOn("ModesButton");
        frames(2);
        ASSERT_EQ(world.activeScene(), "Menu-c#");
    }
    void enter(WayIn way) {
        ASSERT_NO_FATAL_FAILURE(intoTheModeMenu());
        // The mode menu and the map open what was tapped a moment later.
        auto opened = [&](const char* scene) { return until([&] { return world.activeScene() == scene; }, 2); };
        tapOn(way == WayIn::FreePlay ? "Button-01" : "Button-02");
        if (way != WayIn::FreePlay) {
            ASSERT_TRUE(opened("LevelSelection-c#"));
            tapOn(way == WayIn::CareerItem1 ? "Level-1" : "Level-2");
        }
        ASSERT_TRUE(opened("Game-c#"));
    }
    // Leaves the level for the mode menu through its pause panel.
    void leaveThroughPause() {
        tapWidget("PauseButton");
        tapWidget("PausePanel/HomeButton");
        frames(1);
    }
};

TEST_F(StationHintsWorld, FromTheMainMenuEachStationsHintComesOnceAndItsGestureWorks) {
    kv::Store::setInt("AGE", 2008);
    std::set<std::string> learnt;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const HintRow& row = kRows[i];
        SCOPED_TRACE(row.hint);
        const bool newLevel = i == 0 || kRows[i - 1].wayIn != row.wayIn;
        if (newLevel) {
            if (i > 0 && kRows[i - 1].wayIn == WayIn::CareerItem1) {
                // Item 1 is played out by the restaurant's player (which follows any hint the way it
                // follows a tutorial) and won, which opens item 2.
                std::unique_ptr<kv::KitchenPlayer> player = kv::makeKitchenPlayer(ModeFlowKitchen::kTheme);
                playLevelByGestures(world, *player, 600);
                ASSERT_TRUE(MainGameController::gameIsFinished);
                ASSERT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance);
                frames(2);
                tapWidget("GameWinPanel/HomeButton");
                frames(1);
            } else if (i > 0) {
                ASSERT_NO_FATAL_FAILURE(leaveThroughPause());
            }
            ASSERT_NO_FATAL_FAILURE(enter(row.wayIn));
            ASSERT_TRUE(until([&] { return driver().startGamePlay; }, 6)) << "the intro ends";
        }
        // The hint: the panel's words, and the hand from the middle of the one thing to press to
        // the middle of the one to let go on; the level waits, its clock still.
        ASSERT_TRUE(until([&] { return panelText() == row.text; }, 1)) << "shown: " << panelText();
        ASSERT_TRUE(TutorialHand::hintHoldsLevel);
        const TutorialHand::Pointing hand = object("HelpHand")->getComponent<TutorialHand>()->pointing();
        ASSERT_TRUE(hand.shown);
        const kv::Vec2 from = fingertip(hand.from), to = fingertip(hand.to);
        EXPECT_EQ(hitAt(from), row.from);
        EXPECT_EQ(hitAt(to), row.to);
        const std::string clockAtStart = clock();
        seconds(4);
        EXPECT_EQ(clock(), clockAtStart) << "the clock stands still while a hint is shown";
        EXPECT_TRUE(customers().empty()) << "nobody comes while a hint is shown";
        EXPECT_EQ(panelText(), row.text) << "the hint waits for the player";

        // The player does what the hand shows; the station works, and the hint is learnt.
        EXPECT_FALSE(atWork(row.station));
        drag(from, to);
        frames(2);
        EXPECT_TRUE(atWork(row.station)) << row.station << " at work after the gesture";
        EXPECT_EQ(kv::Store::getInt(row.storeKey), 1);
        EXPECT_NE(panelText(), row.text);
        learnt.insert(row.hint);

        const bool lastOfLevel = i + 1 == std::size(kRows) || kRows[i + 1].wayIn != row.wayIn;
        if (lastOfLevel) {
            // No hint learnt before comes back; the level goes on: the clock runs, customers come.
            frames(2);
            EXPECT_EQ(panelText(), "(no panel)");
            EXPECT_FALSE(TutorialHand::hintHoldsLevel);
            const std::string held = clock();
            ASSERT_TRUE(until([&] { return !customers().empty(); }, 10)) << "customers come after the hints";
            EXPECT_TRUE(until([&] { return clock() != held; }, 1.5f)) << "the clock runs again";
        }
    }
    EXPECT_EQ(learnt.size(), std::size(kRows));

    // Each mode again: no hint, and the first customer comes after the intro alone.
    for (WayIn way : {WayIn::CareerItem1, WayIn::FreePlay}) {
        ASSERT_NO_FATAL_FAILURE(leaveThroughPause());
        ASSERT_NO_FATAL_FAILURE(enter(way));
        ASSERT_TRUE(until([&] { return driver().canCreateNewCustomer; }, 6));
        EXPECT_FALSE(TutorialHand::hintHoldsLevel);
        EXPECT_EQ(panelText(), "(no panel)");
    }
}

// A hint learnt in one run of the game is not shown in the next, though its level was left
// unfinished; one not learnt is shown again.
TEST(StationHintsAcrossRestart, ALearntHintStaysLearntAndAnUnlearntOneComesAgain) {
    const std::filesystem::path dir = std::filesystem::path(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp") /
                                      ("station_hints_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string store = (dir / "settings.db").string();
    for (const char* script : {"station_hints_1_learn.kvs", "station_hints_2_remembered.kvs"}) {
        const BinaryRun run = runKavroBinary("--headless --store " + store + " --script " + KV_TEST_DIR + "/menus/" + script);
        EXPECT_EQ(run.status, 0) << script << "\n" << run.log;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
