#include "app/windowed.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/backends/sdl_audio.h"
#include "platform/backends/sdl_scene.h"
#include "platform/backends/sdl_screenshot.h"
#include "platform/share_sheet.h"
#include "platform/world.h"

namespace kv {

namespace {

constexpr int kW = static_cast<int>(InputState::kScreenWidth);
constexpr int kH = static_cast<int>(InputState::kScreenHeight);
constexpr float kLongestFrame = 0.1f;  // seconds of game time one frame may take at most
constexpr const char* kNoDisplayHint =
    "\nThe window needs a display (a desktop session, or Xvfb with DISPLAY set); without one, run the "
    "game headless: kavro --headless --scene MainScene --frames 300 --screenshot out.png";

// SDL's key names are the game's ("Escape", "P", "F1"); the phone's back key is Escape.
std::string keyName(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_AC_BACK) return "Escape";
    return SDL_GetKeyName(k.sym);
}

// Pointer positions arrive in logical pixels, y down; the input layer counts y up.
Vec2 pointer(int x, int y) { return {static_cast<float>(x), static_cast<float>(kH - y)}; }

// Sources that started looping while the scene was built (music plays on awake) were heard by
// nobody: the sound device opens after the first scene. Start them again on the device.
void restartLoops(World& w) {
    for (GameObject* g : w.sceneObjects()) {
        if (!g->activeInHierarchy()) continue;
        for (AudioSource* s : g->getComponents<AudioSource>())
            if (s->enabled() && s->loop && s->isPlaying()) s->play();
    }
}

// What the window shows now, at the virtual screen's size whatever the window's size.
SDL_Surface* readFrame(SDL_Renderer* r) {
    int ow = 0, oh = 0;
    float sx = 1, sy = 1;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = full && out && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, full->pixels, full->pitch) == 0;
    if (ok) {
        // The letterboxed picture is the viewport, in output pixels, at the top left of what was read.
        SDL_Rect src{0, 0, std::min(ow, static_cast<int>(kW * sx)), std::min(oh, static_cast<int>(kH * sy))};
        SDL_SetSurfaceBlendMode(full, SDL_BLENDMODE_NONE);
        ok = SDL_BlitScaled(full, &src, out, nullptr) == 0;
    }
    SDL_FreeSurface(full);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

// The accelerated renderer's OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe or swrast, as in
// many virtual machines): SDL's own software renderer costs a fraction of its time and memory there.
bool drawnByTheCpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string gl = reinterpret_cast<const char*>(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast"})
        if (gl.find(cpu) != std::string::npos) return true;
    return false;
}

// Whether the machine may have a graphics processor at all. On Linux every one shows as a device
// under /dev/dri; without any, OpenGL can only be drawn by the CPU, and asking it which renderer
// it is would cost a third of a second and 60 MB (the rasteriser gets loaded) to learn just that.
bool mayHaveGpu() {
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec);
#else
    return true;
#endif
}

// KV_BENCH_WINDOW=1 (bench/window_start.sh): one line when the first frame is presented (the wall
// clock, so the script can count from before it started the game, and the CPU time used so far)
// and one at the end (frames shown, CPU time), from which start time and CPU per frame follow.
class BenchReport {
public:
    BenchReport() : on_(SDL_getenv("KV_BENCH_WINDOW") != nullptr) {}
    void presented(long long frame, const std::string& renderer) {
        if (!on_ || frame != 0) return;
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "kavro-bench: first-frame wall_ns=%lld cpu_s=%.4f renderer=%s\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()), cpuSeconds(),
                     renderer.c_str());
    }
    void finished(long long frames) {
        if (on_) std::fprintf(stderr, "kavro-bench: end frames=%lld cpu_s=%.4f\n", frames, cpuSeconds());
    }

private:
    static double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
    bool on_;
};

class Window {
public:
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // choice: "software", "accelerated", or empty to let the machine decide (see drawnByTheCpu).
    bool open(const std::string& choice, std::string& err) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            err = std::string("cannot start the video: ") + SDL_GetError() + kNoDisplayHint;
            return false;
        }
        // With no display SDL falls back to drawing offscreen: the game would run where nobody sees
        // it. Only a driver asked for by name (SDL_VIDEODRIVER) may be one without a screen.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool screenless = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        if (screenless && !SDL_getenv("SDL_VIDEODRIVER")) {
            err = std::string("no display to open the window on (DISPLAY is not set)") + kNoDisplayHint;
            return false;
        }
        window = SDL_CreateWindow("Kavro Restaurant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            err = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // What the player shares lands on the clipboard, to paste into any app.
        ShareSheet::clipboardWriter = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
        if (choice == "accelerated" || (choice.empty() && mayHaveGpu())) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (renderer && choice.empty() && drawnByTheCpu(renderer)) {
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
        }
        if (!renderer) {
            // Drawn into the window's own pixels, not through an OpenGL texture (framebuffer
            // acceleration), which would bring the CPU-drawn OpenGL back.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer) {
            err = std::string("cannot make a renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RenderSetLogicalSize(renderer, kW, kH);  // letterboxed, mouse events in logical pixels
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) rendererName = info.name;
        return true;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;  // SDL's: "software", "opengl", "opengles2", ...
};

// The window's frames: the player's events into the input layer, a step of the game, the picture
// and the pacing to the target frame rate, until the player or the game quits.
class WindowLoop {
public:
    WindowLoop(World& world, const CommandLine& options, const Window& win, sdl::SceneDrawer& drawer)
        : world_(world), options_(options), win_(win), drawer_(drawer), ticksPerSecond_(SDL_GetPerformanceFrequency()) {
        stats_.renderer = win.rendererName;
    }

    void run(const std::function<bool(World&)>& beforeFrame) {
        Uint64 last = SDL_GetPerformanceCounter();
        for (long long frame = 0; !quit_ && !world_.quitRequested() && (options_.frames < 0 || frame < options_.frames);
             ++frame) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            SDL_Event e;
            while (SDL_PollEvent(&e)) take(e);

            const Uint64 now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>(now - last) / static_cast<float>(ticksPerSecond_);
            last = now;
            if (frame == 0) dt = 1.f / static_cast<float>(std::max(1, world_.time().targetFrameRate));
            if (beforeFrame && !beforeFrame(world_)) break;
            world_.step(std::min(dt, kLongestFrame));
            world_.audio().poll();
            show(frame, frameStart, dt);
            pace(frameStart);
        }
    }

    // The picture of --screenshot (the last frame, or the window as it was last drawn when it was
    // closed by hand) and the bench line; the exit status.
    int finish() {
        int status = 0;
        if (!options_.screenshot.empty()) {
            if (!lastFrame_) {
                drawer_.draw(world_);
                lastFrame_ = readFrame(win_.renderer);
            }
            std::string err;
            if (!lastFrame_ || !sdl::savePng(lastFrame_, options_.screenshot, err)) {
                std::fprintf(stderr, "kavro: %s\n", lastFrame_ ? err.c_str() : SDL_GetError());
                status = 2;
            }
        }
        SDL_FreeSurface(lastFrame_);
        lastFrame_ = nullptr;
        bench_.finished(shown_);
        return status;
    }

private:
    void take(const SDL_Event& e) {
        InputState& in = world_.input();
        switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        // Touches arrive as mouse events too (SDL's default): the mouse is the one pointer stream.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) in.queue({InputEvent::Kind::MouseDown, pointer(e.button.x, e.button.y), {}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) in.queue({InputEvent::Kind::MouseUp, pointer(e.button.x, e.button.y), {}});
            break;
        case SDL_MOUSEMOTION: in.queue({InputEvent::Kind::MouseMove, pointer(e.motion.x, e.motion.y), {}}); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F1) overlay_ = !overlay_;
            in.queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, keyName(e.key.keysym)});
            break;
        }
        case SDL_WINDOWEVENT: {
            const Uint8 w = e.window.event;
            const bool away = w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED || w == SDL_WINDOWEVENT_HIDDEN;
            const bool back = w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED || w == SDL_WINDOWEVENT_SHOWN;
            if ((away && !paused_) || (back && paused_)) {
                paused_ = away;
                world_.applicationPause(paused_);
            }
            break;
        }
        default: break;
        }
    }

    // Draws the frame (with the F1 overlay), keeps the last one for --screenshot, presents it.
    void show(long long frame, Uint64 frameStart, float dt) {
        drawer_.draw(world_);
        const float workMs = static_cast<float>(SDL_GetPerformanceCounter() - frameStart) * 1000.f / ticksPerSecond_;
        stats_.frameMs = stats_.frameMs * 0.9f + workMs * 0.1f;
        if (dt > 0) stats_.fps = stats_.fps * 0.9f + 0.1f / dt;
        if (overlay_) drawer_.drawOverlay(world_, stats_);
        const bool lastWanted = !options_.screenshot.empty() &&
                                (world_.quitRequested() || (options_.frames >= 0 && frame + 1 >= options_.frames));
        if (lastWanted && !lastFrame_) lastFrame_ = readFrame(win_.renderer);
        SDL_RenderPresent(win_.renderer);
        bench_.presented(frame, win_.rendererName);
        ++shown_;
        drawer_.endFrame();
    }

    // Frame pacing: the target frame rate. What is left of the frame goes first to making pictures
    // the scene will show (keeping a few milliseconds spare), then to sleep.
    void pace(Uint64 frameStart) {
        const double frameSeconds = 1.0 / std::max(1, world_.time().targetFrameRate);
        constexpr double kSpareSeconds = 0.004;
        auto spentSeconds = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond_; };
        while (spentSeconds() < frameSeconds - kSpareSeconds && drawer_.prepareAhead(world_)) {
        }
        const double spent = spentSeconds();
        if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000));
    }

    World& world_;
    const CommandLine& options_;
    const Window& win_;
    sdl::SceneDrawer& drawer_;
    const Uint64 ticksPerSecond_;
    bool overlay_ = false, paused_ = false, quit_ = false;
    sdl::FrameStats stats_;
    BenchReport bench_;
    long long shown_ = 0;
    SDL_Surface* lastFrame_ = nullptr;
};

}  // namespace

int runWindowed(World& world, const CommandLine& options, const std::function<bool(World&)>& beforeFrame) {
    std::string err;
    const std::string root = defaultAssetRoot();
    Window win;
    if (!sdl::ensureArtCatalogue(root, err) || !win.open(options.renderer, err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        return 2;
    }
    sdl::SceneDrawer drawer(win.renderer, ArtCatalogue::instance());
    if (!drawer.init(err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        return 2;
    }
    // Every frame drawn in full, to measure what the still layer saves (bench/window_cpu.sh).
    drawer.keepStillLayer(!SDL_getenv("KV_DRAW_IN_FULL"));
    world.setAudio(sdl::openGameAudio(root));
    restartLoops(world);

    WindowLoop loop(world, options, win, drawer);
    loop.run(beforeFrame);
    const int status = loop.finish();
    world.setAudio(nullptr);  // the mixer closes before SDL does
    return status;
}

void showStartupError(const std::string& message) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;  // no display: standard error has said it
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kavro Restaurant cannot start", message.c_str(), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace kv
