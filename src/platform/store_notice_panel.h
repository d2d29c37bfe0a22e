// The panel that tells the player what happened to their saved progress: a file that could not
// be read, a full disk, a store that cannot be written. Each notice the store raises is said
// once, in the player's language (the texts are the string tables' "store." keys); notices that
// come while the panel is up wait behind the one on screen, and OK shows the next. The panel stays
// over the scenes that follow until the last OK. The store's notices wait until a scene with the
// panel's template is on screen (those of the opening come with the first scene).
#pragma once
#include <string>
#include <vector>

#include "component.h"
#include "fields.h"
#include "object.h"
#include "one_on_screen.h"
#include "store.h"
#include "text_table.h"
#include "ui.h"

namespace kv {

class World;

class StoreNoticePanel : public Component, public OneOnScreen<StoreNoticePanel> {
    KV_COMPONENT(StoreNoticePanel)
public:
    static constexpr const char* kTemplate = "StoreNoticePanel";
    CompRef<UILabel> messageLabel;
    std::vector<TextKey> notices;     // every notice the panel holds, oldest first
    std::vector<std::string> shown;   // what it says of each, in the language it was told in
    int page = 0;                     // the notice on screen
    static void bindFields(FieldBinder<StoreNoticePanel>& b);

    // Shows the store's waiting notices, on the panel on screen or a new one from the scene's
    // template; nothing is taken from the store when the scene has neither.
    static void showWaiting(World& world);
    // The text of a notice in the string tables.
    static TextKey keyOf(StoreNotice n);

    void add(StoreNotice n);
    // The next notice, or the panel goes when it has said them all.
    void OnOkClicked();
    void onDestroy() override;

private:
    void showPage();
};

}  // namespace kv
