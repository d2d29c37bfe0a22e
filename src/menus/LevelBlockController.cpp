#include "menus/LevelBlockController.h"

#include "core/Globals.h"
#include "core/StoreKeys.h"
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

void LevelBlockController::start() {
    Unlocklevel();
    SetStarValue();
    AnimateBlock();
}

void LevelBlockController::Unlocklevel() {
    const int stored = kv::Store::getInt(StoreKeys::UnlockLevel);
    maxUnlockLevel = stored == 0 ? 1 : stored;
    Globals::_maxUnlockedLevel = maxUnlockLevel;
}

int LevelBlockController::GetMaxUnlockLevel() const {
    return kv::Store::getInt(StoreKeys::maxUnlockLevel(Globals::currentTheme), 1);
}

void LevelBlockController::SetStarValue() {
    if (maxUnlockLevel < levelNo) return;
    thisLevelStar = kv::Store::getInt(StoreKeys::star(Globals::currentTheme, levelNo));
    kv::Transform& t = transform();
    for (int k = 0; k < thisLevelStar; ++k)
        if (kv::GameObject* star = t.child(offSet + k)) star->setActive(true);
}

// The newest open level pulses, without end.
void LevelBlockController::AnimateBlock() {
    auto* pulse = gameObject().getComponent<kv::UITweenScale>();
    if (levelNo == maxUnlockLevel) {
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

kv::UILabel* LevelBlockController::numberLabel() const {
    for (kv::ObjectRef c : transform().children())
        if (kv::GameObject* g = c.get())
            if (auto* label = g->getComponent<kv::UILabel>()) return label;
    return nullptr;
}

void LevelBlockController::update() {
    const bool isLocked = locked();
    if (kv::UILabel* label = numberLabel()) label->text = isLocked ? std::string() : std::to_string(levelNosea);
    if (kv::GameObject* g = lockimg.get()) g->setActive(isLocked);
    if (kv::GameObject* g = unlockimage.get()) g->setActive(!isLocked);
}

void LevelBlockController::OnLevelClicked() {
    kv::Store::setInt(StoreKeys::levelNoSea, levelNosea);
    if (locked()) {
        if (auto* sound = ButtonSoundController::_instance.get()) sound->PlayLevelUnlockSOund();
        kv::Tween::shakePosition(gameObject(), {0.05f, 0, 0}, {.time = 1});
        return;
    }
    int theme = 1;
    const char* scene = "ThemeRestaurent";
    if (levelNosea >= 31 && levelNosea <= 60) {
        theme = 2;
        scene = "ThemeSeaBeach";
    } else if (levelNosea >= 61 && levelNosea <= 90) {
        theme = 3;
        scene = "ThemeHome";
    } else if (levelNosea >= 91 && levelNosea <= 120) {
        theme = 4;
        scene = "ThemeBakery";
    }
    Globals::currentTheme = theme;
    Globals::buildProductList(theme);
    kv::Store::setString(StoreKeys::gameMode, "CAREER");
    Globals::currentLavel = levelNo;
    if (theme == 1 && !kv::Store::hasKey(StoreKeys::showIndicator)) {
        kv::Store::setInt(StoreKeys::showIndicator, 1);
        scene = "HelperScene";
    }
    kv::Scenes::load(scene);
}

KV_REGISTER_COMPONENT(LevelBlockController)
