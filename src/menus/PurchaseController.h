// The store opened from the upgrade page ("PurchaseScene"): a panel that slides to the centre of
// the screen when the scene starts, offering packs of gems for coins (gems are what the kitchen
// equipment needs beside coins, and levels pay only coins). Back returns to the upgrade page.
#pragma once
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

// One pack button: what it gives and what it costs, shown on its labels.
class GemPack : public kv::Component {
    KV_COMPONENT(GemPack)
public:
    float coinPrice = 0;
    float gems = 0;
    kv::CompRef<kv::UILabel> gemsLabel, priceLabel;
    static void bindFields(kv::FieldBinder<GemPack>& b);
    void start() override;
};

class PurchaseController : public kv::Component {
    KV_COMPONENT(PurchaseController)
public:
    kv::CompRef<kv::UILabel> coinText, gemsText;
    kv::CompRef<kv::UILabel> messageText;  // what a tap bought, or why it bought nothing
    kv::SoundClip purchaseSound;
    static void bindFields(kv::FieldBinder<PurchaseController>& b);

    void start() override;
    void OnPackClicked();  // bound to every pack button
    void OnBackClicked();

private:
    void showBalances();
};
