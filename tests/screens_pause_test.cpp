// Pausing a level: the pause panel the level's pause button opens, and the keyboard and 3D-button
// pause handler.
#include <functional>

#include "core/StoreKeys.h"
#include "level/MainGameController.h"
#include "level/PauseManager.h"
#include "level/PausePanelController.h"
#include "level_fixture.h"
#include "platform/ui.h"
#include "screens_fixture.h"

namespace {

// Covers two separate ways to pause. PauseManager stops time and sound completely, from keys or
// from 3D buttons recognised by object name, and puts back the time scale it found.
// PausePanelController runs under a nearly stopped clock and sets the scale to 1 on its way out.
// Both are first tested alone, on objects kept across the scene loads their buttons cause, and the
// panel then once more through the pause button of a played level. Time scale, sound state and the
// finished flag are shared state, so the tests set or restore them between cases.
class PauseManagerTest : public ScreensWorld {
protected:
    PauseManager* pm = nullptr;
    kv::ObjectRef plane;

    void SetUp() override {
        ScreensWorld::SetUp();
        MainGameController::gameIsFinished = false;
        // Kept across scene loads, as is the manager's holder, so that pm and plane stay usable
        // after a restart or menu button has replaced the scene.
        plane = keep(world.create("PausePlane"));
        kv::ObjectRef holder = keep(world.create("PauseManager"));
        pm = &holder->addComponent<PauseManager>();
        pm->pausePlane = plane;
        // Called by hand once pausePlane is set; the plane has to be hidden before the first test
        // looks at it, and no frame runs in between.
        pm->awake();
        // A value other than 1 tells a restored time scale from one that is simply reset.
        world.time().timeScale = 0.5f;  // a slowed game comes back slowed
    }
};

TEST_F(PauseManagerTest, KeysPauseResumeAndRestart) {
    EXPECT_FALSE(plane->activeSelf());
    key("P", true);
    EXPECT_TRUE(PauseManager::isPaused);
    EXPECT_EQ(pm->currentPage, PauseManager::PAUSE);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_EQ(kv::AudioSource::masterVolume(), 0);
    EXPECT_TRUE(plane->activeSelf());

    key("P", false);  // releasing P does nothing; the back key counts on release
    EXPECT_TRUE(PauseManager::isPaused);
    // The press half of the key must change nothing, or the release after it would switch the
    // pause twice.
    key("Escape", true);
    EXPECT_TRUE(PauseManager::isPaused);
    key("Escape", false);
    EXPECT_FALSE(PauseManager::isPaused);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    EXPECT_EQ(kv::AudioSource::masterVolume(), 1);
    EXPECT_FALSE(plane->activeSelf());

    key("R", true);
    EXPECT_EQ(loads, std::vector<std::string>{"Level"});
}

TEST_F(PauseManagerTest, NamedButtons) {
    struct Case {
        const char* button;
        bool finished;
        bool pausedAfter;
        std::vector<std::string> loadsAfter;
    };
    const Case cases[] = {
        {"PauseBtn", false, true, {}},
        {"PauseBtn", true, false, {}},  // the level has ended: no pause
        {"Btn-Resume", false, true, {}},
        {"Btn-Menu", false, false, {"MainScene"}},
        {"Btn-Restart", false, false, {"Level"}},
        {"End-Menu", false, false, {"MainScene"}},
        {"End-Next", false, false, {"Level"}},
        {"SomethingElse", false, false, {}},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::string err;
        // Drops what the previous case left in the scene. The builder records this load too, so
        // the list is cleared right after it.
        world.loadSceneNow("Level", err);
        loads.clear();
        // The PauseBtn and Btn-Resume cases end paused, and that must not leak into the next case.
        pm->unPauseGame();
        MainGameController::gameIsFinished = c.finished;
        kv::Vec3 at{x, 0, 0};
        // Gives the eight buttons places of their own, from x = 0 to x = 14.
        x += 2;
        kv::ObjectRef button = boxAt(c.button, at);
        tap(at);
        EXPECT_EQ(PauseManager::isPaused, c.pausedAfter);
        EXPECT_EQ(loads, c.loadsAfter);
        world.destroyImmediate(button);  // when no scene load has taken it already
    }
}

// Leaving for the menu has to undo the pause first, or the next scene would start with time
// standing still.
TEST_F(PauseManagerTest, MenuButtonFromPauseRestoresTime) {
    key("P", true);
    tap(boxAt("Btn-Menu", {0, 0, 0})->transform.position());
    EXPECT_FALSE(PauseManager::isPaused);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    EXPECT_EQ(loads, std::vector<std::string>{"MainScene"});
}

}  // namespace

// ---- the pause panel the level's pause button opens

namespace {

// Sets up the panel with its shadow, sound button and six HUD objects, all kept across scene
// loads.
class PausePanelTest : public ScreensWorld {
protected:
    PausePanelController* panel = nullptr;
    kv::ObjectRef shadow, soundButton;
    std::vector<kv::ObjectRef> hud;

    void SetUp() override {
        ScreensWorld::SetUp();
        shadow = keep(world.create("BlackShadow"));
        shadow->setActive(false);
        soundButton = keep(world.create("SoundButton"));
        soundButton->addComponent<kv::UISprite>();
        for (const char* name : {"Scorepanel", "vicocom", "pause", "addational", "Glass", "Cup"}) {
            hud.push_back(keep(world.create(name)));
            // The list order matters: the assignments below pick the objects by index, 0 for
            // Scorepanel up to 5 for Cup.
            hud.back()->setActive(false);  // hidden while paused
        }
        kv::ObjectRef p = keep(world.create("PausePanel"));
        // Inactive while its fields are filled, so that opening it is the first time it becomes
        // active, with everything it needs in place.
        p->setActive(false);
        panel = &p->addComponent<PausePanelController>();
        panel->BlackShadow = shadow;
        panel->soundButton = soundButton;
        panel->soundOn = "SoundOnIcon";
        panel->soundOff = "SoundOffIcon";
        panel->Scorepanel = hud[0], panel->vicocom = hud[1], panel->pause = hud[2];
        panel->addational = hud[3], panel->Glass = hud[4], panel->Cup = hud[5];
    }

    // What the level's pause button does.
    void open() {
        // The test sets the scale itself, standing in for the level; the panel is only responsible
        // for setting it back. It is activated afterwards, so it opens under the slowed clock.
        world.time().timeScale = MainGameController::kPausedTimeScale;
        panel->gameObject().setActive(true);
        world.step();
    }
    std::string soundSprite() { return soundButton->getComponent<kv::UISprite>()->sprite; }
};

TEST_F(PausePanelTest, HoldsTheGameNearlyStillAndEveryWayOutRestoresTime) {
    struct Case {
        const char* what;
        void (PausePanelController::*button)();
        std::vector<std::string> scenes;
    };
    using P = PausePanelController;
    const Case cases[] = {
        {"resume", &P::OnResumeClicked, {}},
        {"home", &P::OnHomeClicked, {"MainScene"}},
        {"replay", &P::OnReplayClicked, {"Level"}},
        {"level page", &P::Levelpage, {"RestaurentThemeLevel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        world.loadSceneNow("Level", err);
        loads.clear();
        open();
        EXPECT_LT(world.time().timeScale, 0.001f);
        EXPECT_TRUE(shadow->activeSelf());
        // The buttons are held as member pointers, so one loop can call them all on the same
        // panel.
        std::invoke(c.button, panel);
        world.step();
        EXPECT_EQ(world.time().timeScale, 1);
        EXPECT_EQ(loads, c.scenes);
        // Only resuming returns to the same level, so only here must panel and shadow vanish and
        // the HUD, hidden in SetUp, come back.
        if (c.button == &P::OnResumeClicked) {
            EXPECT_FALSE(panel->gameObject().activeSelf());
            EXPECT_FALSE(shadow->activeSelf());
            for (kv::ObjectRef h : hud) EXPECT_TRUE(h->activeSelf()) << h->name;
        }
        // After a button that leaves the level the panel may still be active; hiding it makes the
        // next open() a real activation.
        panel->gameObject().setActive(false);
    }
}

TEST_F(PausePanelTest, SoundSwitchTwiceLeavesSoundOn) {
    open();
    EXPECT_TRUE(Globals::isSoundOn);
    EXPECT_EQ(soundSprite(), "SoundOnIcon");
    panel->OnSoundButtonClicked();
    EXPECT_FALSE(Globals::isSoundOn);
    // The stored value runs opposite to the flag: 1 means sound off, 0 means sound on.
    EXPECT_EQ(kv::Store::getInt(StoreKeys::soundState), 1);
    EXPECT_EQ(soundSprite(), "SoundOffIcon");
    panel->OnSoundButtonClicked();
    EXPECT_TRUE(Globals::isSoundOn);
    // The default of -1 keeps a missing key from passing for a stored 0.
    EXPECT_EQ(kv::Store::getInt(StoreKeys::soundState, -1), 0);
    EXPECT_EQ(soundSprite(), "SoundOnIcon");
}

TEST_F(PausePanelTest, OpeningReadsTheStoredSoundState) {
    // Stored before opening, because the panel takes the state over when it becomes active and
    // then sets both the flag and the icon.
    kv::Store::setInt(StoreKeys::soundState, 1);
    open();
    EXPECT_FALSE(Globals::isSoundOn);
    EXPECT_EQ(soundSprite(), "SoundOffIcon");
}

}  // namespace

// ---- the pause button of a real play scene

namespace {

class PauseInLevelTest : public LevelWorld {
protected:
    bool panelShown() { return driver().pausePanel->activeSelf(); }
};

TEST_F(PauseInLevelTest, IgnoredDuringTheIntroAndAfterTheEnd) {
    play("ThemeSeaBeach", 2, 2);
    // Still inside the intro, where a tap on the button must leave panel and time alone. Four
    // seconds later the same tap works.
    seconds(2);
    tapWidget("PauseButton");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(world.time().timeScale, 1);

    seconds(4);
    tapWidget("PauseButton");
    EXPECT_TRUE(panelShown());
    EXPECT_LT(world.time().timeScale, 0.001f);
    tapWidget("ResumeButton");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(world.time().timeScale, 1);

    // Wait for the level to end by itself; the assertion stops the test if it does not, since the
    // rest would then prove nothing.
    ASSERT_TRUE(until([] { return MainGameController::gameIsFinished.get(); }, 120));
    // Calling the driver directly shows that it refuses on its own, whether or not the button can
    // be reached.
    driver().OnPauseButtonClicked();  // the button itself is hidden with the HUD by now
    frames(1);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(world.time().timeScale, 1);
}

}  // namespace
