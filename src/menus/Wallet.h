// The coin and gem balances that the upgrade screens spend. The stored balance is the one that
// counts: a purchase is checked against it at the moment of the tap and paid into the store at
// once (and into the copies in Globals), so no order of taps, no screen opened with stale copies
// and no quit before the next level can take a balance below zero or give a purchase for free.
#pragma once
#include <string>

#include "platform/text_table.h"

namespace Wallet {

// What a screen says when a balance is short (string table keys).
inline const kv::TextKey kNotEnoughCoin{"wallet.notEnoughCoin"};
inline const kv::TextKey kNotEnoughGems{"wallet.notEnoughGems"};

float coins();
float gems();
// Copies the stored balances into Globals (a screen opened without the main menu shows them too).
void syncGlobals();

// Takes the price from both stored balances when both suffice and returns true. Otherwise nothing
// changes, false is returned and `why` names the text saying what is short (coins are told first).
bool spend(float coinPrice, float gemPrice, kv::TextKey& why);
void addGems(float amount);

}  // namespace Wallet
