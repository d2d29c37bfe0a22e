// The mode flow's own money ("PlayerMoney"): crowns, drawn as a crown, so that it is never taken
// for the main game's coins. Amounts are written with the word, never with a currency sign: the
// flow takes no payment, its crown packs are free.
#pragma once
#include "core/Labels.h"

namespace ModeFlowMoney {
// "Crowns: 350", beside the crown at the top of the flow's screens.
inline void showBalance(kv::ObjectRef label, int crowns) {
    setLabelKey(label, {"modes.crownBalance"}, {kv::formatNumber(crowns)});
}
// "350 crowns": a price, what a pack adds.
inline void showAmount(kv::ObjectRef label, int crowns) {
    setLabelKey(label, {"modeFlow.crowns"}, {kv::formatNumber(crowns)});
}
}  // namespace ModeFlowMoney
