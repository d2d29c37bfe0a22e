// The interior screen ("KitchenInteriorUpgrade"): the restaurant's chairs, television and speaker,
// each in three models. A purchase switches the piece to the next model of its cycle and counts it
// under the piece's key ("Chair_Model_No", "TV_Model_No", "Speaker_Model_No"; the model shown is
// the count mod 3). The price is paid into the stored balance at the purchase, so quitting keeps
// both the model and the lower balance; too few coins buys nothing and the screen says why.
//
// The piece components show the stored model wherever they stand: here, and in the restaurant's
// play scene (assets/fragments/restaurant_interior.json).
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

// What the three pieces share: the models of a piece in cycle order, one shown at a time.
namespace InteriorModels {
// Shows model (count mod number of models) and hides the others.
void show(const std::vector<kv::ObjectRef>& models, int count);
// One purchase: the count under `key` goes up by one and the next model is shown.
void buyNext(const std::vector<kv::ObjectRef>& models, const std::string& key);
}  // namespace InteriorModels

class ChairController : public kv::Component {
    KV_COMPONENT(ChairController)
public:
    std::vector<kv::ObjectRef> chair_List;
    static void bindFields(kv::FieldBinder<ChairController>& b);
    void start() override { SetDefaultChair(); }
    void SetDefaultChair();
    void UpdateChairHere();
};

class TelevisionController : public kv::Component {
    KV_COMPONENT(TelevisionController)
public:
    std::vector<kv::ObjectRef> televisiov_List;
    static void bindFields(kv::FieldBinder<TelevisionController>& b);
    void start() override { SetDefaultTV(); }
    void SetDefaultTV();
    void UpdateTVHere();
};

class SpeakerController : public kv::Component {
    KV_COMPONENT(SpeakerController)
public:
    std::vector<kv::ObjectRef> speaker_List;
    static void bindFields(kv::FieldBinder<SpeakerController>& b);
    void start() override { SetDefaultSpeaker(); }
    void SetDefaultSpeaker();
    void UpdateSpeakerHere();
};

class KitchenInteriorController : public kv::Component {
    KV_COMPONENT(KitchenInteriorController)
public:
    kv::ObjectRef objectChair, objectTv, objectSpeaker;
    kv::CompRef<kv::UILabel> coinText, gemsText;
    kv::CompRef<kv::UILabel> messageText;  // what a tap bought, or why it bought nothing
    float chairPrice = 500, tvPrice = 500, speakerPrice = 200;
    kv::CompRef<kv::UILabel> chairPriceText, tvPriceText, speakerPriceText;
    kv::SoundClip purchaseSound;
    static void bindFields(kv::FieldBinder<KitchenInteriorController>& b);

    void start() override;
    void RefreshScorePanel();
    bool CheckForEnoughMoney(float price);
    void OnChairIsClicked();
    void OnTvIsClicked();
    void OnSpeakerIsClicked();
    void OnPlayClicked();
    void OnKitchenClicked();
    void OnBackClicked();  // to the upgrade page

private:
    void say(const kv::TextKey& text);
    template <class Piece>
    Piece* piece(kv::ObjectRef holder);
};
