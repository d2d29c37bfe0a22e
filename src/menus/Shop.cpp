/*
 * Runs the item shop and the crown packs on the shared tap routine. The common base loads the
 * balance and answers the back button; each screen's answerTap tries that first, then its own
 * objects, and changes the store at the tap itself. The answer's empty scene makes the base reload
 * the screen after the delay, and the item shop then marks its purchases again from the store.
 */
#include "menus/Shop.h"

#include <climits>
#include <string_view>

#include "core/Labels.h"
#include "core/Refusal.h"
#include "core/StoreKeys.h"
#include "menus/ModeFlowMoney.h"

KV_REGISTER_COMPONENT(ShopItemProperties)
KV_REGISTER_DERIVED(ModeFlowCoinScreen, ModeFlowTapScreen)
KV_REGISTER_DERIVED(ShopController, ModeFlowCoinScreen)
KV_REGISTER_COMPONENT(CoinpackProperties)
KV_REGISTER_DERIVED(MoneyController, ModeFlowCoinScreen)

namespace {

// The packs' credits, fixed by the pack's name (the crowns a pack shows do not count).
struct CoinPack {
    std::string_view name;
    int crowns;
};
constexpr CoinPack kPacks[] = {{"coinPack-1", 250}, {"coinPack-2", 600}, {"coinPack-3", 1500}};

}  // namespace

int addPlayerMoney(int amount) {
    // Added in 64 bits so the sum cannot overflow: 2147483000 held plus 1500 would pass INT_MAX,
    // and 2147483647 is stored instead.
    const long long sum = static_cast<long long>(kv::Store::getInt(StoreKeys::playerMoney)) + amount;
    const int money = static_cast<int>(sum > INT_MAX ? INT_MAX : sum);
    kv::Store::setInt(StoreKeys::playerMoney, money);
    return money;
}

// ---- both screens

void ModeFlowCoinScreen::bindFields(kv::FieldBinder<ModeFlowCoinScreen>& b) {
    using C = ModeFlowCoinScreen;
    b.field("coinsCheckout", &C::coinsCheckout)
        .field("tapSfx", &C::tapSfx)
        .field("playerMoney", &C::playerMoney)
        .field("availableMoney", &C::availableMoney);
}

void ModeFlowCoinScreen::awake() {
    availableMoney = kv::Store::getInt(StoreKeys::playerMoney);
    showBalance();
}

void ModeFlowCoinScreen::showBalance() { ModeFlowMoney::showBalance(playerMoney, availableMoney); }

std::optional<ModeFlowTapScreen::TapAnswer> ModeFlowCoinScreen::backAnswer(const kv::GameObject& hit) const {
    // Matched by object name; an empty result tells the calling screen to go on to its own
    // objects.
    if (hit.name != "BackButton") return std::nullopt;
    return TapAnswer{tapSfx, kBackDelay, "Menu-c#"};
}

// ---- the item shop

void ShopItemProperties::bindFields(kv::FieldBinder<ShopItemProperties>& b) {
    b.field("itemIndex", &ShopItemProperties::itemIndex)
        .field("itemPrice", &ShopItemProperties::itemPrice)
        .field("priceTag", &ShopItemProperties::priceTag);
}

void ShopItemProperties::awake() { ModeFlowMoney::showAmount(priceTag, itemPrice); }

void ShopController::bindFields(kv::FieldBinder<ShopController>& b) {
    b.field("totalItemsForSale", &ShopController::totalItemsForSale).field("saveName", &ShopController::saveName);
}

void ShopController::awake() {
    // This override replaces the base's awake, so it must be called here for the balance to be
    // loaded and shown.
    ModeFlowCoinScreen::awake();
    for (kv::ObjectRef r : totalItemsForSale) {
        kv::GameObject* item = r.get();
        auto* props = item ? item->getComponent<ShopItemProperties>() : nullptr;
        if (props && kv::Store::getInt(StoreKeys::shopItem(props->itemIndex)) == 1) showBought(*item);
    }
}

// Bought: green, and the collider off, so it can no longer be hit.
void ShopController::showBought(kv::GameObject& item) {
    KitchenInput::setMaterialColor(&item, kBoughtColour);
    KitchenInput::setColliderEnabled(&item, false);
}

std::optional<ModeFlowTapScreen::TapAnswer> ShopController::answerTap(kv::GameObject& hit) {
    if (auto back = backAnswer(hit)) return back;
    auto* item = hit.getComponent<ShopItemProperties>();
    const std::string key = item ? StoreKeys::shopItem(item->itemIndex) : std::string();
    // The object's name must equal the store key built from its itemIndex. If the two disagree in
    // the scene, the item ignores taps.
    if (!item || hit.name != key) return std::nullopt;
    // The balance is what the store holds now, and an item is bought once: a second tap in the
    // moments before the reload, on this item or another, never spends past zero or pays twice.
    availableMoney = kv::Store::getInt(StoreKeys::playerMoney);
    // A negative price is turned away because subtracting it would add crowns; a price of 0 passes
    // and the item is free.
    if (kv::Store::getInt(key) == 1 || item->itemPrice < 0) return std::nullopt;
    // A balance equal to the price is enough: 350 crowns buy an item at 350 and leave 0, while 349
    // are refused. A refusal returns no answer, so the scene is not reloaded.
    if (availableMoney < item->itemPrice) {
        Refusal::showInMenu(hit);
        return std::nullopt;
    }
    availableMoney -= item->itemPrice;
    kv::Store::setInt(StoreKeys::playerMoney, availableMoney);
    saveName = key;
    kv::Store::setInt(key, 1);
    // The new balance and the bought look are shown now, since the reload only comes after the
    // checkout delay.
    showBalance();
    showBought(hit);
    return TapAnswer{coinsCheckout, kCheckoutDelay, ""};
}

// ---- the coin packs

void CoinpackProperties::bindFields(kv::FieldBinder<CoinpackProperties>& b) {
    using C = CoinpackProperties;
    b.field("itemIndex", &C::itemIndex)
        .field("itemPrice", &C::itemPrice)
        .field("itemValue", &C::itemValue)
        .field("nameGo", &C::nameGo)
        .field("priceGo", &C::priceGo);
}

void CoinpackProperties::start() {
    ModeFlowMoney::showAmount(nameGo, itemValue);
    setLabelKey(priceGo, kv::TextKey{kFreeKey});
}

std::optional<ModeFlowTapScreen::TapAnswer> MoneyController::answerTap(kv::GameObject& hit) {
    if (auto back = backAnswer(hit)) return back;
    for (const CoinPack& pack : kPacks) {
        if (hit.name != pack.name) continue;
        // Takes the total that was actually stored, upper limit included, so the label agrees with
        // the store: 350 crowns and "coinPack-2" give 950. Nothing records that a pack was taken,
        // so it can be taken again.
        availableMoney = addPlayerMoney(pack.crowns);
        showBalance();
        return TapAnswer{coinsCheckout, kPackDelay, ""};
    }
    return std::nullopt;
}
