// The layout sweep: every menu scene (the help scene on each of its pages, turned with its Next
// button), the first frame in play of a mid-level of every kitchen and a frame of a later level
// with a customer on every seat showing its wishes, and the store's panel with each of its notices
// over the main menu, drawn as the player sees them in one language. From what was drawn (each
// picture's and text's box on the screen and the object it belongs to) it checks that
//   - every text lies inside the picture of its panel or button (the nearest of its own object
//     and the objects above it that draws one), or inside the screen where none does;
//   - nothing is drawn over or under the HUD bar but the HUD itself, the level's pop-ups and
//     pictures that span the screen (the kitchen's backdrop);
//   - no picture is cut by the screen's edge, unless it spans the screen that way (a counter, a
//     wall) or scrolls in a list;
//   - no button lies on a title bar or on another button, and no text on a button not its own (a
//     player's finger and eye tell them apart), unless one holds the other or they scroll in a list.
// Each frame is written as a PNG, to $KV_SWEEP_SHOTS when it is set, else to a private temporary
// folder (the test names it): look at them. $KV_SWEEP_LIST prints every box drawn.
//
// The language is the test's parameter, stored as the game stores the player's choice before any
// scene is loaded; one more language is one more entry in the list at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "core/StoreKeys.h"
#include "level_fixture.h"
#include "platform/assets.h"
#include "platform/backends/sdl_art.h"
#include "platform/backends/sdl_screenshot.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "platform/store_notice_panel.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;
constexpr float kW = kv::InputState::kScreenWidth;
constexpr float kH = kv::InputState::kScreenHeight;
constexpr float kSlack = 1.5f;  // pixels a box may pass its bound by (rounding, a text's rim)

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float area() const { return (x1 - x0) * (y1 - y0); }
    bool inside(const Box& o) const {
        return x0 >= o.x0 - kSlack && y0 >= o.y0 - kSlack && x1 <= o.x1 + kSlack && y1 <= o.y1 + kSlack;
    }
    bool overlaps(const Box& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > kSlack && std::min(y1, o.y1) - std::max(y0, o.y0) > kSlack;
    }
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
const Box kScreen{0, 0, kW, kH};

std::string pathOf(const kv::GameObject& g) {
    std::string p = g.name;
    for (kv::GameObject* a = g.transform.parent().get(); a; a = a->transform.parent().get()) p = a->name + "/" + p;
    return p;
}

// One thing drawn: a look (a panel, a button, a station), one picture of a look (its parts: an
// emoji, a shape), or a text; its box and the object it belongs to.
struct Drawn {
    enum class Kind { Look, Picture, Text } kind;
    Box box;
    kv::ObjectRef owner;
    std::string what;  // the look's name or the text
    bool text() const { return kind == Kind::Text; }
};

Box boxOf(const kv::Quad& q) {
    const float rx = std::fabs(q.exX) + std::fabs(q.eyX), ry = std::fabs(q.exY) + std::fabs(q.eyY);
    return {q.cx - rx, q.cy - ry, q.cx + rx, q.cy + ry};
}

// Paints as the window does and keeps what it painted.
class RecordingPainter : public kv::sdl::ArtTextures {
public:
    using ArtTextures::ArtTextures;
    std::vector<Drawn> drawn;

    void beginObject(const kv::GameObject& g) override { owner_ = g.ref(); }
    void clear(kv::Color c) override {
        drawn.clear();
        ArtTextures::clear(c);
    }
    void drawLook(const kv::Look& look, const kv::Quad& q, kv::Color tint) override {
        if (tint.a > 0) {
            drawn.push_back({Drawn::Kind::Look, boxOf(q), owner_, look.name});
            for (const kv::LookPart& part : look.parts) {
                if (part.color.a <= 0 && part.outline <= 0) continue;
                const float aspect = part.kind == kv::LookPart::Kind::Emoji ? emojiAspect(part.emoji) : 0;
                const kv::Quad pq = kv::lookPartQuad(part, look.size, q, aspect, part.angle != 0);
                drawn.push_back({Drawn::Kind::Picture, boxOf(pq), owner_, look.name});
            }
        }
        ArtTextures::drawLook(look, q, tint);
    }
    void drawText(const std::string& s, float x, float y, float height, int align, kv::Color color,
                  float wrapWidth) override {
        recordText(s, x, y, height, align, color, wrapWidth);
        ArtTextures::drawText(s, x, y, height, align, color, wrapWidth);
    }
    // A rimmed text is told by its letters' box (the rim may touch what lies around it).
    void drawRimmedText(const std::string& s, float x, float y, float height, int align, kv::Color color,
                        const kv::TextRim& rim) override {
        recordText(s, x, y, height, align, color, 0);
        ArtTextures::drawRimmedText(s, x, y, height, align, color, rim);
    }

private:
    void recordText(const std::string& s, float x, float y, float height, int align, kv::Color color, float wrapWidth) {
        if (color.a <= 0) return;
        const kv::PixelRect r = textRect(s, x, y, height, align, wrapWidth);
        drawn.push_back({Drawn::Kind::Text, {r.x, r.y, r.x + r.w, r.y + r.h}, owner_, s});
    }

    kv::ObjectRef owner_;
};

bool under(const kv::GameObject* g, const std::string& rootName) {
    for (; g; g = g->transform.parent().get())
        if (g->name == rootName && !g->transform.parent()) return true;
    return false;
}

bool inScrollList(const kv::GameObject* g) {
    for (; g; g = g->transform.parent().get())
        if (g->getComponent<kv::UIScrollView>() || g->getComponent<kv::UIDragScrollArea>()) return true;
    return false;
}

// What is wrong with one drawn frame; empty when nothing is.
std::vector<std::string> layoutFaults(const std::vector<Drawn>& drawn) {
    std::vector<std::string> faults;
    auto say = [&](const Drawn& d, const std::string& what) {
        const kv::GameObject* g = d.owner.get();
        std::ostringstream s;
        s << (g ? pathOf(*g) : "?") << " (" << (d.text() ? "text \"" + d.what + "\"" : "look " + d.what) << " at "
          << std::lround(d.box.x0) << "," << std::lround(d.box.y0) << " to " << std::lround(d.box.x1) << ","
          << std::lround(d.box.y1) << "): " << what;
        faults.push_back(s.str());
    };

    // Texts inside their panel or button.
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& t = drawn[i];
        if (!t.text()) continue;
        const Drawn* frame = nullptr;
        for (const kv::GameObject* a = t.owner.get(); a && !frame; a = a->transform.parent().get())
            for (size_t j = 0; j < i; ++j)
                if (drawn[j].kind == Drawn::Kind::Look && drawn[j].owner == a->ref()) frame = &drawn[j];
        if (frame && !t.box.inside(frame->box))
            say(t, "runs out of its " + std::string(frame->owner.get() ? frame->owner->name.str() : "?") + " (" +
                       std::to_string(std::lround(frame->box.x0)) + "," + std::to_string(std::lround(frame->box.y0)) +
                       " to " + std::to_string(std::lround(frame->box.x1)) + "," +
                       std::to_string(std::lround(frame->box.y1)) + ")");
        else if (!frame && !t.box.inside(kScreen))
            say(t, "runs off the screen");
    }

    // The HUD bar: only the HUD, the level's pop-ups and what spans the screen meet it.
    const auto bar = std::find_if(drawn.begin(), drawn.end(),
                                  [](const Drawn& d) { return d.kind == Drawn::Kind::Look && d.owner.get() && d.owner->name == "HudBar"; });
    if (bar != drawn.end()) {
        for (const Drawn& d : drawn) {
            const kv::GameObject* g = d.owner.get();
            if (d.kind == Drawn::Kind::Look || d.owner == bar->owner || !d.box.overlaps(bar->box) || under(g, "UI") || under(g, "ScreensUI")) continue;
            const bool spansScreen = d.box.x0 <= kSlack && d.box.x1 >= kW - kSlack;
            if (!spansScreen) say(d, "meets the HUD bar");
        }
    }

    // Pieces a player must tell apart: a button does not lie on a title bar nor on another button,
    // nor a text on a button that is not its own, unless one holds the other (a button on its own
    // card) or a list scrolls them.
    enum class Piece { Other, Button, TitleBar, Text };
    auto pieceOf = [](const Drawn& d) {
        const kv::GameObject* g = d.owner.get();
        if (!g || d.kind == Drawn::Kind::Picture) return Piece::Other;
        if (d.text()) return Piece::Text;
        if (g->getComponent<kv::UIButton>()) return Piece::Button;
        return d.what == "panelTitle" ? Piece::TitleBar : Piece::Other;
    };
    auto holds = [](const kv::GameObject* outer, const kv::GameObject* inner) {
        for (; inner; inner = inner->transform.parent().get())
            if (inner == outer) return true;
        return false;
    };
    struct Apart {
        Piece a, b;
        const char* what;
    };
    const Apart kApart[] = {{Piece::Button, Piece::TitleBar, "lies on the title bar "},
                            {Piece::Button, Piece::Button, "lies on the button "},
                            {Piece::Text, Piece::Button, "lies on the button "}};
    // A shade over the whole screen that takes the presses (a panel that waits for its OK) leaves
    // only what is drawn above it to be told apart: what lies under it cannot be pressed.
    size_t above = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const kv::GameObject* g = drawn[i].owner.get();
        const auto* sprite = g ? g->getComponent<kv::UISprite>() : nullptr;
        if (drawn[i].kind == Drawn::Kind::Look && sprite && sprite->blocksPress && kScreen.inside(drawn[i].box)) above = i + 1;
    }
    for (const Apart& rule : kApart)
        for (size_t i = above; i < drawn.size(); ++i)
            for (size_t j = rule.a == rule.b ? i + 1 : above; j < drawn.size(); ++j) {
                const Drawn& a = drawn[i];
                const Drawn& b = drawn[j];
                if (i == j || pieceOf(a) != rule.a || pieceOf(b) != rule.b || !a.box.overlaps(b.box)) continue;
                const kv::GameObject* ga = a.owner.get();
                const kv::GameObject* gb = b.owner.get();
                if (holds(ga, gb) || holds(gb, ga) || inScrollList(ga) || inScrollList(gb)) continue;
                say(a, rule.what + pathOf(*gb));
            }

    // Pictures cut by the screen's edge.
    for (const Drawn& d : drawn) {
        if (d.kind != Drawn::Kind::Picture || !d.box.overlaps(kScreen) || d.box.inside(kScreen) || inScrollList(d.owner.get())) continue;
        const bool cutAcross = d.box.x0 < -kSlack || d.box.x1 > kW + kSlack;
        const bool cutUpDown = d.box.y0 < -kSlack || d.box.y1 > kH + kSlack;
        const bool spansAcross = d.box.x0 <= kSlack && d.box.x1 >= kW - kSlack;
        const bool spansUpDown = d.box.y0 <= kSlack && d.box.y1 >= kH - kSlack;
        if ((cutAcross && !spansAcross) || (cutUpDown && !spansUpDown)) say(d, "cut by the screen's edge");
    }
    return faults;
}

struct Scene {
    std::string name;
    int theme = 0;  // a kitchen's theme (0: a menu scene)
    int level = 0;
    bool seated = false;  // drawn once a customer sits on every seat, else at the first frame in play
    std::string shot() const { return seated ? name + "-seated" : name; }
};

// Every scene of the build list: the menus, and each kitchen at a level in the middle of its 30 at
// its first frame, and at a later level (where customers wish for two things) full of customers.
std::vector<Scene> sweptScenes(const kv::Assets& assets) {
    std::vector<Scene> out;
    for (const std::string& s : assets.buildList()) {
        int theme = 0;
        if (s == "ThemeRestaurent" || s == "Game-c#") theme = 1;
        if (s == "ThemeSeaBeach") theme = 2;
        if (s == "ThemeHome") theme = 3;
        if (s == "ThemeBakery") theme = 4;
        out.push_back({s, theme, 15});
        if (theme > 0) out.push_back({s, theme, 25, true});
    }
    return out;
}

// Customers seated with their wishes open (the frame's opening move over), and the seats.
int seatedWishing() {
    int n = 0;
    for (kv::GameObject* g : kv::findAllWithTag("customer")) {
        const auto* c = g->getComponent<CustomerController>();
        const kv::GameObject* frame = c ? c->currentNeedsFrame.get() : nullptr;
        n += c && c->isOnSeat && c->isAbleToRecieve && !c->isLeaving && frame && frame->activeInHierarchy() ? 1 : 0;
    }
    return n;
}
int seats() {
    kv::GameObject* g = kv::find("GameController");
    const auto* driver = g ? g->getComponent<MainGameController>() : nullptr;
    return driver ? static_cast<int>(driver->seatPositions.size()) : 0;
}

std::string shotFolder(const std::string& language) {
    const char* env = std::getenv("KV_SWEEP_SHOTS");
    fs::path dir = env && *env ? fs::path(env)
                               : fs::temp_directory_path() / ("kavro-sweep-" + std::to_string(::getpid()));
    dir /= language;
    fs::create_directories(dir);
    return dir.string();
}

class LayoutSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutSweep, EveryMenuAndKitchenIsLaidOutInsideItsFramesAndTheScreen) {
    const std::string language = GetParam();
    kv::Assets assets;
    std::string err;
    ASSERT_TRUE(assets.load(err)) << err;
    ASSERT_TRUE(kv::sdl::ensureArtCatalogue(kv::defaultAssetRoot(), err)) << err;
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kW), static_cast<int>(kH), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        RecordingPainter painter(renderer);
        ASSERT_TRUE(painter.init(kv::ArtCatalogue::instance(), err)) << err;
        kv::ScenePainter scenePainter(kv::ArtCatalogue::instance());
        const std::string shots = shotFolder(language);
        std::cout << "layout sweep (" << language << "): screenshots in " << shots << "\n";

        // A world in the language, on a store of a player well on, at scene `name`.
        // (Made after kv::resetStatics(), as a run starts.)
        auto enter = [&](kv::World& world, const Scene& s) {
            world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
            world.time().targetFrameRate = 50;
            kv::installSceneLoader(world, assets);
            kv::Store::setInt(StoreKeys::age, 1999);
            kv::Store::setString(StoreKeys::currentLanguage, language);
            kv::Store::setInt(StoreKeys::UnlockLevel, 120);  // a player well on: every map full of levels
            kv::Store::setInt(StoreKeys::maxUnlockTheme, 4);
            kv::Store::setString("gameMode", s.name == "Game-c#" ? "FREEPLAY" : "CAREER");
            // ... who has learnt the mode flow's stations (fragments/station_hints.json), whose
            // first-time hints would hold its customers back.
            for (const char* station : {"coffee", "grill", "hotdogpan", "juice", "popcorn"})
                kv::Store::setInt(std::string("stationhint") + station, 1);
            if (s.theme > 0) {
                Globals::currentTheme = s.theme;
                Globals::currentLavel = s.level;
                Globals::buildProductList(s.theme);
            }
            std::string why;
            EXPECT_TRUE(world.loadSceneNow(s.name, why)) << why;
            // A kitchen at its first frame in play; a menu once its opening moves have settled.
            for (int f = 0; f < (s.theme > 0 ? 1 : 100); ++f) world.step();
        };
        auto sweep = [&](kv::World& world, const std::string& shot) {
            scenePainter.paint(world, painter);
            SDL_RenderPresent(renderer);
            const std::string file = shots + "/" + shot + ".png";
            std::string why;
            ASSERT_TRUE(kv::sdl::savePng(surface, file, why)) << why;
            for (const std::string& fault : layoutFaults(painter.drawn)) ADD_FAILURE() << shot << ": " << fault;
            if (std::getenv("KV_SWEEP_LIST"))  // every box drawn, to see why a fault is one
                for (const Drawn& d : painter.drawn)
                    std::cout << shot << " " << (d.owner.get() ? pathOf(*d.owner.get()) : "?") << " " << d.what << " "
                              << d.box.x0 << "," << d.box.y0 << " " << d.box.x1 << "," << d.box.y1 << "\n";
        };

        for (const Scene& s : sweptScenes(assets)) {
            SCOPED_TRACE(s.shot());
            kv::resetStatics();
            kv::World world;
            enter(world, s);
            if (world.activeScene() != s.name) continue;  // a scene that passes straight on (the splash)
            if (s.seated) {  // a customer on every seat with its wishes above its head
                ASSERT_GT(seats(), 0);
                for (int f = 0; f < 50 * 90 && seatedWishing() < seats(); ++f) world.step();
                ASSERT_EQ(seatedWishing(), seats()) << "customers seated with their wishes showing";
            }
            sweep(world, s.shot());
            if (s.name == "HelperScene") {  // its later pages, as Next shows them
                for (int page = 2; page <= 3; ++page) {
                    tapObject(world, "NextButton");
                    for (int f = 0; f < 25; ++f) world.step();
                    ASSERT_EQ(world.activeScene(), "HelperScene");
                    sweep(world, s.name + "-page" + std::to_string(page));
                }
            }
        }

        // Every notice of the store, as the panel says it over the main menu.
        for (kv::StoreNotice n : {kv::StoreNotice::MovedAside, kv::StoreNotice::JournalDamaged, kv::StoreNotice::Rebuilt,
                                  kv::StoreNotice::ImpossibleValues, kv::StoreNotice::DiskFull,
                                  kv::StoreNotice::InUseElsewhere, kv::StoreNotice::CannotSave,
                                  kv::StoreNotice::ReadOnly, kv::StoreNotice::SavedAgain}) {
            const std::string shot = kv::StoreNoticePanel::keyOf(n).name;
            SCOPED_TRACE(shot);
            kv::resetStatics();
            kv::World world;
            enter(world, {"MainScene", 0});
            kv::GameObject* original = world.findTemplate(kv::StoreNoticePanel::kTemplate);
            ASSERT_NE(original, nullptr);
            const kv::ObjectRef made = world.instantiate(original->ref());
            auto* panel = made ? made.get()->getComponentInChildren<kv::StoreNoticePanel>() : nullptr;
            ASSERT_NE(panel, nullptr);
            panel->add(n);
            world.step();
            sweep(world, shot);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutSweep, ::testing::Values("en", "zh-CN", "ko", "es", "fr", "pt", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name = p.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
