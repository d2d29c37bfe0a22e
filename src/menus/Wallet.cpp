/*
 * Reads, spends and adds to the stored coins and gems, and copies both into Globals after each
 * change so that screens reading the copies agree with the store.
 */
#include "menus/Wallet.h"

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "platform/engine.h"

namespace Wallet {

float coins() { return kv::Store::getFloat(StoreKeys::gameCoin); }
float gems() { return kv::Store::getFloat(StoreKeys::gameGems); }

void syncGlobals() {
    Globals::_totalGameCoin = coins();
    Globals::_totalGameGems = gems();
}

bool spend(float coinPrice, float gemPrice, kv::TextKey& why) {
    const float haveCoins = coins(), haveGems = gems();
    // Both balances are checked before either is written, so a refusal takes nothing. A price
    // equal to the balance passes and leaves 0.
    if (coinPrice > haveCoins) {
        why = kNotEnoughCoin;
        return false;
    }
    if (gemPrice > haveGems) {
        why = kNotEnoughGems;
        return false;
    }
    if (coinPrice > 0) kv::Store::setFloat(StoreKeys::gameCoin, haveCoins - coinPrice);
    if (gemPrice > 0) kv::Store::setFloat(StoreKeys::gameGems, haveGems - gemPrice);
    syncGlobals();
    why = {};
    return true;
}

void addGems(float amount) {
    kv::Store::setFloat(StoreKeys::gameGems, gems() + amount);
    syncGlobals();
}

}  // namespace Wallet
