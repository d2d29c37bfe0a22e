// The game in a phone's browser: the web front end, beside the window's (windowed.cpp). The page
// (web_shell.js) owns the canvas, the events and the animation frame; it calls in here:
//
//   kv_web_frame(now)           each animation frame: the game's fixed steps owed since the last
//                               one (at most kMaxStepsPerFrame), then the picture
//   kv_web_pointer(kind, id, x, y)   a touch or mouse event, in virtual-screen pixels, y up
//   kv_web_key(down, name)      a key (Escape is the phone's back key)
//   kv_web_visibility(hidden)   the page hidden or shown: the app-pause path, and no steps meanwhile
//   kv_web_upright(upright)     the phone held upright (the page covers the game): no steps
//                               meanwhile; turned back, a running level shows its pause panel
//   kv_web_probe(request)       what the browser tests ask (web/tests): JSON in, JSON out
//
// The settings store is the browser's local storage (web_store.h).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/recording.h"
#include "core/Globals.h"
#include "level/MainGameController.h"
#include "platform/art_catalogue.h"
#include "platform/assets.h"
#include "platform/backends/web_audio.h"
#include "platform/backends/web_bridge.h"
#include "platform/backends/web_canvas.h"
#include "platform/backends/web_local_storage.h"
#include "platform/backends/web_store.h"
#include "platform/collider_index.h"
#include "platform/physics.h"
#include "platform/scenario.h"
#include "platform/scene_paint.h"
#include "platform/sound_synth.h"
#include "platform/still_layer.h"
#include "platform/ui.h"

namespace kv {

std::unique_ptr<SettingsStore> openSettingsStore(const CommandLine&, std::string&) {
    return std::make_unique<WebStore>(std::make_unique<web::LocalStorageMedium>());
}

// The browser's language ("fr-FR"); the page's ?lang= overrides it (the browser tests use it).
std::string systemLanguageOfEnvironment() {
    return emscripten_run_script_string(
        "(new URLSearchParams(location.search)).get('lang') || navigator.language || ''");
}

}  // namespace kv

namespace {

using namespace kv;

constexpr double kLongestFrame = 0.1;   // seconds of game time one animation frame may owe at most
constexpr int kMaxStepsPerFrame = 5;
constexpr double kSoundBudgetMs = 4;    // clips synthesised per frame until all are made
// Drawing the still layer anew paints the whole screen, which a slow phone's CPU takes several
// frames to do: what has come to rest (a customer seated, a dish on a plate) waits this many frames
// before it goes into the layer.
constexpr uint32_t kStillFramesOnCanvas = 100;
const char* const kAtlasIndex = "/web/emoji-atlas.json";

enum PointerKind { kMouseDown, kMouseMove, kMouseUp, kTouchBegan, kTouchMoved, kTouchEnded };

class WebGame {
public:
    bool start(std::string& err) {
        CommandLine options;
        if (!session_.start(options, err)) return false;
        world().canQuit = false;
        const std::string root = defaultAssetRoot();
        if (!ArtCatalogue::instance().loadWithKitchens(root, ArtCatalogue::kitchenFiles(), err)) return false;
        Json atlas;
        if (!readJsonFile(kAtlasIndex, atlas, err) || !canvas_.loadAtlasIndex(atlas, kAtlasIndex, err)) return false;
        for (const std::string& missing : canvas_.missingEmoji(ArtCatalogue::instance()))
            std::fprintf(stderr, "kavro: the emoji atlas lacks %s\n", missing.c_str());
        Json clips;
        if (readSoundDefinitions(root, clips, err)) {
            auto audio = std::make_unique<web::WebAudio>(std::move(clips));
            audio_ = audio.get();
            world().setAudio(std::move(audio));
        } else {
            std::fprintf(stderr, "kavro: playing without sound: %s\n", err.c_str());
        }
        return true;
    }

    World& world() { return session_.world(); }

    int frame(double nowMs) {
        if (hidden_ || upright_) return 0;
        if (world().quitRequested() && !quitTold_) {
            quitTold_ = true;  // the exit panel's Yes: the page leaves the game
            EM_ASM({ if (Module.kavroQuit) Module.kavroQuit(); });
            return 0;
        }
        // The page picks the faces for the language shown (Japanese kanji in the Japanese face)
        // and says when it did, or when a face it fetched on first use came.
        if (EM_ASM_INT({ return Module.kavroPage.useFonts(UTF8ToString($0)) ? 1 : 0; }, world().textLanguage.c_str()))
            canvas_.forgetWidths();
        const double dt = lastMs_ < 0 ? 0 : (nowMs - lastMs_) / 1000.0;
        lastMs_ = nowMs;
        const double step = 1.0 / std::max(1, world().time().targetFrameRate);
        owed_ = std::min(owed_ + std::min(dt, kLongestFrame), kLongestFrame);
        if (!drawn_) owed_ = std::max(owed_, step);  // the first frame is drawn at once
        int steps = 0;
        while (owed_ >= step && steps < kMaxStepsPerFrame) {
            if (autoplay_ && !autoplay_->beforeFrame()) autoplay_.reset();
            world().step(static_cast<float>(step));
            owed_ -= step;
            ++steps;
        }
        if (steps > 0) {
            paint();
            tellLevel();
        } else if (audio_ && !soundsMade_) soundsMade_ = !audio_->prepareSome(kSoundBudgetMs);
        return steps;
    }

    void pointer(int kind, int id, float x, float y) {
        static const InputEvent::Kind kinds[] = {InputEvent::Kind::MouseDown,  InputEvent::Kind::MouseMove,
                                                 InputEvent::Kind::MouseUp,    InputEvent::Kind::TouchBegan,
                                                 InputEvent::Kind::TouchMoved, InputEvent::Kind::TouchEnded};
        if (kind < 0 || kind > kTouchEnded) return;
        InputEvent e{kinds[kind], {x, y}, ""};
        e.pointer = id;
        world().input().queue(e);
    }

    void key(bool down, const std::string& name) {
        world().input().queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, name});
    }

    void visibility(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        world().applicationPause(hidden);
        lastMs_ = -1;  // the time away is not owed when the page comes back
        owed_ = 0;
    }

    void upright(bool upright) {
        if (upright == upright_) return;
        upright_ = upright;
        lastMs_ = -1;  // the time held upright is not owed
        owed_ = 0;
        // Turned back: a running level waits on its pause panel for a tap (the pause button's
        // pause, which does nothing in the intro or after the end).
        GameObject* controller = world().find("GameController");
        MainGameController* level = controller ? controller->getComponent<MainGameController>() : nullptr;
        GameObject* panel = level ? level->pausePanel.get() : nullptr;
        if (!upright && level && !(panel && panel->activeInHierarchy())) level->OnPauseButtonClicked();
    }

    std::string probe(const std::string& request);

    // Off: every frame drawn in full (to compare with).
    void keepStillLayer(bool on) { keepStill_ = on; }
    // The frame as the World shows it now, drawn in full on the page's canvas aside.
    void paintAside() {
        canvas_.begin();
        painter_.paint(world(), canvas_);
        handOver(true);
    }

private:
    // The page keeps the screen awake and goes full screen while a level is played.
    void tellLevel() {
        if (world().activeScene() == scene_) return;
        scene_ = world().activeScene();
        const int inLevel = world().find("GameController") ? 1 : 0;
        EM_ASM({ if (Module.kavroLevel) Module.kavroLevel($0 !== 0); }, inLevel);
    }

    void paint() {
        canvas_.begin();
        if (keepStill_) {
            painter_.paint(world(), still_);
            still_.present();
        } else {
            painter_.paint(world(), canvas_);
        }
        handOver(false);
        drawn_ = true;
    }

    void handOver(bool aside) {
        std::vector<const char*> texts;
        texts.reserve(canvas_.texts().size());
        for (const std::string& t : canvas_.texts()) texts.push_back(t.c_str());
        kv_js_canvas_draw(canvas_.commands().data(), static_cast<int>(canvas_.commands().size()), texts.data(),
                          static_cast<int>(texts.size()), aside ? 1 : 0);
    }

    GameSession session_;
    web::WebCanvas canvas_{[](const std::string& s) { return kv_js_text_width(s.c_str()); }};
    StillLayer still_{canvas_, kStillFramesOnCanvas};
    ScenePainter painter_{ArtCatalogue::instance()};
    web::WebAudio* audio_ = nullptr;
    std::unique_ptr<KitchenPlayer> player_;  // the tests' eyes: where the next gesture would go
    std::unique_ptr<AutoplayRun> autoplay_;  // the frame-time measurement's busy kitchen
    std::ostringstream autoplayLines_;
    std::string scene_;  // the scene the page was last told about
    double lastMs_ = -1, owed_ = 0;
    bool hidden_ = false, upright_ = false, drawn_ = false, soundsMade_ = false, quitTold_ = false;
    bool keepStill_ = true;
};

Json pointJson(Vec2 p) { return Json::array({p.x, p.y}); }

// Where a finger presses a collider now: how far from the centre of its box on the screen, left,
// right, down and up, a touch still lands on it (in eighths of a pixel, at most 100 pixels).
Rect fingerArea(const Camera& camera, const BoxCollider& box) {
    const Vec3 a = camera.worldToScreenPoint(box.worldBox().lo), b = camera.worldToScreenPoint(box.worldBox().hi);
    const Vec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
    auto lands = [&](float x, float y) {
        Ray ray;
        RaycastHit hit;
        return Physics::pressPick(camera, {x, y, 0}, true, ray, hit) && hit.object.get() == &box.gameObject();
    };
    auto reach = [&](float dx, float dy) {
        float r = 0;
        constexpr float kStep = 0.125f;
        while (r < 100 && lands(c.x + dx * (r + kStep), c.y + dy * (r + kStep))) r += kStep;
        return r;
    };
    const float left = reach(-1, 0), right = reach(1, 0), down = reach(0, -1), up = reach(0, 1);
    return {c.x - left, c.y - down, left + right, down + up};
}

// The buttons' touch areas, and where a finger presses each tagged thing of the scene (a station,
// a plate, a cup, the bin), in screen pixels.
Json touchTargets() {
    Json list = Json::array();
    auto add = [&](const std::string& name, const char* kind, const Rect& r) {
        list.push_back({{"name", name}, {"kind", kind}, {"rect", Json::array({r.x, r.y, r.width, r.height})}});
    };
    for (const auto& [ref, r] : uiTouchTargets(World::current()))
        if (GameObject* g = ref.get(); g && g->getComponent<UIButton>()) add(g->name, "button", r);
    if (const Camera* camera = Camera::main())
        for (BoxCollider* box : World::current().colliderIndex().colliders()) {
            const GameObject& g = box->gameObject();
            if (box->isActiveAndEnabled() && g.layer != Physics::kIgnoreRaycastLayer && !(g.tag == "Untagged"))
                add(g.name, "object", fingerArea(*camera, *box));
        }
    return list;
}

// {"read": PATH} the value of a scenario path; {"gesture": true} the restaurant player's next
// gesture on the screen now, or null to wait; {"level": [theme, level]} starts a level as the level
// map's button does; {"autoplay": [theme, first, last]} the autoplayer plays those levels in the
// page; {"screen": NAME} the screen point of an object; {"targets": true} where a finger presses
// each button and tagged object now ([x, y, width, height], virtual-screen pixels, y up);
// {"stillLayer": BOOL} keeps what stays the same in the still layer (the default) or draws every
// frame in full; {"drawAside": true} draws the frame shown now in full on the page's canvas aside.
std::string WebGame::probe(const std::string& request) {
    const Json req = Json::parse(request, nullptr, false);
    Json out;
    if (!req.is_object()) return Json{{"error", "the request is no JSON object"}}.dump();
    if (auto read = req.find("read"); read != req.end() && read->is_string()) {
        Scenario one;
        std::string err;
        if (!Scenario::parse("expect " + read->get<std::string>() + " == null\n", "probe", one, err))
            return Json{{"error", err}}.dump();
        out["value"] = readScenarioPath(world(), one.commands().front().path);
    } else if (req.contains("gesture")) {
        if (!player_) player_ = makeKitchenPlayer(Globals::currentTheme);
        Gesture g;
        if (player_ && player_->nextGesture(world(), g)) out["gesture"] = {{"from", pointJson(g.from)}, {"to", pointJson(g.to)}, {"what", g.what}};
        else out["gesture"] = nullptr;
    } else if (auto autoplay = req.find("autoplay"); autoplay != req.end() && autoplay->is_array() && autoplay->size() == 3) {
        autoplay_ = std::make_unique<AutoplayRun>(session_, (*autoplay)[0].get<int>(), (*autoplay)[1].get<int>(),
                                                  (*autoplay)[2].get<int>(),
                                                  autoplayLines_);
        out["started"] = true;
    } else if (auto level = req.find("level"); level != req.end() && level->is_array() && level->size() == 2) {
        std::string err;
        if (!startLevelAsFromMap(world(), (*level)[0].get<int>(), (*level)[1].get<int>(), err))
            return Json{{"error", err}}.dump();
        player_.reset();
        out["started"] = true;
    } else if (auto screen = req.find("screen"); screen != req.end() && screen->is_string()) {
        GameObject* g = world().find(screen->get<std::string>());
        Vec2 p;
        std::string err;
        if (!g || !screenPointOf(*g, p, err))
            return Json{{"error", "no screen point for " + screen->get<std::string>()}}.dump();
        out["point"] = pointJson(p);
    } else if (req.contains("targets")) {
        out["targets"] = touchTargets();
    } else if (auto still = req.find("stillLayer"); still != req.end() && still->is_boolean()) {
        keepStillLayer(still->get<bool>());
        out["stillLayer"] = still->get<bool>();
    } else if (req.contains("drawAside")) {
        paintAside();
        out["drawn"] = true;
    } else {
        return Json{{"error", "unknown request"}}.dump();
    }
    return out.dump();
}

WebGame* game = nullptr;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int kv_web_frame(double nowMs) { return game ? game->frame(nowMs) : 0; }

EMSCRIPTEN_KEEPALIVE void kv_web_pointer(int kind, int id, float x, float y) {
    if (game) game->pointer(kind, id, x, y);
}

EMSCRIPTEN_KEEPALIVE void kv_web_key(int down, const char* name) {
    if (game && name) game->key(down != 0, name);
}

EMSCRIPTEN_KEEPALIVE void kv_web_visibility(int hidden) {
    if (game) game->visibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void kv_web_upright(int upright) {
    if (game) game->upright(upright != 0);
}

// The answer stays valid until the next probe.
EMSCRIPTEN_KEEPALIVE const char* kv_web_probe(const char* request) {
    static std::string answer;
    try {
        answer = game ? game->probe(request ? request : "") : "{\"error\":\"the game has not started\"}";
    } catch (const std::exception& e) {  // a request of the wrong shape (a word where a number goes)
        answer = Json{{"error", std::string("bad request: ") + e.what()}}.dump();
    }
    return answer.c_str();
}

}  // extern "C"

int main() {
    static WebGame instance;
    std::string err;
    if (!instance.start(err)) {
        std::fprintf(stderr, "kavro: %s\n", err.c_str());
        EM_ASM({ if (Module.kavroFailed) Module.kavroFailed(UTF8ToString($0)); }, err.c_str());
        return 2;
    }
    game = &instance;
    EM_ASM({ if (Module.kavroStarted) Module.kavroStarted(); });
    return 0;
}
