#include "app/game_session.h"

#include <ctime>

#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"

namespace kv {

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

bool GameSession::start(const CommandLine& options, std::string& err) {
    // A headless run (a script, a test, the autoplayer) never touches the player's own progress
    // unless --store names it; the window plays on the player's store.
    const std::string store = !options.store.empty() ? options.store
                              : options.headless    ? std::string(":memory:")
                                                    : SqliteStore::defaultPath();
    try {
        world_.setStore(std::make_unique<SqliteStore>(store));
    } catch (const StoreError& e) {
        err = e.what();
        return false;
    }
    unsigned long long seed = options.seed ? *options.seed
                                           : options.headless ? 1ULL : static_cast<unsigned long long>(std::time(nullptr));
    world_.random().seed(seed);

    assets_ = std::make_unique<Assets>();
    if (!assets_->load(err)) return false;
    installSceneLoader(world_, *assets_);

    std::string scene = options.scene;
    if (scene.empty() && !world_.buildList().empty()) scene = world_.buildList().front();
    if (scene.empty()) return true;  // nothing to show yet; a script loads its own scene
    std::string why;
    if (!world_.loadSceneNow(scene, why)) {
        err = "cannot load scene \"" + scene + "\": " + why;
        return false;
    }
    return true;
}

}  // namespace kv
