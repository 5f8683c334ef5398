// The single-instance helper: which component `inst` names as instances come and go.
#include <gtest/gtest.h>

#include "engine/single_instance.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::World;

class Once : public engine::SingleInstance<Once> {};

// Lets go of the instance at the end of the frame of its destruction, like the battle's managers.
class LetGoEarly : public engine::SingleInstance<LetGoEarly> {
public:
    bool awake_ran = false;

protected:
    void awake() override {
        engine::SingleInstance<LetGoEarly>::awake();
        awake_ran = true;
    }
    void on_destroy() override { clear_inst(); }
};

TEST(SingleInstance, NamesTheLatestLiveInstance) {
    {
        World world;
        GameObject* a = world.create("a");
        GameObject* b = world.create("b");
        Once* first = a->add_component<Once>();
        EXPECT_EQ(Once::inst, first);
        Once* second = b->add_component<Once>();
        EXPECT_EQ(Once::inst, second);

        // The older one going away leaves the newer one in place.
        world.destroy(a);
        world.step(0.1);
        EXPECT_EQ(Once::inst, second);

        world.destroy(b);
        world.step(0.1);
        EXPECT_EQ(Once::inst, nullptr);

        // A new one after the last is gone becomes the instance again.
        Once* third = world.create("c")->add_component<Once>();
        EXPECT_EQ(Once::inst, third);
    }
    EXPECT_EQ(Once::inst, nullptr);  // the world's shut-down destroyed it
}

TEST(SingleInstance, OverriddenHooksKeepTheInstance) {
    World world;
    GameObject* object = world.create("o");
    LetGoEarly* c = object->add_component<LetGoEarly>();
    EXPECT_TRUE(c->awake_ran);
    EXPECT_EQ(LetGoEarly::inst, c);

    world.destroy(object);
    world.step(0.1);
    EXPECT_EQ(LetGoEarly::inst, nullptr);

    // One destroyed in the frame a newer one is added lets go of nothing but itself.
    GameObject* old_holder = world.create("old");
    old_holder->add_component<LetGoEarly>();
    world.destroy(old_holder);
    LetGoEarly* newer = world.create("new")->add_component<LetGoEarly>();
    world.step(0.1);
    EXPECT_EQ(LetGoEarly::inst, newer);
}

}  // namespace
