// The mode flow's shop screens. "Shop-c#" (ShopController) sells the restaurant's kitchen extras
// for the flow's crowns ("PlayerMoney", menus/ModeFlowMoney.h): a bought item is stored as
// "shopItem-" + its index, turns green and takes no more taps, and stands in the kitchen of
// "Game-c#". "BuyCoinPack-c#" (MoneyController) adds a pack's fixed amount of crowns for a tap; no
// payment is taken. Both are tap screens of the flow and reload themselves after a purchase.
#pragma once
#include <string>
#include <vector>

#include "menus/ModeFlowTaps.h"

class ShopItemProperties : public kv::Component {
    KV_COMPONENT(ShopItemProperties)
public:
    int itemIndex = 0;   // 1 to 3: the kitchen extra it buys
    int itemPrice = 0;
    kv::ObjectRef priceTag;  // text mesh: the price, "350 crowns"

    static void bindFields(kv::FieldBinder<ShopItemProperties>& b);
    void awake() override;
};

// What the two shop screens share: the flow's crowns read on creation and shown, the purchase
// and tap sounds, and the way back to the mode menu.
class ModeFlowCoinScreen : public ModeFlowTapScreen {
    KV_COMPONENT(ModeFlowCoinScreen)
public:
    kv::SoundClip coinsCheckout, tapSfx;
    kv::ObjectRef playerMoney;  // text mesh: "Crowns: " and the balance
    int availableMoney = 0;

    static constexpr float kCheckoutDelay = 1;
    static constexpr float kBackDelay = 1;

    static void bindFields(kv::FieldBinder<ModeFlowCoinScreen>& b);
    void awake() override;

protected:
    void showBalance();
    // The answer to a tap on the object "BackButton"; nothing for any other.
    std::optional<TapAnswer> backAnswer(const kv::GameObject& hit) const;
};

class ShopController : public ModeFlowCoinScreen {
    KV_COMPONENT(ShopController)
public:
    std::vector<kv::ObjectRef> totalItemsForSale;  // each with a ShopItemProperties
    std::string saveName;                           // key of the last item bought

    static constexpr kv::Color kBoughtColour{0, 1, 0, 1};

    static void bindFields(kv::FieldBinder<ShopController>& b);
    void awake() override;

protected:
    std::optional<TapAnswer> answerTap(kv::GameObject& hit) override;

private:
    static void showBought(kv::GameObject& item);
};

class CoinpackProperties : public kv::Component {
    KV_COMPONENT(CoinpackProperties)
public:
    int itemIndex = 0;
    // What the pack would cost in a shop that took payment. The game takes none, so no price is
    // shown: the pack's button says it is free.
    float itemPrice = 0;
    int itemValue = 0;  // the crowns shown
    static constexpr const char* kFreeKey = "coinPacks.free";
    kv::ObjectRef nameGo, priceGo;  // text meshes

    static void bindFields(kv::FieldBinder<CoinpackProperties>& b);
    void start() override;
};

class MoneyController : public ModeFlowCoinScreen {
    KV_COMPONENT(MoneyController)
public:
    static constexpr float kPackDelay = 1.5f;

    static void bindFields(kv::FieldBinder<MoneyController>&) {}

protected:
    std::optional<TapAnswer> answerTap(kv::GameObject& hit) override;
};

// Adds to "PlayerMoney" and returns the new balance; it stops at the largest int rather than
// wrapping round to a negative balance.
int addPlayerMoney(int amount);
