// A wish frame above a customer: one slot per wish with the wished product's picture, and the
// customer's patience bar. A customer holds three (for one, two and three wishes).
#pragma once
#include <vector>

#include "platform/engine.h"

class WishPopUpScript : public kv::Component {
    KV_COMPONENT(WishPopUpScript)
public:
    std::vector<kv::ObjectRef> ItemPosObject;  // slot per wish position
    kv::ObjectRef patienceBarFG, patienceBarBG;
    kv::ObjectRef productImage;  // the last picture cloned

    static void bindFields(kv::FieldBinder<WishPopUpScript>& b);

    // Puts the picture of product _id into slot _pos.
    void LoadWishImage(int _id, int _pos, bool _isSideRequest);
    // Tween callbacks: the frame has opened (the customer may be served), the frame has closed.
    void OnWishAnimComplete();
    void OnDeactivePanel();
};
