// The share button: a tap on its collider (in the kitchen's world) or its UIButton (on a menu) opens the share sheet one frame later with the game's
// subject, invitation and store link. It also carries a sound switch like the settings panel's
// and the other-games button. Leaving for the sheet or the other-games page clears
// LevelLoad.appInBackground, so the return shows no app-open advertisement.
#pragma once
#include <string>

#include "platform/engine.h"

class Sharescript : public kv::Component {
    KV_COMPONENT(Sharescript)
public:
    bool soundOn = true;
    kv::ObjectRef buttonSoundObject;
    std::string storeLink;
    std::string moreGamesUrl;
    kv::TextKey subject{"share.subject"};
    kv::TextKey text{"share.text"};
    // What the share sheet was last given, in the language of the moment ("" before the first share).
    std::string sharedSubject, sharedText, sharedLink;
    int shares = 0;
    static void bindFields(kv::FieldBinder<Sharescript>& b);

    void awake() override;
    void update() override;
    void OnshareClick();
    kv::Routine TakeScreenshotAndShare();
    void OnSoundButtonClicked();
    void OnMOreGamesBUttonClicked();
    void ChangeSprite();
};
