/*
 * Picks the scene after the splash from the stored age, and ties the app-open advert to the app's
 * pauses and resumes. Two shared flags steer the advert: a pause with both set loads one and
 * clears `flag`, and a resume shows one if `appInBackground` is set.
 */
#include "menus/SceneFlow.h"

#include "core/StoreKeys.h"
#include "services/AppOpenAdManager.h"
#include "services/SharedInstance.h"

kv::PerWorld<kv::CompRef<Openscript>> Openscript::_instance;

void LevelLoad::bindFields(kv::FieldBinder<LevelLoad>& b) {
    b.staticField("appInBackground", &LevelLoad::appInBackground);
    b.field("LevelName", &LevelLoad::LevelName);
}

void LevelLoad::start() {
    if (kv::Store::getInt(StoreKeys::age) != 0)
        startRoutine(LoadLevel());
    else
        startRoutine(LoadLevel1());
}

kv::Routine LevelLoad::LoadLevel() {
    co_await kv::WaitForSeconds{kSplashSeconds};
    kv::Scenes::load("MainScene");
}

kv::Routine LevelLoad::LoadLevel1() {
    co_await kv::WaitForSeconds{kSplashSeconds};
    kv::Scenes::load("Agescene");
}

void Openscript::bindFields(kv::FieldBinder<Openscript>& b) {
    b.staticField("flag", &Openscript::flag).staticField("_instance", &Openscript::_instance);
}

// The handler lives as long as the run, like the advert managers.
void Openscript::awake() { claimSharedInstance(*this, _instance.get()); }

void Openscript::onApplicationPause(bool paused) {
    AppOpenAdManager* ads = AppOpenAdManager::shared();
    if (paused) {
        if (LevelLoad::appInBackground && flag) {
            if (ads) ads->LoadAd();
            flag = false;
        }
        return;
    }
    // The flag is tested before it is set again, so a trip that cleared it skips the advert on
    // this return only, and the next return may show one.
    if (LevelLoad::appInBackground && ads) ads->ShowAdIfAvailable();
    if (!LevelLoad::appInBackground) LevelLoad::appInBackground = true;
}

KV_REGISTER_COMPONENT(LevelLoad)
KV_REGISTER_COMPONENT(Openscript)
