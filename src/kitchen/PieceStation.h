// A station that makes one piece per press, straight into the player's hand (the home kitchen's
// pasta and eggs): a press on it while nothing is held makes a piece, which follows the finger at
// once; another waits until the finger has been lifted. What a kitchen gives: a class deriving from
// PieceStation with its template field under its own name, the tag its press test looks for, and
// the piece it makes (taking the hand and playing the station's sound, as a press does).
#pragma once
#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class PieceStation : public kv::Component {
    KV_COMPONENT(PieceStation)
public:
    bool canCreate = true;  // false from a press that made a piece until the finger is lifted
    KitchenInput::PressState press;
    kv::SoundClip _sound;

    static void bindFields(kv::FieldBinder<PieceStation>& b);
    void update() override;

    void ManageClick();
    void PlaySound();

protected:
    virtual const char* pressTag() const = 0;
    virtual void createPiece() = 0;
};
