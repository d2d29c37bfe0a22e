/*
 * Drives one button of a level map. On start it reads how many levels its kitchen has open, and
 * the lock, stars and pulse all follow from comparing its own level with that number. A tap either
 * explains the lock or sets the theme, products, mode and level in the shared state before loading
 * the scene.
 */
#include "menus/LevelBlockController.h"

#include "core/GameMode.h"
#include "core/Globals.h"
#include "core/LevelUnlocks.h"
#include "core/Refusal.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "menus/LockNote.h"
#include "menus/SoundControllers.h"
#include "platform/tween.h"

void LevelBlockController::bindFields(kv::FieldBinder<LevelBlockController>& b) {
    using C = LevelBlockController;
    b.field("levelNo", &C::levelNo)
        .field("levelNosea", &C::levelNosea)
        .field("maxUnlockLevel", &C::maxUnlockLevel)
        .field("unlockimage", &C::unlockimage)
        .field("lockimg", &C::lockimg)
        .field("thisLevelStar", &C::thisLevelStar)
        .field("offSet", &C::offSet);
    b.method("OnLevelClicked", &C::OnLevelClicked);
}

// Unlocklevel must come first: the stars and the pulse both depend on the openInKitchen_ it reads.
void LevelBlockController::start() {
    Unlocklevel();
    SetStarValue();
    AnimateBlock();
}

void LevelBlockController::Unlocklevel() {
    const int stored = kv::Store::getInt(StoreKeys::UnlockLevel);
    // A stored 0 counts as level 1. This value goes to Globals, while locked() goes by
    // openInKitchen_ alone.
    maxUnlockLevel = stored == 0 ? 1 : stored;
    Globals::_maxUnlockedLevel = maxUnlockLevel;
    openInKitchen_ = LevelUnlocks::openIn(buttonTheme());
}

int LevelBlockController::GetMaxUnlockLevel() const {
    return kv::Store::getInt(StoreKeys::maxUnlockLevel(Globals::currentTheme), 1);
}

// The theme comes from the global number: 35 is level 5 of theme 2.
int LevelBlockController::buttonTheme() const { return ThemeDescription::ofGlobalLevel(levelNosea).number; }

// The stars are those of the button's own theme, whichever theme was played last.
void LevelBlockController::SetStarValue() {
    if (locked()) return;
    thisLevelStar = kv::Store::getInt(StoreKeys::star(buttonTheme(), levelNo));
    kv::Transform& t = transform();
    // With offSet 5 and two stars, children 5 and 6 are switched on. Nothing is switched off, so
    // the remaining star keeps its state from the scene.
    for (int k = 0; k < thisLevelStar; ++k)
        if (kv::GameObject* star = t.child(offSet + k)) star->setActive(true);
}

// The newest open level of the button's kitchen pulses, without end.
void LevelBlockController::AnimateBlock() {
    auto* pulse = gameObject().getComponent<kv::UITweenScale>();
    if (levelNo == openInKitchen_) {
        // An existing tween is reused, so that repeated calls do not stack a second one on the
        // button.
        if (!pulse) pulse = &gameObject().addComponent<kv::UITweenScale>();
        pulse->from = {0.95f, 0.95f, 0.95f};
        pulse->to = {1.05f, 1.05f, 1.05f};
        pulse->duration = 1;
        pulse->style = kv::TweenLoop::PingPong;
        pulse->setEnabled(true);
    } else if (pulse) {
        pulse->setEnabled(false);
    }
}

// Takes the first direct child with a label, so the order of the children decides which one shows
// the number.
kv::UILabel* LevelBlockController::numberLabel() const {
    for (kv::ObjectRef c : transform().children())
        if (kv::GameObject* g = c.get())
            if (auto* label = g->getComponent<kv::UILabel>()) return label;
    return nullptr;
}

// The number shown is the global one, not the level within the theme. The lock state rests on the
// count read at start, so a level opened later shows after the next start.
void LevelBlockController::update() {
    const bool isLocked = locked();
    if (kv::UILabel* label = numberLabel()) label->text = isLocked ? std::string() : std::to_string(levelNosea);
    if (kv::GameObject* g = lockimg.get()) g->setActive(isLocked);
    if (kv::GameObject* g = unlockimage.get()) g->setActive(!isLocked);
}

void LevelBlockController::OnLevelClicked() {
    kv::Store::setInt(StoreKeys::levelNoSea, levelNosea);
    if (locked()) {
        if (auto* sound = ButtonSoundController::_instance->get()) sound->PlayLevelUnlockSOund();
        Refusal::mark(gameObject());
        LockNote::say(LevelUnlocks::whatOpens(buttonTheme(), levelNo));
        return;
    }
    const ThemeDescription& theme = ThemeDescription::ofGlobalLevel(levelNosea);
    std::string scene = theme.playScene;
    Globals::currentTheme = theme.number;
    Globals::buildProductList(theme.number);
    storeGameMode(GameMode::Career);
    Globals::currentLavel = levelNo;
    // The mark is stored before the help scene loads, so the help comes up once; later taps go
    // straight to the play scene. Themes without a help scene never set the mark.
    if (!theme.helpScene.empty() && !kv::Store::hasKey(StoreKeys::showIndicator)) {
        kv::Store::setInt(StoreKeys::showIndicator, 1);
        scene = theme.helpScene;
    }
    kv::Scenes::load(scene);
}

KV_REGISTER_COMPONENT(LevelBlockController)
