// Dispensers and the held item: the cooldown, the held-item lock, a tap, the sauce bottles' slant
// and the names of raw and ready pieces, all through presses on the fixture kitchen.
#include "kitchen_fixture.h"

namespace {

class Dispensers : public KitchenWorld {};

TEST_F(Dispensers, MakeAtMostOnePieceASecond) {
    load();
    press(at("BunDispenser"));
    EXPECT_EQ(count("BunBottom"), 1);
    moveTo(at("serverPlate_1"));
    release(at("serverPlate_1"));
    ASSERT_EQ(plate().itemOnPlate, 1);

    seconds(0.4f);  // the second press comes 0.5 s after the first
    tap(at("BunDispenser"));
    EXPECT_EQ(count("BunBottom"), 1) << "a press during the cooldown makes nothing";

    seconds(0.6f);
    press(at("BunDispenser"));
    EXPECT_EQ(count("BunBottom"), 2) << "after 1 s the dispenser makes the next piece";
}

TEST_F(Dispensers, LockRefusesASecondPieceUntilTheFirstRelease) {
    load();
    world.input().queue({kv::InputEvent::Kind::TouchBegan, screenOf(at("LettuceDispenser")), ""});
    world.step();
    EXPECT_EQ(count("Lettuce"), 1);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
    // The finger slides onto another dispenser while still holding the lettuce.
    world.input().queue({kv::InputEvent::Kind::TouchMoved, screenOf(at("TomatoDispenser")), ""});
    world.step();
    EXPECT_EQ(count("Tomato"), 0);
    EXPECT_TRUE(IngredientsController::itemIsInHand);

    world.input().queue({kv::InputEvent::Kind::TouchEnded, screenOf(at("TomatoDispenser")), ""});
    world.step();  // the touch is still there, ending
    world.step();
    EXPECT_FALSE(IngredientsController::itemIsInHand) << "cleared in the first frame with nothing held";
}

TEST_F(Dispensers, TapDropsThePieceWhereItWasMade) {
    load();
    tap(at("TopBunDispenser"));  // more than 2 units from every plate: the piece is thrown away
    frames(1);
    EXPECT_EQ(count("BunTop"), 0);
    EXPECT_EQ(plate().itemOnPlate, 0);
    EXPECT_FALSE(IngredientsController::itemIsInHand);
}

TEST_F(Dispensers, SauceBottlesPourAtASlantAndRawPiecesSayRaw) {
    struct Case {
        const char* dispenser;
        const char* piece;
        float turn;
    };
    for (const Case& c : {Case{"Saucce", "Sauce", 120}, Case{"WhiteSauce", "WhiteSauce", 120},
                          Case{"LettuceDispenser", "Lettuce", 0}, Case{"PattyDispenser", "Patty-RAW", 0},
                          Case{"SausageDispenser", "Sausage-RAW", 0}}) {
        load();
        press(at(c.dispenser));
        std::vector<kv::GameObject*> made;
        for (kv::GameObject* g : world.findAllNamed(c.piece))
            if (g->getComponent<ProductMover>()) made.push_back(g);
        ASSERT_EQ(made.size(), 1u) << c.dispenser;
        EXPECT_NEAR(made[0]->transform.eulerAngles().z, c.turn, 0.01f) << c.dispenser;
        EXPECT_FALSE(made[0]->getComponent<kv::BoxCollider>()->enabled()) << "rays pass through a carried piece";
        release(at(c.dispenser));
    }
}

TEST_F(Dispensers, NothingIsMadeAfterTheLevelEnded) {
    load();
    MainGameController::gameIsFinished = true;
    press(at("BunDispenser"));
    EXPECT_EQ(count("BunBottom"), 0);
    EXPECT_FALSE(IngredientsController::itemIsInHand);
}

}  // namespace
