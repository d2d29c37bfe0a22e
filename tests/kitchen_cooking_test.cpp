// Grills and hot-dog pans: the cook cycle of a raw piece (3 s cooking, 5 s keeping warm, burning),
// the keep-warm time standing still while anything is held, no burning in a tutorial or on a plate,
// a busy grill refusing a second piece, discarding a burnt piece, and the pan station's pans.
#include "kitchen_fixture.h"

namespace {

// Plays the fixture kitchen through simulated drags, presses and elapsed time, then checks what
// became of the piece and of the device under it. Each test starts with load(), puts a piece on a
// device, and finds it again as a child of that device. Results are read from two sides that must
// agree: the piece's own flags, name, tag and material, and the device's flags, light and smoke.
// Waits stop just short of a time limit and then step just past it, so a changed duration fails on
// one side or the other.
class Cooking : public KitchenWorld {
protected:
    // Looks for a direct child with a ProductMover, because the device also has children such as
    // its light and smoke. Gives null when no piece lies there; the pointer does not own the
    // piece.
    kv::GameObject* pieceOn(const std::string& device) {
        kv::GameObject& d = obj(device);
        for (kv::ObjectRef c : d.transform.children())
            if (c && c->getComponent<ProductMover>()) return c.get();
        return nullptr;
    }
    std::string lightOf(const std::string& device) {
        return child(device, "Light").getComponent<kv::Renderer>()->material.name;
    }
};

TEST_F(Cooking, PattyCooksThenKeepsWarmThenBurns) {
    load();
    drag("PattyDispenser", "Grill_1");
    kv::GameObject* patty = pieceOn("Grill_1");
    ASSERT_NE(patty, nullptr);
    EXPECT_EQ(patty->name, "Patty-RAW");
    EXPECT_TRUE(device("Grill_1").isOn);
    EXPECT_FALSE(device("Grill_1").isEmpty);
    EXPECT_TRUE(child("Grill_1", "Smoke").activeSelf());
    // The device's flags are read straight after the drop, but its light is given one more frame
    // before its material is read.
    frames(1);
    EXPECT_EQ(lightOf("Grill_1"), "LightOn");

    seconds(2.8f);
    EXPECT_FALSE(patty->getComponent<ProductMover>()->isProcessed) << "still cooking before 3 s";
    seconds(0.3f);
    ProductMover& m = *patty->getComponent<ProductMover>();
    EXPECT_TRUE(m.isProcessed);
    EXPECT_EQ(patty->name, "Patty");
    EXPECT_EQ(patty->tag, "ingredient");
    EXPECT_EQ(patty->getComponent<kv::Renderer>()->material.name, "Cooked");
    EXPECT_TRUE(device("Grill_1").isWarm);
    EXPECT_FALSE(child("Grill_1", "Smoke").activeSelf());

    // About 0.1 s of warmth has passed already (2.8 + 0.3 - 3), so this reaches about 4.9 s, and
    // the next 0.3 s crosses the limit of 5 s.
    seconds(4.8f);
    EXPECT_FALSE(m.isOverburned) << "keeps warm for 5 s";
    seconds(0.3f);
    EXPECT_TRUE(m.isOverburned);
    EXPECT_EQ(patty->tag, "overburnedIngredient");
    EXPECT_EQ(patty->getComponent<kv::Renderer>()->material.name, "Burnt");
    EXPECT_TRUE(device("Grill_1").isOverburned);
    frames(1);
    EXPECT_EQ(lightOf("Grill_1"), "LightBurnt");
}

TEST_F(Cooking, HoldingAnythingStopsTheKeepWarmTime) {
    load();
    cookPatty();
    ProductMover& m = *pieceOn("Grill_1")->getComponent<ProductMover>();
    seconds(2);
    // The lettuce has nothing to do with the grill. If the hold counted, 2 + 6 = 8 s would have
    // burnt the patty.
    press(at("LettuceDispenser"));  // held for 6 s
    seconds(6);
    EXPECT_FALSE(m.isOverburned);
    release(at("LettuceDispenser"));
    seconds(2.8f);
    EXPECT_FALSE(m.isOverburned) << "2 s before plus 2.8 s after the hold";
    seconds(0.4f);
    EXPECT_TRUE(m.isOverburned);
}

TEST_F(Cooking, NeverBurnsInATutorialOrOnAPlate) {
    load(1, 1, true);
    cookPatty();
    ProductMover& inTutorial = *pieceOn("Grill_1")->getComponent<ProductMover>();
    seconds(8);
    EXPECT_TRUE(inTutorial.isProcessed);
    EXPECT_FALSE(inTutorial.isOverburned);

    load();
    drag("BunDispenser", "serverPlate_1");
    cookPatty();
    kv::GameObject* patty = pieceOn("Grill_1");
    drag(patty->transform.position(), at("serverPlate_1"));
    // Product codes in the order they landed: 1 for the bun, 2 for the patty.
    EXPECT_EQ(plate().deliveredProduct, (std::vector<int>{1, 2}));
    EXPECT_EQ(patty->tag, "deliveryQueueItem");
    EXPECT_TRUE(device("Grill_1").isEmpty);
    seconds(8);
    EXPECT_FALSE(patty->getComponent<ProductMover>()->isOverburned);
    EXPECT_EQ(patty->tag, "deliveryQueueItem");
}

TEST_F(Cooking, CookedPieceDroppedAwayGoesBackToItsGrill) {
    load();
    cookPatty();
    kv::GameObject* patty = pieceOn("Grill_1");
    const kv::Vec3 rest = patty->transform.localPosition();
    drag(patty->transform.position(), kv::Vec3{0, 1, 0});  // empty plate area: nothing accepts it
    EXPECT_EQ(pieceOn("Grill_1"), patty);
    EXPECT_NEAR(patty->transform.localPosition().x, rest.x, 1e-4f);
    EXPECT_TRUE(device("Grill_1").isWarm);
    seconds(0.3f);
    drag(patty->transform.position(), at("serverPlate_1"));  // a patty cannot start a dish
    EXPECT_EQ(pieceOn("Grill_1"), patty);
    EXPECT_EQ(plate().itemOnPlate, 0);
}

// The count of 2 is the bun plus one patty; a patty registered by both drops would make it 3.
TEST_F(Cooking, CookedPieceTakenAgainAtOnceAfterADropAwayLandsOnThePlateOnce) {
    load();
    drag("BunDispenser", "serverPlate_1");
    cookPatty();
    kv::GameObject* patty = pieceOn("Grill_1");
    ASSERT_NE(patty, nullptr);
    drag(patty->transform.position(), kv::Vec3{0, 1, 0});  // dropped away: back on the grill
    drag(patty->transform.position(), at("serverPlate_1"));  // and taken again in the very next frame
    frames(2);
    EXPECT_EQ(patty->transform.parent().get(), &obj("serverPlate_1"));
    EXPECT_EQ(plate().itemOnPlate, 2);
    EXPECT_TRUE(device("Grill_1").isEmpty);
}

TEST_F(Cooking, SecondRawPieceOnABusyGrillIsDestroyed) {
    load();
    drag("PattyDispenser", "Grill_1");
    // Outlasts the dispenser's 1 s cooldown, so a second piece really is made, yet stays under 3
    // s, so the first is still called Patty-RAW when counted.
    seconds(1.1f);
    drag("PattyDispenser", "Grill_1");
    frames(1);
    EXPECT_EQ(count("Patty-RAW"), 1);
}

TEST_F(Cooking, SausageCooksOnTheHotDogPanOnly) {
    load();
    drag("SausageDispenser", "Grill_1");  // the wrong device: thrown away
    frames(1);
    EXPECT_EQ(count("Sausage-RAW"), 0);
    seconds(1.1f);
    drag("SausageDispenser", "HotDogPan_1");
    ASSERT_NE(pieceOn("HotDogPan_1"), nullptr);
    EXPECT_NEAR(pieceOn("HotDogPan_1")->transform.localPosition().z, -0.1f, 1e-4f);
    seconds(3.1f);
    EXPECT_TRUE(device("HotDogPan_1").isWarm);
}

TEST_F(Cooking, BurntPieceGoesIntoTheBinOrBackOntoItsGrill) {
    load();
    cookPatty();
    seconds(5.1f);
    kv::GameObject* patty = pieceOn("Grill_1");
    ASSERT_TRUE(patty->getComponent<ProductMover>()->isOverburned);

    drag(patty->transform.position(), kv::Vec3{3, 1, 0});
    EXPECT_EQ(pieceOn("Grill_1"), patty) << "released away from the bin: back on the grill, still burnt";
    EXPECT_TRUE(device("Grill_1").isOverburned);

    // Done in separate moves instead of one drag, so the bin's open texture can be seen while the
    // piece is still held over it.
    press(patty->transform.position());
    moveTo(kv::Vec3{-5, 1, 0});
    moveTo(at("TrashBin"));
    EXPECT_EQ(obj("TrashBin").getComponent<kv::Renderer>()->material.mainTexture, "BinOpen");
    release(at("TrashBin"));
    frames(1);
    EXPECT_EQ(count("Patty"), 0);
    EXPECT_TRUE(device("Grill_1").isEmpty);
    EXPECT_FALSE(device("Grill_1").isOverburned);
    EXPECT_TRUE(obj("Grill_1").getComponent<kv::BoxCollider>()->enabled());
}

TEST_F(Cooking, PanStationShowsPansByLevel) {
    // Levels on both sides of each change: 9 and 10 for the second pan, 20 and 21 for the third.
    const std::pair<int, int> cases[] = {{1, 1}, {9, 1}, {10, 2}, {20, 2}, {21, 3}, {30, 3}};
    for (auto [level, pans] : cases) {
        load(1, level);
        int shown = 0;
        // Hidden pans remain children of the station, so only active ones are counted.
        for (kv::ObjectRef c : obj("PanStation").transform.children()) shown += c->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, pans) << "level " << level;
        EXPECT_EQ(world.store().getInt("frypanunlock"), 1);
        EXPECT_EQ(world.store().getInt("hotdogpanunlock"), 1);
    }
}

}  // namespace
