// Every tutorial customer is sent to seat 1; the later ones wait in a line beside it, one body's
// width apart, with their wishes closed, and the next in line takes the seat once it is free. A
// first launch from the main menu meets it in the burger tutorial.
#include "core/ThemeDescription.h"
#include "kitchen_player_input.h"
#include "level_fixture.h"

namespace {

class CustomerLine : public LevelWorld {
protected:
    std::vector<CustomerController*> staying() {
        std::vector<CustomerController*> out;
        for (CustomerController* c : customers())
            if (!c->isLeaving) out.push_back(c);
        return out;
    }
    // No two customers that are not leaving stand on one another, and only one of them is seated.
    void expectALine(const char* when) {
        const std::vector<CustomerController*> cs = staying();
        int seated = 0;
        for (size_t i = 0; i < cs.size(); ++i) {
            seated += cs[i]->isOnSeat ? 1 : 0;
            if (cs[i]->isWaitingInLine) {
                EXPECT_FALSE(cs[i]->currentNeedsFrame->activeSelf()) << when << ": a wish opened in the line";
            }
            for (size_t j = i + 1; j < cs.size(); ++j) {
                const float apart = std::abs(cs[i]->transform().position().x - cs[j]->transform().position().x);
                EXPECT_GE(apart, cs[i]->queueSpacing * 0.95f) << when << ": " << cs[i]->customerName << " and "
                                                               << cs[j]->customerName << " stand " << apart << " apart";
            }
        }
        EXPECT_LE(seated, 1) << when;
    }
};

TEST_F(CustomerLine, FromTheMainMenuTheBurgerTutorialsCustomersWaitInLineForSeatOne) {
    kv::Store::setInt("AGE", 2008);
    openRestaurantLevelFromMainMenu(1);
    ASSERT_EQ(world.activeScene(), "HelperScene");
    for (int page = 0; page < 3; ++page) tapOn("NextButton");
    frames(1);
    ASSERT_EQ(world.activeScene(), "ThemeRestaurent");
    ASSERT_TRUE(HelpHandController::isThisTutorial);

    // The first sits on seat 1; two more come and wait beside it, all while the presenter talks.
    const float seat1 = driver().seatPositions[1].x;
    auto waiting = [&] {
        int n = 0;
        for (CustomerController* c : staying()) n += c->isWaitingInLine ? 1 : 0;
        return n;
    };
    for (int f = 0; f < 50 * 40 && waiting() < 2; ++f) {
        frames(1);
        if (f % 25 == 0) expectALine("walking in");
    }
    ASSERT_GE(waiting(), 2) << "customers in the line";
    seconds(3);  // all of them at their places
    expectALine("in line");
    CustomerController* first = firstSeated();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->transform().position().x, seat1, 0.1f);
    for (CustomerController* c : staying())
        if (c != first) {
            EXPECT_LT(c->transform().position().x, seat1 - c->queueSpacing * 0.95f) << "the line is beside the seat";
            EXPECT_GT(c->transform().position().x, -8.9f) << "and on the screen";
        }

    // The player follows the hand and serves the first; the next in line walks on and sits down.
    tapWidget("StartButton");
    std::unique_ptr<kv::KitchenPlayer> player = ThemeDescription::current().makePlayer();
    for (int g = 0; g < 40 && !first->isLeaving; ++g) playLevelByGestures(world, *player, 1);
    ASSERT_TRUE(first->isLeaving) << "the tutorial's customer is served";
    ASSERT_TRUE(until([&] {
        CustomerController* next = firstSeated();
        return next && next != first && next->currentNeedsFrame->activeSelf();
    }, 10)) << "the next in line takes seat 1 and shows its wish";
    EXPECT_NEAR(firstSeated()->transform().position().x, seat1, 0.1f);
    expectALine("moved up");
}

}  // namespace
