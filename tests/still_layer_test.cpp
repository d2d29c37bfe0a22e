// The still layer: a frame that copies what did not change from the layer (the whole layer, or
// only the parts of the screen drawn over since the last frame) and draws the rest over it shows
// the same pixels as the frame drawn in full, while menus glide, customers walk and pieces are
// carried over the counters.
#include <gtest/gtest.h>

#if KV_HAVE_SDL
#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "platform/assets.h"
#include "platform/backends/sdl_scene.h"
#include "platform/backends/sdl_screenshot.h"
#include "platform/engine.h"
#include "platform/still_layer.h"

namespace {

// A software renderer drawing the 854 x 480 screen into a surface.
struct Screen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<kv::sdl::SceneDrawer> drawer;
    explicit Screen(bool stillLayer) {
        SDL_Init(0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 854, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<kv::sdl::SceneDrawer>(renderer, kv::ArtCatalogue::instance());
        drawer->keepStillLayer(stillLayer);
    }
    ~Screen() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(kv::World& w) {
        drawer->draw(w);
        SDL_RenderPresent(renderer);
        drawer->endFrame();
    }
    void save(const std::string& file) const {
        std::string err;
        EXPECT_TRUE(kv::sdl::savePng(surface, file, err)) << err;
    }
    // The first pixel where the two screens differ, or -1. A colour may be off by kRounding: a
    // painter past its limit of shape pictures tints copies instead of making tinted pictures, and
    // the two painters reach it at different frames. Alpha is not shown.
    long firstDifference(const Screen& o) const {
        constexpr int kRounding = 2;
        const auto* a = static_cast<const Uint32*>(surface->pixels);
        const auto* b = static_cast<const Uint32*>(o.surface->pixels);
        const long n = static_cast<long>(surface->h) * (surface->pitch / 4);
        for (long i = 0; i < n; ++i) {
            if (a[i] == b[i]) continue;
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > kRounding)
                    return i;
        }
        return -1;
    }
};

void prepare(Screen& s) {
    std::string err;
    ASSERT_TRUE(kv::sdl::ensureArtCatalogue(kv::defaultAssetRoot(), err)) << err;
    ASSERT_TRUE(s.drawer->init(err)) << err;
}

// From the splash on an empty store, the autoplayer taps through the age gate, the menus and the
// level map into the restaurant's first level and plays it, as a person does; then, started from
// their level maps, the first half minute of a busy level of each other kitchen. Each frame is
// drawn with the still layer and in full (both painters see every frame: what pictures they have
// made depends on what they drew before) and the two screens compared.
TEST(StillLayer, FramesFromTheSplashThroughLevelsEqualFramesDrawnInFull) {
    const struct {
        int theme, level;
        bool journey;
        long frames;  // at most; 0: to the level's end
    } cases[] = {{1, 1, true, 0}, {2, 12, false, 1000}, {3, 12, false, 1000}, {4, 12, false, 1000}};
    kv::resetStatics();
    kv::GameSession game;
    kv::CommandLine options;
    options.headless = true;
    options.store = ":memory:";
    std::string err;
    ASSERT_TRUE(game.start(options, err)) << err;
    for (const auto& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.theme) + " level " + std::to_string(c.level));
        Screen layered(true), full(false);
        ASSERT_NO_FATAL_FAILURE(prepare(layered));
        ASSERT_NO_FATAL_FAILURE(prepare(full));
        std::ostringstream lines;
        kv::AutoplayRun run(game, c.theme, c.level, c.level, lines, nullptr, c.journey);
        long frames = 0, fromLayer = 0, relaid = 0, inParts = 0;
        while ((c.frames == 0 || frames < c.frames) && run.beforeFrame()) {
            game.world().step();
            layered.draw(game.world());
            ++frames;
            const kv::StillLayer::FrameReport& f = layered.drawer->stillLayer().lastFrame();
            fromLayer += f.fromLayer > 0;
            relaid += f.layerRedrawn;
            inParts += f.inParts;
            full.draw(game.world());
            const long at = layered.firstDifference(full);
            if (at < 0) continue;
            // Both pictures kept for a look (the folder is left behind on purpose).
            const std::string shots = ::testing::TempDir() + "still_layer_" + std::to_string(getpid());
            std::filesystem::create_directories(shots);
            layered.save(shots + "/layered.png");
            full.save(shots + "/full.png");
            FAIL() << "frame " << frames << " in " << game.world().activeScene() << ": pixel (" << at % 854 << ", "
                   << at / 854 << ") differs; both pictures in " << shots;
        }
        if (c.frames == 0) {
            EXPECT_EQ(run.status(), 0) << lines.str();
        }
        // The layer is what most frames are drawn from, and it is seldom drawn anew.
        EXPECT_GT(fromLayer, frames / 2) << frames << " frames";
        EXPECT_LT(relaid, frames / 8) << frames << " frames";
        // A software renderer keeps its last frame: most frames copy back only what changed.
        EXPECT_GT(inParts, fromLayer / 2) << fromLayer << " frames from the layer";
    }
    kv::resetStatics();
}

}  // namespace
#endif  // KV_HAVE_SDL
