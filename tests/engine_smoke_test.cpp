/*
 * Checks the least the engine must do: a component attached to an object in a bare World gets
 * exactly one update() for each call to step().
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {
class Counter : public kv::Component {
    KV_COMPONENT(Counter)
public:
    int updates = 0;
    static void bindFields(kv::FieldBinder<Counter>& b) { b.field("updates", &Counter::updates); }
    void update() override { ++updates; }
};
KV_REGISTER_COMPONENT(Counter)
}  // namespace

TEST(EngineSmoke, UpdatesRunEveryFrame) {
    kv::World w;
    kv::ObjectRef o = w.create("a");
    auto& c = o->addComponent<Counter>();
    w.step();
    w.step();
    EXPECT_EQ(c.updates, 2);
}
