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
    if (auto* l = gemsLabel.get()) l->text = plainNumber(gems);
    if (auto* l = priceLabel.get()) l->text = plainNumber(coinPrice);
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
    if (auto* l = coinText.get()) l->text = plainNumber(Wallet::coins());
    if (auto* l = gemsText.get()) l->text = plainNumber(Wallet::gems());
}

void PurchaseController::OnPackClicked() {
    MenuLinks::playButtonSound();
    kv::GameObject* button = kv::UIButton::current();
    GemPack* pack = button ? button->getComponent<GemPack>() : nullptr;
    if (!pack) return;
    std::string why;
    if (Wallet::spend(pack->coinPrice, 0, why)) {
        Wallet::addGems(pack->gems);
        playCue(gameObject(), purchaseSound);
        why = "+" + plainNumber(pack->gems) + (pack->gems == 1 ? " gem" : " gems");
    } else {
        Refusal::showInMenu(*button);
    }
    if (auto* l = messageText.get()) l->text = why;
    showBalances();
}

void PurchaseController::OnBackClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("UpgradeScene");
}

KV_REGISTER_COMPONENT(GemPack)
KV_REGISTER_COMPONENT(PurchaseController)
