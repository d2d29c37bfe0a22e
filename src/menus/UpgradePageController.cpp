/*
 * Sells patience steps one at a time and shows how far the player has come. The stored step count
 * is the shared state: a purchase writes it, SetCoin reads it back each frame for the price and
 * the boxes, and UpdatePosition reads it to place the grill. A tap on Buy first checks that the
 * step exists, then pays through Wallet, and after that stores the step and its patience.
 */
#include "menus/UpgradePageController.h"

#include "core/Globals.h"
#include "core/Labels.h"
#include "core/Refusal.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "level/MenuLinks.h"
#include "menus/Wallet.h"
#include "platform/tween.h"

void UpgradePageController::bindFields(kv::FieldBinder<UpgradePageController>& b) {
    using C = UpgradePageController;
    b.field("_patience", &C::_patience)
        .field("coinList", &C::coinList)
        .field("patienceList", &C::patienceList)
        .field("maxSlot", &C::maxSlot)
        .field("boxList", &C::boxList)
        .field("GrillHolder", &C::GrillHolder)
        .field("coinText", &C::coinText)
        .field("coinText1", &C::coinText1)
        .field("messageText", &C::messageText);
    b.method("GameCoinUpdate", &C::GameCoinUpdate)
        .method("UpdatePosition", &C::UpdatePosition)
        .method("SetCoin", &C::SetCoin)
        .method("OnBuyButtonClicked", &C::OnBuyButtonClicked)
        .method("OnStoreClicked", &C::OnStoreClicked)
        .method("OnKitchenClicked", &C::OnKitchenClicked)
        .method("OnCrossClicked", &C::OnCrossClicked);
}

void UpgradePageController::start() {
    GameCoinUpdate();
    UpdatePosition();
    say({});
}

void UpgradePageController::GameCoinUpdate() {
    if (auto* l = coinText.get()) l->text = kv::formatNumber(kv::Store::getFloat(StoreKeys::gameCoin));
}

// The grill waits for the third step, then slides 0.3 to the left per step up to the ninth.
void UpgradePageController::UpdatePosition() {
    const int n = kv::Store::getInt(StoreKeys::customerPatienceIndex, 0);
    kv::GameObject* grill = GrillHolder.get();
    if (!grill || n < 3) return;
    const kv::Vec3 at = grill->transform.localPosition();
    // Three steps give -0.9 and five give -1.5. The fixed -2.7 equals nine steps, so the grill
    // stops there without a jump.
    const float x = n >= 9 ? -2.7f : -0.3f * static_cast<float>(n);
    kv::Tween::moveTo(*grill, {x, at.y, at.z}, {.time = 1, .local = true});
}

void UpgradePageController::SetCoin() {
    // The stored count replaces the field each frame; with nothing stored, the field keeps its
    // value.
    if (kv::Store::hasKey(StoreKeys::customerPatienceIndex)) _patience = kv::Store::getInt(StoreKeys::customerPatienceIndex);
    if (auto* l = coinText1.get()) {
        // The test for a negative count comes first, since the cast would turn it into a huge
        // index. A dash stands for no further step on sale.
        if (_patience >= 0 && static_cast<size_t>(_patience) < coinList.size() && _patience < maxSlot)
            l->text = kv::formatNumber(coinList[static_cast<size_t>(_patience)]);
        else
            l->text = "-";
    }
    // With three steps bought, boxes 0, 1 and 2 are filled and the rest show the frame.
    for (size_t i = 0; i < boxList.size(); ++i)
        if (kv::GameObject* box = boxList[i].get())
            if (auto* s = box->getComponent<kv::UISprite>()) s->sprite = static_cast<int>(i) < _patience ? "ColorTexture" : "Frame";
}

// The price is paid from the stored balance (Wallet), so no order of taps takes it below zero.
void UpgradePageController::OnBuyButtonClicked() {
    MenuLinks::playButtonSound();
    Globals::_totalGameCoin = Wallet::coins();
    if (_patience >= maxSlot) return say({"upgrade.allBought"});
    const auto step = static_cast<size_t>(_patience);
    // Checked before paying, so no coins go for a step that has no value. The third step (index 2)
    // needs coinList[2] and patienceList[3].
    if (step >= coinList.size() || step + 1 >= patienceList.size())
        return say({"upgrade.noSuchStep"}, {std::to_string(_patience + 1)});
    kv::TextKey why;
    if (!Wallet::spend(coinList[step], 0, why)) {
        if (kv::GameObject* button = kv::UIButton::current()) Refusal::showInMenu(*button);
        return say(why);
    }
    ++_patience;
    // Must be stored along with the change of the field, or the next SetCoin would bring the old
    // count back.
    kv::Store::setInt(StoreKeys::customerPatienceIndex, _patience);
    // The list holds totals, so the new entry replaces the old patience and is not added to it.
    Globals::customerPatience = patienceList[step + 1];
    GameCoinUpdate();
    kv::Store::setFloat(StoreKeys::customerPatience, Globals::customerPatience);
    UpdatePosition();
    say({"upgrade.bought"}, {kv::formatNumber(Globals::customerPatience)});
}

void UpgradePageController::say(const kv::TextKey& what, std::vector<std::string> args) {
    setLabelKey(messageText.get(), what, std::move(args));
}

void UpgradePageController::OnStoreClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("PurchaseScene");
}

void UpgradePageController::OnKitchenClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("KitchenEquipmentUpgrade");
}

// Opened from anywhere else (no scene recorded), the page still closes, to the main menu.
void UpgradePageController::OnCrossClicked() {
    MenuLinks::playButtonSound();
    const std::string& from = Globals::prevSceneName;
    // From a level of any theme the way back is the first theme's map.
    const bool fromLevel = ThemeDescription::playedIn(from) != nullptr;
    kv::Scenes::load(fromLevel ? ThemeDescription::first().mapScene : "MainScene");
}

KV_REGISTER_COMPONENT(UpgradePageController)
