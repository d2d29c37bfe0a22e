/*
 * Handles the share button, a sound switch and the link to other games. A release over the button,
 * found by a ray from the camera, or a direct call to OnshareClick starts a routine that opens the
 * share sheet at the end of the frame. The sound switch writes its state to the running game, the
 * store and the music together.
 */
#include "services/Sharescript.h"

#include <cstdio>

#include "core/AppForeground.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "level/MenuLinks.h"
#include "platform/share_sheet.h"

void Sharescript::bindFields(kv::FieldBinder<Sharescript>& b) {
    using C = Sharescript;
    b.field("soundOn", &C::soundOn)
        .field("buttonSoundObject", &C::buttonSoundObject)
        .field("storeLink", &C::storeLink)
        .field("moreGamesUrl", &C::moreGamesUrl)
        .field("subject", &C::subject)
        .field("text", &C::text)
        .field("sharedSubject", &C::sharedSubject)
        .field("sharedText", &C::sharedText)
        .field("sharedLink", &C::sharedLink)
        .field("shares", &C::shares);
    b.method("OnshareClick", &C::OnshareClick)
        .method("OnSoundButtonClicked", &C::OnSoundButtonClicked)
        .method("OnMOreGamesBUttonClicked", &C::OnMOreGamesBUttonClicked)
        .method("ChangeSprite", &C::ChangeSprite);
}

void Sharescript::awake() {
    // When no object has that name, the reference keeps the value it already had.
    if (kv::GameObject* g = kv::find("ButtonSoundObject")) buttonSoundObject = g->ref();
}

// The button is a collider of the same name as this object: a release over it shares.
void Sharescript::update() {
    if (!kv::World::current().input().mouseButtonUp()) return;
    kv::Camera* cam = kv::Camera::main();
    if (!cam) return;
    kv::RaycastHit hit;
    if (!kv::Physics::raycast(cam->screenPointToRay(kv::Input::mousePosition()), hit)) return;
    const kv::GameObject* target = hit.object.get();
    // Compares names, not objects, so the collider may belong to a different object as long as its
    // name equals this one's.
    if (target && target->name == gameObject().name) OnshareClick();
}

void Sharescript::OnshareClick() {
    startRoutine(TakeScreenshotAndShare());
    // The routine first waits for the end of the frame, so the flag is already cleared when the
    // sheet opens.
    AppForeground::appInBackground = false;
}

kv::Routine Sharescript::TakeScreenshotAndShare() {
    co_await kv::EndOfFrame{};
    sharedSubject = kv::text(subject);
    sharedText = kv::text(text);
    sharedLink = storeLink;
    // Counts sheets requested, not completed shares: it rises before the player has chosen
    // anything, and the result is only logged.
    ++shares;
    kv::ShareSheet::share({sharedSubject, sharedText, storeLink, [](kv::ShareResult r, const std::string& target) {
                               std::fprintf(stderr, "kavro: Share result: %s, selected app: %s\n", kv::shareResultName(r),
                                            target.c_str());
                           }});
}

// As the settings panel's switch; the stored state is not read back here.
void Sharescript::OnSoundButtonClicked() {
    soundOn = !soundOn;
    Globals::isSoundOn = soundOn;
    // The store holds the opposite sense, 0 for on and 1 for off. Switching off from the initial
    // true sets isSoundOn to false, stores 1 and mutes the music.
    kv::Store::setInt(StoreKeys::soundState, soundOn ? 0 : 1);
    MenuLinks::setMusicMuted(!soundOn);
    MenuLinks::playButtonSound();
}

void Sharescript::OnMOreGamesBUttonClicked() {
    MenuLinks::playButtonSound();
    // With an empty address no page opens, though the click still sounds and the background flag
    // is still cleared.
    if (!moreGamesUrl.empty()) world().openUrl(moreGamesUrl);
    AppForeground::appInBackground = false;
}

void Sharescript::ChangeSprite() { std::fprintf(stderr, "kavro: sound switch %s\n", soundOn ? "on" : "off"); }

KV_REGISTER_COMPONENT(Sharescript)
