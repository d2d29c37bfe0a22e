// A wish for a single item shows a copy of a picture template. A kitchen may use the item's own
// template as its picture, mover and all: the copy is still only a picture. A finger that presses
// it and drags away carries nothing, and the picture stays in its wish frame.
#include "customers/WishPopUpScript.h"
#include "kitchen/KitchenInput.h"
#include "kitchen/SideRequestMover.h"
#include "kitchen_level_fixture.h"

namespace {

class WishPictures : public KitchenLevel {};

TEST_F(WishPictures, AnItemsOwnTemplateAsItsWishPictureCannotBeCarried) {
    play("ThemeRestaurent", 1, 16);
    seconds(5.2f);  // past the introduction
    ASSERT_TRUE(until([&] { return firstSeated() != nullptr; }, 20));
    CustomerController& guest = *firstSeated();
    constexpr int kCoffee = 2;
    kv::GameObject* coffee = guest.productPictures().at(kCoffee).get();
    ASSERT_NE(coffee, nullptr);
    coffee->addComponent<kv::BoxCollider>();  // the item template's: it can be pressed and carried
    coffee->addComponent<SideRequestMover>();

    auto* frame = guest.currentNeedsFrame->getComponent<WishPopUpScript>();
    frame->LoadWishImage(kCoffee, 0, true);
    kv::GameObject* picture = frame->productImage.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->getComponent<SideRequestMover>()->enabled());

    const kv::Vec3 where = picture->transform.position();
    const kv::ObjectRef slot = picture->transform.parent();
    press(where);
    for (int i = 1; i <= 5; ++i) {
        const float step = static_cast<float>(i);
        moveTo(where + kv::Vec3{-0.6f * step, -0.5f * step, 0});
    }
    EXPECT_EQ(picture->transform.position(), where) << "the picture does not follow the finger";
    EXPECT_FALSE(KitchenInput::itemInHand()) << "nothing is in the hand";
    release(where + kv::Vec3{-3, -2.5f, 0});
    frames(2);
    EXPECT_TRUE(picture->transform.parent() == slot) << "the picture stays in its wish frame";
}

}  // namespace
