/*
 * Runs the interior shop and the three pieces it sells. Each piece keeps just a purchase count in
 * the store, and InteriorModels turns that count into the one model to show, both when a piece
 * starts and after a purchase. A tap on the screen finds the piece first, then pays through
 * CheckForEnoughMoney, and only then moves the piece to its next model. The pieces know nothing of
 * prices, so they also work in a scene without this shop.
 */
#include "menus/KitchenInteriorController.h"

#include "core/Globals.h"
#include "core/Labels.h"
#include "core/Refusal.h"
#include "core/Sound.h"
#include "core/StoreKeys.h"
#include "level/MenuLinks.h"
#include "menus/Wallet.h"

// ---- the pieces

void InteriorModels::show(const std::vector<kv::ObjectRef>& models, int count) {
    // Needed before the remainder below, which would otherwise divide by zero.
    if (models.empty()) return;
    const int n = static_cast<int>(models.size());
    // The double remainder keeps the index within 0 to n - 1 for negative counts too, since % in
    // C++ keeps the sign. With three models a count of 4 gives 1, and -1 gives (-1 + 3) % 3 = 2.
    const int shown = ((count % n) + n) % n;
    for (int i = 0; i < n; ++i)
        if (kv::GameObject* g = models[static_cast<size_t>(i)].get()) g->setActive(i == shown);
}

// The stored count keeps growing and is not wrapped; only show wraps it. With three models a
// stored 2 becomes 3, which shows model 0 again.
void InteriorModels::buyNext(const std::vector<kv::ObjectRef>& models, const std::string& key) {
    const int count = kv::Store::getInt(key) + 1;
    show(models, count);
    kv::Store::setInt(key, count);
}

void ChairController::bindFields(kv::FieldBinder<ChairController>& b) {
    b.field("chair_List", &ChairController::chair_List);
    b.method("SetDefaultChair", &ChairController::SetDefaultChair)
        .method("UpdateChairHere", &ChairController::UpdateChairHere);
}
// Reads the count without changing it, so it can run on every start. The television and the
// speaker follow the same pattern under their own keys.
void ChairController::SetDefaultChair() {
    InteriorModels::show(chair_List, kv::Store::getInt(StoreKeys::chairModelNo));
}
// Takes no payment itself: the screen calls it only after CheckForEnoughMoney has returned true.
void ChairController::UpdateChairHere() { InteriorModels::buyNext(chair_List, StoreKeys::chairModelNo); }

void TelevisionController::bindFields(kv::FieldBinder<TelevisionController>& b) {
    b.field("televisiov_List", &TelevisionController::televisiov_List);
    b.method("SetDefaultTV", &TelevisionController::SetDefaultTV)
        .method("UpdateTVHere", &TelevisionController::UpdateTVHere);
}
void TelevisionController::SetDefaultTV() {
    InteriorModels::show(televisiov_List, kv::Store::getInt(StoreKeys::tvModelNo));
}
void TelevisionController::UpdateTVHere() { InteriorModels::buyNext(televisiov_List, StoreKeys::tvModelNo); }

void SpeakerController::bindFields(kv::FieldBinder<SpeakerController>& b) {
    b.field("speaker_List", &SpeakerController::speaker_List);
    b.method("SetDefaultSpeaker", &SpeakerController::SetDefaultSpeaker)
        .method("UpdateSpeakerHere", &SpeakerController::UpdateSpeakerHere);
}
void SpeakerController::SetDefaultSpeaker() {
    InteriorModels::show(speaker_List, kv::Store::getInt(StoreKeys::speakerModelNo));
}
void SpeakerController::UpdateSpeakerHere() { InteriorModels::buyNext(speaker_List, StoreKeys::speakerModelNo); }

// ---- the screen

void KitchenInteriorController::bindFields(kv::FieldBinder<KitchenInteriorController>& b) {
    using C = KitchenInteriorController;
    b.field("objectChair", &C::objectChair)
        .field("objectTv", &C::objectTv)
        .field("objectSpeaker", &C::objectSpeaker)
        .field("coinText", &C::coinText)
        .field("gemsText", &C::gemsText)
        .field("messageText", &C::messageText)
        .field("chairPrice", &C::chairPrice)
        .field("tvPrice", &C::tvPrice)
        .field("speakerPrice", &C::speakerPrice)
        .field("chairPriceText", &C::chairPriceText)
        .field("tvPriceText", &C::tvPriceText)
        .field("speakerPriceText", &C::speakerPriceText)
        .field("purchaseSound", &C::purchaseSound);
    b.method("RefreshScorePanel", &C::RefreshScorePanel)
        .method("OnChairIsClicked", &C::OnChairIsClicked)
        .method("OnTvIsClicked", &C::OnTvIsClicked)
        .method("OnSpeakerIsClicked", &C::OnSpeakerIsClicked)
        .method("OnPlayClicked", &C::OnPlayClicked)
        .method("OnKitchenClicked", &C::OnKitchenClicked)
        .method("OnBackClicked", &C::OnBackClicked);
}

void KitchenInteriorController::start() {
    Wallet::syncGlobals();
    RefreshScorePanel();
    // The prices are written once, as nothing here changes them later; the balances have
    // RefreshScorePanel because each purchase attempt may change them.
    if (auto* l = chairPriceText.get()) l->text = kv::formatNumber(chairPrice);
    if (auto* l = tvPriceText.get()) l->text = kv::formatNumber(tvPrice);
    if (auto* l = speakerPriceText.get()) l->text = kv::formatNumber(speakerPrice);
    say({});
}

// Draws the balances held in Globals, so it has to be called again after each payment.
void KitchenInteriorController::RefreshScorePanel() {
    if (auto* l = coinText.get()) l->text = kv::formatNumber(Globals::_totalGameCoin);
    if (auto* l = gemsText.get()) l->text = kv::formatNumber(Globals::_totalGameGems);
}

// The price goes to the stored balance now (Wallet), not only to the copy in memory: a quit
// before the next level would otherwise give the model for free and the coins back.
bool KitchenInteriorController::CheckForEnoughMoney(float price) {
    kv::TextKey why;
    const bool paid = Wallet::spend(price, 0, why);
    // Runs after spend so that the labels show the balance left by it.
    RefreshScorePanel();
    say(why);
    // The sound marks a paid purchase. A refusal is shown on the tapped button instead, and is
    // skipped when no button is current.
    if (paid)
        playCue(gameObject(), purchaseSound);
    else if (kv::GameObject* button = kv::UIButton::current())
        Refusal::showInMenu(*button);
    return paid;
}

// Returns null both for an empty holder and for an object lacking the component. The template can
// be defined here because it is private and all its uses are in this file.
template <class Piece>
Piece* KitchenInteriorController::piece(kv::ObjectRef holder) {
    kv::GameObject* g = holder.get();
    return g ? g->getComponent<Piece>() : nullptr;
}

// A screen without the piece charges nothing for it.
void KitchenInteriorController::OnChairIsClicked() {
    // The order within the condition matters: CheckForEnoughMoney spends, so it may run only once
    // the chair is known to exist. With 600 coins and a price of 500, one tap leaves 100 and the
    // next changes nothing.
    if (auto* chair = piece<ChairController>(objectChair); chair && CheckForEnoughMoney(chairPrice))
        chair->UpdateChairHere();
}

void KitchenInteriorController::OnTvIsClicked() {
    if (auto* tv = piece<TelevisionController>(objectTv); tv && CheckForEnoughMoney(tvPrice)) tv->UpdateTVHere();
}

void KitchenInteriorController::OnSpeakerIsClicked() {
    if (auto* speaker = piece<SpeakerController>(objectSpeaker); speaker && CheckForEnoughMoney(speakerPrice))
        speaker->UpdateSpeakerHere();
}

void KitchenInteriorController::OnPlayClicked() { kv::Scenes::load("LevelScene"); }

void KitchenInteriorController::OnKitchenClicked() { kv::Scenes::load("KitchenEquipmentUpgrade"); }

void KitchenInteriorController::OnBackClicked() { kv::Scenes::load("UpgradeScene"); }

void KitchenInteriorController::say(const kv::TextKey& text) { setLabelKey(messageText.get(), text); }

KV_REGISTER_COMPONENT(ChairController)
KV_REGISTER_COMPONENT(TelevisionController)
KV_REGISTER_COMPONENT(SpeakerController)
KV_REGISTER_COMPONENT(KitchenInteriorController)
