/*
 * Turns the pause keys and pointer releases over named 3D buttons into pausing, resuming,
 * restarting or a change of scene. Each frame the pointer is handled first and the keys after it,
 * and both reach pause through togglePause. That method first offers the request to the level
 * driver; without one it flips between the two pages of its own plane. Pausing there stops time
 * and silences the master volume, and unpausing puts back the time scale saved on the way in.
 */
#include "level/PauseManager.h"

#include "level/MainGameController.h"
#include "level/PausePanelController.h"

kv::PerWorld<bool> PauseManager::soundEnabled{true};
kv::PerWorld<bool> PauseManager::isPaused{false};

void PauseManager::bindFields(kv::FieldBinder<PauseManager>& b) {
    b.field("savedTimeScale", &PauseManager::savedTimeScale)
        .field("pausePlane", &PauseManager::pausePlane)
        .field("levelPause", &PauseManager::levelPause)
        .field("currentPage", &PauseManager::currentPage);
    b.staticField("soundEnabled", &PauseManager::soundEnabled).staticField("isPaused", &PauseManager::isPaused);
    b.method("togglePause", &PauseManager::togglePause)
        .method("pauseGame", &PauseManager::pauseGame)
        .method("unPauseGame", &PauseManager::unPauseGame);
}

void PauseManager::awake() {
    soundEnabled = true;
    isPaused = false;
    // R reloads the scene without unpausing first, so a scale of 0 left by a pause is undone here.
    kv::Time::setTimeScale(1);
    if (pausePlane) pausePlane->setActive(false);
}

void PauseManager::update() {
    checkButtonPress();
    if (kv::Input::keyDown("P") || kv::Input::keyUp("Escape")) togglePause();
    if (kv::Input::keyDown("R")) kv::Scenes::reload();
}

void PauseManager::togglePause() {
    // When the driver takes the request, currentPage, isPaused and savedTimeScale stay as they
    // are.
    if (toggleLevelPause()) return;
    switch (currentPage) {
    case PAUSE: unPauseGame(); break;
    case PLAY: pauseGame(); break;
    // The page is loaded as a plain number, so it may be neither 0 nor 1; such a value becomes
    // PLAY, and this press does not pause.
    default: currentPage = PLAY; break;
    }
}

void PauseManager::pauseGame() {
    isPaused = true;
    // Must be read before the scale drops to 0, because unPauseGame restores this value.
    savedTimeScale = kv::Time::timeScale();
    kv::Time::setTimeScale(0);
    kv::AudioSource::setMasterVolume(0);
    if (pausePlane) pausePlane->setActive(true);
    currentPage = PAUSE;
}

void PauseManager::unPauseGame() {
    isPaused = false;
    kv::Time::setTimeScale(savedTimeScale);
    kv::AudioSource::setMasterVolume(1);
    if (pausePlane) pausePlane->setActive(false);
    currentPage = PLAY;
}

// A 3D button counts when the pointer is released over it.
void PauseManager::checkButtonPress() {
    if (!kv::Input::mouseButtonUp()) return;
    kv::Camera* camera = kv::Camera::main();
    if (!camera) return;
    kv::RaycastHit hit;
    if (!kv::Physics::raycast(camera->screenPointToRay(kv::Input::mousePosition()), hit)) return;
    const std::string& name = hit.object->name;
    if (name == "PauseBtn") {
        if (!MainGameController::gameIsFinished) togglePause();
    } else if (name == "Btn-Resume") {
        togglePause();
    } else if (name == "Btn-Menu") {
        // Unpausing before the load keeps the next scene from starting with time stopped and the
        // volume at 0.
        unPauseGame();
        kv::Scenes::load("MainScene");
    } else if (name == "Btn-Restart") {
        unPauseGame();
        kv::Scenes::reload();
    } else if (name == "End-Menu") {
        kv::Scenes::load("MainScene");
    } else if (name == "End-Next") {
        kv::Scenes::reload();
    }
}

bool PauseManager::toggleLevelPause() {
    kv::GameObject* driverObject = levelPause.get();
    MainGameController* driver = driverObject ? driverObject->getComponent<MainGameController>() : nullptr;
    if (!driver) return false;
    kv::GameObject* panel = driver->pausePanel.get();
    PausePanelController* controls = panel ? panel->getComponent<PausePanelController>() : nullptr;
    // A panel that is missing or hidden means the level is not paused, so the request goes to the
    // driver's pause button instead.
    if (controls && panel->activeInHierarchy())
        controls->OnResumeClicked();
    else
        driver->OnPauseButtonClicked();  // which says no in the intro and does nothing after the end
    return true;
}

KV_REGISTER_COMPONENT(PauseManager)
