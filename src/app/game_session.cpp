#include "app/game_session.h"

#include <ctime>

#include "core/Globals.h"
#include "platform/ad_network.h"
#include "platform/assets.h"

namespace kv {

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

bool GameSession::start(const CommandLine& options, std::string& err) {
    auto store = openSettingsStore(options, err);
    if (!store) return false;
    world_.setStore(std::move(store));
    unsigned long long seed = options.seed ? *options.seed
                                           : options.headless ? 1ULL : static_cast<unsigned long long>(std::time(nullptr));
    world_.random().seed(seed);
    seed_ = seed;
    if (!options.deviceLanguage.empty())
        world_.systemLanguage = options.deviceLanguage;
    else if (!options.headless)
        world_.systemLanguage = systemLanguageOfEnvironment();

    // A player in the window meets advertisements; runs that play by themselves (scripts, tests,
    // the autoplayer) get none unless a script sets AdNetwork.fillRate.
    AdNetwork::fillRate = options.headless || options.autoplay ? 0.f : 1.f;

    assets_ = std::make_unique<Assets>();
    if (!assets_->load(err)) return false;
    installSceneLoader(world_, *assets_);

    // The game starts at the first scene of the build list; the level autoplayer in the kitchen it
    // plays; a script loads its own scenes (one run after a journey checks where it ended).
    std::string scene = options.scene;
    if (scene.empty() && options.autoplay && !options.journey && Globals::playScene(options.theme))
        scene = Globals::playScene(options.theme);
    const bool scriptLoadsItsOwn = !options.script.empty() && !options.journey;
    if (scene.empty() && !scriptLoadsItsOwn && !world_.buildList().empty()) scene = world_.buildList().front();
    if (scene.empty()) return true;
    std::string why;
    if (!world_.loadSceneNow(scene, why)) {
        err = "cannot load scene \"" + scene + "\": " + why;
        return false;
    }
    return true;
}

}  // namespace kv
