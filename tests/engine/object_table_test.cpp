/*
 * Checks that object ids and the references built on them go dead when their object does, and that
 * slots are given back. The table is reached through static calls and shared by every engine in
 * the process, so one test runs two engines on separate threads and another compares the live
 * count around an engine's whole life.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "common/test_game.hpp"
#include "engine/scene/object_table.hpp"

namespace velmora::testing {
namespace {

TEST(ObjectTableTest, FreedIdStaysDeadWhenItsSlotIsTakenAgain) {
    engine::ObjectId first = engine::ObjectTable::Allocate();
    EXPECT_TRUE(engine::ObjectTable::Alive(first));
    engine::ObjectTable::Free(first);
    EXPECT_FALSE(engine::ObjectTable::Alive(first));
    engine::ObjectTable::Free(first);  // a second free of a dead id changes nothing
    // Either of these may land in the freed slot; in both cases the old id has to stay dead and
    // differ from the new one.
    engine::ObjectId second = engine::ObjectTable::Allocate();
    engine::ObjectId third = engine::ObjectTable::Allocate();
    EXPECT_FALSE(engine::ObjectTable::Alive(first));
    EXPECT_TRUE(engine::ObjectTable::Alive(second));
    EXPECT_TRUE(engine::ObjectTable::Alive(third));
    EXPECT_NE(second, first);
    EXPECT_NE(third, first);
    // A default-made id names no object.
    EXPECT_FALSE(engine::ObjectTable::Alive(engine::ObjectId{}));
    engine::ObjectTable::Free(second);
    engine::ObjectTable::Free(third);
}

// Builds objects, keeps references, destroys every other one and checks what the references read.
void ChurnObjects(const std::filesystem::path& dataDir, int count, int* wrongReads) {
    engine::Engine eng(TestOptions(dataDir));
    engine::Scene& scene = eng.scenes().CreateScene("Churn");
    // Later rounds allocate after earlier ones have freed their objects, so stale ids and reused
    // slots get a chance to meet.
    for (int round = 0; round < 3; ++round) {
        std::vector<engine::Ref<engine::GameObject>> refs;
        std::vector<engine::ObjectHandle> tokens;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = scene.CreateRoot("o");
            refs.emplace_back(o);
            tokens.push_back(o.LifeToken());
        }
        for (int i = 0; i < count; i += 2) {
            eng.Destroy(refs[i].get());
        }
        // Destroy takes effect with the step, so the references are read only after it.
        eng.StepFrames(1);
        for (int i = 0; i < count; ++i) {
            bool shouldLive = i % 2 == 1;
            // A live object needs a set reference and an unexpired token, a destroyed one the
            // opposite. Index 4 was destroyed, so either a set reference or an unexpired token
            // counts as wrong.
            if (static_cast<bool>(refs[i]) != shouldLive || tokens[i].expired() == shouldLive) {
                ++*wrongReads;
            }
        }
        for (auto& ref : refs) {
            eng.Destroy(ref.get());
        }
        eng.StepFrames(1);
        for (auto& ref : refs) {
            *wrongReads += ref ? 1 : 0;
        }
    }
}

TEST(ObjectTableTest, EnginesOnTwoThreadsKeepTheirReferencesApart) {
    TempDir dirA, dirB;
    int wrongA = 0, wrongB = 0;
    std::thread other(ChurnObjects, dirB.path(), 3000, &wrongB);
    ChurnObjects(dirA.path(), 3000, &wrongA);
    // The other thread writes wrongB until it ends, so the join must come before the checks.
    other.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
}

class Marker : public engine::Component {};

TEST(ObjectTableTest, AnEngineGivesBackEverySlotItTook) {
    TempDir dir;
    // The count covers the whole process, so the test compares against a baseline and not zero.
    std::uint32_t before = engine::ObjectTable::LiveCount();
    {
        engine::Engine eng(TestOptions(dir.path()));
        engine::Scene& scene = eng.scenes().CreateScene("Slots");
        for (int i = 0; i < 50; ++i) {
            // Each pass takes three ids: the root, its child and the component.
            scene.CreateRoot("o").CreateChild("c").AddComponent<Marker>();
        }
        eng.Destroy(&scene.root(0));
        eng.StepFrames(1);
        // Destroying one root takes its child and component along, leaving 49 * 3 = 147 of the
        // 150. The engine may hold ids of its own, hence a lower bound.
        EXPECT_GE(engine::ObjectTable::LiveCount(), before + 49 * 3);
    }
    EXPECT_EQ(engine::ObjectTable::LiveCount(), before);
}

}  // namespace
}  // namespace velmora::testing
