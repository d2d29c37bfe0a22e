// A World is a whole game: two Worlds in one process play two games side by side, frame for frame
// in turn, and neither touches the other. Each game is a player on a level map tapping its first
// level and playing it with the kitchen's model player through the input layer; the state of each,
// checked every 100 frames, is exactly what the same game shows when it runs alone.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/recording.h"
#include "core/Globals.h"
#include "kitchen/KitchenPlayer.h"
#include "level/MainGameController.h"
#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"

namespace {

struct GameSpec {
    int theme;
    const char* map;
    int unlockLevel;  // the player's saved progress
};

// One game: its own World, store and model player, moved on one frame per tick.
class Game {
public:
    Game(kv::Assets& assets, const GameSpec& spec) : spec_(spec), player_(kv::makeKitchenPlayer(spec.theme)) {
        kv::World::Use in(world_);
        world_.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        world_.time().targetFrameRate = 50;
        world_.store().setInt("UnlockLevel", spec.unlockLevel);
        world_.store().setInt("showindicator", 1);
        kv::installSceneLoader(world_, assets);
        std::string err;
        EXPECT_TRUE(world_.loadSceneNow(spec.map, err)) << err;
    }

    void tick() {
        kv::World::Use in(world_);
        if (pending_.empty() && idle_ == 0) plan();
        if (!pending_.empty()) {
            world_.input().queue(pending_.front());
            pending_.pop_front();
        } else if (idle_ > 0) {
            --idle_;
        }
        world_.step();
        if (world_.time().frameCount % 100 == 0) checksums_.push_back(kv::stateChecksum(world_));
    }

    bool finished() {
        kv::World::Use in(world_);
        return world_.activeScene() != spec_.map && MainGameController::gameIsFinished;
    }
    float money() {
        kv::World::Use in(world_);
        return MainGameController::totalMoneyMade;
    }
    int theme() {
        kv::World::Use in(world_);
        return Globals::currentTheme;
    }
    const std::vector<uint64_t>& checksums() const { return checksums_; }

private:
    // What the player does next: on the map, tap the first level; in the kitchen, the model
    // player's next gesture (a press, twelve moves, a release, then fifteen frames to answer).
    void plan() {
        kv::Vec2 at;
        if (world_.activeScene() == spec_.map) {
            if (world_.time().frameCount < 60 || !kv::screenPointOfWidget(world_, "Level1", at)) {
                idle_ = 1;
                return;
            }
            pending_ = {{kv::InputEvent::Kind::MouseDown, at, ""}, {kv::InputEvent::Kind::MouseUp, at, ""}};
            idle_ = 2;
            return;
        }
        kv::Gesture g;
        if (MainGameController::gameIsFinished || !player_ || !player_->nextGesture(world_, g)) {
            idle_ = 10;
            return;
        }
        pending_.push_back({kv::InputEvent::Kind::MouseDown, g.from, ""});
        for (int i = 1; i <= 12; ++i)
            pending_.push_back({kv::InputEvent::Kind::MouseMove,
                                {g.from.x + (g.to.x - g.from.x) * i / 12, g.from.y + (g.to.y - g.from.y) * i / 12},
                                ""});
        pending_.push_back({kv::InputEvent::Kind::MouseUp, g.to, ""});
        idle_ = 15;
    }

    GameSpec spec_;
    kv::World world_;
    std::unique_ptr<kv::KitchenPlayer> player_;
    std::deque<kv::InputEvent> pending_;
    int idle_ = 0;
    std::vector<uint64_t> checksums_;
};

constexpr int kFrames = 50 * 150;

std::vector<uint64_t> alone(kv::Assets& assets, const GameSpec& spec) {
    Game g(assets, spec);
    for (int f = 0; f < kFrames; ++f) g.tick();
    EXPECT_TRUE(g.finished()) << "theme " << spec.theme;
    return g.checksums();
}

TEST(TwoWorlds, TwoGamesInOneProcessPlayAsEachDoesAlone) {
    kv::Assets assets;
    std::string err;
    ASSERT_TRUE(assets.load(err)) << err;
    const GameSpec restaurant{1, "RestaurentThemeLevel", 1}, seaBeach{2, "SeaThemeLevel", 31};
    const std::vector<uint64_t> restaurantAlone = alone(assets, restaurant);
    const std::vector<uint64_t> seaBeachAlone = alone(assets, seaBeach);

    Game a(assets, restaurant), b(assets, seaBeach);
    for (int f = 0; f < kFrames; ++f) {
        a.tick();
        b.tick();
    }
    EXPECT_EQ(a.theme(), 1);
    EXPECT_EQ(b.theme(), 2);
    EXPECT_TRUE(a.finished());
    EXPECT_TRUE(b.finished());
    EXPECT_GT(a.money(), 0);
    EXPECT_GT(b.money(), 0);
    EXPECT_EQ(a.checksums(), restaurantAlone);
    EXPECT_EQ(b.checksums(), seaBeachAlone);
    EXPECT_NE(restaurantAlone, seaBeachAlone);
}

}  // namespace
