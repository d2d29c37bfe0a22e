// The panel that tells the player what happened to their saved progress: a file that could not
// be read, a full disk, a store that cannot be written. Each notice the store raises is said
// once; notices that come while the panel is up join it, and it stays over the scenes that follow
// until its OK. The store's notices wait until a scene with the panel's template is on screen
// (those of the opening come with the first scene).
#pragma once
#include <string>
#include <vector>

#include "component.h"
#include "fields.h"
#include "object.h"
#include "store.h"
#include "ui.h"

namespace kv {

class World;

class StoreNoticePanel : public Component {
    KV_COMPONENT(StoreNoticePanel)
public:
    static constexpr const char* kTemplate = "StoreNoticePanel";
    CompRef<UILabel> messageLabel;
    std::string movedAside =
        "Your saved progress could not be read, so a new game was started. The old file was kept.";
    std::string journalDamaged =
        "Some of your newest progress was damaged and could not be read. The rest was kept, and so was a copy "
        "of the damaged file.";
    std::string rebuilt = "Your saved progress was deleted or replaced while you played. Everything you had was "
                          "saved again.";
    std::string impossibleValues =
        "Some saved values could not be right; they were set to the nearest possible ones.";
    std::string diskFull = "Your device is full, so your progress cannot be saved. Free some space: the game "
                           "keeps trying.";
    std::string inUseElsewhere = "Another program is using your saved progress. The game keeps trying to save.";
    std::string cannotSave = "Your progress cannot be saved right now. The game keeps trying.";
    std::string readOnly =
        "Your saved progress cannot be changed on this device. You can play, but new progress will not be kept.";
    std::string savedAgain = "Your progress is saved again.";
    std::vector<std::string> shown;  // what the panel says, one entry per notice
    static PerWorld<CompRef<StoreNoticePanel>> onScreen;
    static void bindFields(FieldBinder<StoreNoticePanel>& b);

    // Shows the store's waiting notices, on the panel on screen or a new one from the scene's
    // template; nothing is taken from the store when the scene has neither.
    static void showWaiting(World& world);

    void add(StoreNotice n);
    void OnOkClicked();
    void onDestroy() override;

private:
    const std::string& textOf(StoreNotice n) const;
};

}  // namespace kv
