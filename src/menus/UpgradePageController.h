// The upgrade page ("UpgradeScene"): the player buys steps of extra customer patience with coins.
// Every bought step fills one box of the row, slides the grill picture along and raises the
// patience every customer starts with (Globals.customerPatience). Its close button goes back to
// where the page was opened: the main menu, or the restaurant level map from a level. Store opens
// the gem store ("PurchaseScene"), Kitchen the kitchen equipment screen and, from there, the
// interior screen.
#pragma once
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class UpgradePageController : public kv::Component {
    KV_COMPONENT(UpgradePageController)
public:
    int _patience = 0;                // steps bought, mirror of "customerpatienceindex"
    std::vector<float> coinList;      // price of step k+1 at entry k
    std::vector<float> patienceList;  // extra patience after k steps at entry k (entry 0: none)
    int maxSlot = 0;                  // steps that can be bought
    std::vector<kv::ObjectRef> boxList;
    kv::ObjectRef GrillHolder;
    kv::CompRef<kv::UILabel> coinText;     // the coin balance
    kv::CompRef<kv::UILabel> coinText1;    // the price of the next step
    kv::CompRef<kv::UILabel> messageText;  // why a tap on Buy bought nothing

    static void bindFields(kv::FieldBinder<UpgradePageController>& b);
    void start() override;
    void update() override { SetCoin(); }
    void GameCoinUpdate();
    void UpdatePosition();
    void SetCoin();
    void OnBuyButtonClicked();
    void OnStoreClicked();
    void OnKitchenClicked();
    void OnCrossClicked();

private:
    void say(const kv::TextKey& what, std::vector<std::string> args = {});
};
