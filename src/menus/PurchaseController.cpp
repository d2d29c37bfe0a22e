/*
 * Sells gem packs for coins. Each pack button carries its own price and yield in a GemPack, and
 * one shared click handler reads them from the button, charges the wallet, credits the gems and
 * reports the outcome in the message label. The balances live in Wallet and the labels only mirror
 * it, so they are redrawn after each attempt.
 */
#include "menus/PurchaseController.h"

#include "core/Labels.h"
#include "core/Refusal.h"
#include "core/Sound.h"
#include "level/MenuLinks.h"
#include "menus/Wallet.h"
#include "platform/tween.h"

void GemPack::bindFields(kv::FieldBinder<GemPack>& b) {
    b.field("coinPrice", &GemPack::coinPrice)
        .field("gems", &GemPack::gems)
        .field("gemsLabel", &GemPack::gemsLabel)
        .field("priceLabel", &GemPack::priceLabel);
}

void GemPack::start() {
    if (auto* l = gemsLabel.get()) l->text = kv::formatNumber(gems);
    if (auto* l = priceLabel.get()) l->text = kv::formatNumber(coinPrice);
}

void PurchaseController::bindFields(kv::FieldBinder<PurchaseController>& b) {
    using C = PurchaseController;
    b.field("coinText", &C::coinText)
        .field("gemsText", &C::gemsText)
        .field("messageText", &C::messageText)
        .field("purchaseSound", &C::purchaseSound);
    b.method("OnPackClicked", &C::OnPackClicked).method("OnBackClicked", &C::OnBackClicked);
}

void PurchaseController::start() {
    kv::Tween::moveTo(gameObject(), {0, 0, 0}, {.time = 1, .ease = kv::Ease::InOutBounce, .local = true});
    Wallet::syncGlobals();
    showBalances();
}

void PurchaseController::showBalances() {
    if (auto* l = coinText.get()) l->text = kv::formatNumber(Wallet::coins());
    if (auto* l = gemsText.get()) l->text = kv::formatNumber(Wallet::gems());
}

void PurchaseController::OnPackClicked() {
    MenuLinks::playButtonSound();
    // The pack is found through the button whose click is being handled. Without a GemPack on it
    // the handler stops before anything is charged.
    kv::GameObject* button = kv::UIButton::current();
    GemPack* pack = button ? button->getComponent<GemPack>() : nullptr;
    if (!pack) return;
    kv::TextKey why;
    // Gems are credited only once the coins have been taken; on a refusal `why` holds the text key
    // shown below.
    if (Wallet::spend(pack->coinPrice, 0, why)) {
        Wallet::addGems(pack->gems);
        playCue(gameObject(), purchaseSound);
        // A pack of 1 gem has a sentence of its own; a pack of 5 takes "gemStore.boughtMany" with
        // 5 filled in.
        setLabelKey(messageText.get(), {pack->gems == 1 ? "gemStore.boughtOne" : "gemStore.boughtMany"},
                    {kv::formatNumber(pack->gems)});
    } else {
        Refusal::showInMenu(*button);
        setLabelKey(messageText.get(), why);
    }
    showBalances();
}

void PurchaseController::OnBackClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("UpgradeScene");
}

KV_REGISTER_COMPONENT(GemPack)
KV_REGISTER_COMPONENT(PurchaseController)
