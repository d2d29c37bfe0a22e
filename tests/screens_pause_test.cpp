// Pausing a level: the keyboard and 3D-button pause handler.
#include "level/MainGameController.h"
#include "level/PauseManager.h"
#include "screens_fixture.h"

namespace {

class PauseManagerTest : public ScreensWorld {
protected:
    PauseManager* pm = nullptr;
    kv::ObjectRef plane;

    void SetUp() override {
        ScreensWorld::SetUp();
        MainGameController::gameIsFinished = false;
        plane = keep(world.create("PausePlane"));
        kv::ObjectRef holder = keep(world.create("PauseManager"));
        pm = &holder->addComponent<PauseManager>();
        pm->pausePlane = plane;
        pm->awake();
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
        world.loadSceneNow("Level", err);
        loads.clear();
        pm->unPauseGame();
        MainGameController::gameIsFinished = c.finished;
        kv::Vec3 at{x, 0, 0};
        x += 2;
        kv::ObjectRef button = boxAt(c.button, at);
        tap(at);
        EXPECT_EQ(PauseManager::isPaused, c.pausedAfter);
        EXPECT_EQ(loads, c.loadsAfter);
        world.destroyImmediate(button);  // when no scene load has taken it already
    }
}

TEST_F(PauseManagerTest, MenuButtonFromPauseRestoresTime) {
    key("P", true);
    tap(boxAt("Btn-Menu", {0, 0, 0})->transform.position());
    EXPECT_FALSE(PauseManager::isPaused);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    EXPECT_EQ(loads, std::vector<std::string>{"MainScene"});
}

}  // namespace
