/*
 * Fills the slots of a customer's wish frame with pictures and passes the end of the frame's
 * animation on to the customer. The customer is looked up on the frame's direct parent at each
 * call, so the frame has to hang right below it. Loading a picture does not yet let the customer
 * receive anything; that waits for OnWishAnimComplete.
 */
#include "customers/WishPopUpScript.h"

#include "core/HandOver.h"
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"

void WishPopUpScript::bindFields(kv::FieldBinder<WishPopUpScript>& b) {
    b.field("ItemPosObject", &WishPopUpScript::ItemPosObject)
        .field("patienceBarFG", &WishPopUpScript::patienceBarFG)
        .field("patienceBarBG", &WishPopUpScript::patienceBarBG)
        .field("productImage", &WishPopUpScript::productImage);
    b.method("OnWishAnimComplete", &WishPopUpScript::OnWishAnimComplete)
        .method("OnDeactivePanel", &WishPopUpScript::OnDeactivePanel);
}

KV_REGISTER_COMPONENT(WishPopUpScript)

namespace {

CustomerController* owningCustomer(const kv::GameObject& frame) {
    kv::GameObject* parent = frame.transform.parent().get();
    return parent ? parent->getComponent<CustomerController>() : nullptr;
}

// How a wish picture is turned: flat models are laid face up and turned to the camera.
bool turnedFaceUp(const ThemeDescription& theme, bool isSideRequest) {
    return isSideRequest ? theme.itemPicturesFaceUp : theme.dishPicturesFaceUp;
}

}  // namespace

// A bad position, an empty slot or a frame without a customer changes nothing. The slot is
// switched on before the id is checked, so an unknown product leaves it active but without a new
// picture.
void WishPopUpScript::LoadWishImage(int _id, int _pos, bool _isSideRequest) {
    if (_pos < 0 || _pos >= static_cast<int>(ItemPosObject.size())) return;
    kv::GameObject* slot = ItemPosObject[_pos].get();
    CustomerController* customer = owningCustomer(gameObject());
    if (!slot || !customer) return;
    slot->setActive(true);

    const std::vector<kv::ObjectRef>& pictures = customer->productPictures();
    if (_id < 0 || _id >= static_cast<int>(pictures.size()) || !pictures[_id]) return;
    const ThemeDescription& theme = ThemeDescription::current();
    const kv::Vec3 turn = turnedFaceUp(theme, _isSideRequest) ? kv::Vec3(90, 180, 0) : kv::Vec3();
    kv::ObjectRef picture = kv::instantiate(pictures[_id], slot->transform.position(), turn);
    kv::GameObject* image = picture.get();
    if (!image) return;
    image->name = "customerNeeds" + std::to_string(_id);
    if (_isSideRequest) image->transform.setLocalScale(image->transform.localScale() * theme.itemPictureScale);
    // A wish picture is only a picture: an item mover on it must not let it be dragged.
    if (_isSideRequest)
        if (CarriedItem* item = image->getComponent<CarriedItem>()) item->switchCarryingOff();
    image->transform.setParent(slot->ref());
    // Set after parenting, because the offset is measured from the slot.
    image->transform.setLocalPosition({0, 0, 1});
    // Holds only the picture loaded last; after three wishes, the first two are reached through
    // their slots.
    productImage = picture;
}

void WishPopUpScript::OnWishAnimComplete() {
    // Until this flag is set here, the customer keeps its initial false.
    if (CustomerController* customer = owningCustomer(gameObject())) customer->isAbleToRecieve = true;
}

void WishPopUpScript::OnDeactivePanel() { gameObject().setActive(false); }
