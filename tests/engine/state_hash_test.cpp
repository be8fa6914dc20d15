/*
 * Checks the hash that tells whether two engines are in the same state. The first tests feed
 * values straight into a StateHasher; the fixture tests hash a whole engine, change one thing and
 * look at which part moved; the last runs engines side by side on threads. A hash is split into
 * parts, and FirstDifference names the part where two of them diverge, or nothing when they agree.
 */
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/replay_scene.hpp"
#include "common/test_game.hpp"
#include "engine/automation/state_hash.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/text.hpp"

namespace velmora::testing {
namespace {

using engine::StatePart;

TEST(StateHasherTest, TheHashOfKnownValuesNeverChanges) {
    // Replays recorded on one machine are checked on another: this value must hold everywhere.
    engine::StateHasher h;
    // The expected value depends on the order and the types of these calls. The same hasher is
    // then fed further, so the second value depends on this first round as well.
    h.Text("Velmora Hotel").Int(-1).Real(0.5).Bool(true);
    EXPECT_EQ(engine::StateHash::Hex(h.Finish()), "62f1094389aa2fe6");
    std::uint64_t longer = 0;
    for (int i = 0; i < 100; ++i) {
        h.Int(i);  // past one block of words
    }
    longer = h.Finish();
    EXPECT_EQ(engine::StateHash::Hex(longer), "862a8e260facb079");
    EXPECT_EQ(engine::StateHash::ParseHex(engine::StateHash::Hex(longer)), longer);
    EXPECT_FALSE(engine::StateHash::ParseHex("12345"));
}

// 1.00000001 falls on the same millionth as 1 and hashes alike, while 1.000001 is one step away.
// Zero has one hash whatever its sign; huge values keep theirs, and NaN is not taken for zero.
TEST(StateHasherTest, RealsCountToTheMillionth) {
    auto hash = [](double v) {
        engine::StateHasher h;
        return h.Real(v).Finish();
    };
    EXPECT_EQ(hash(1.0), hash(1.0 + 1e-8));
    EXPECT_NE(hash(1.0), hash(1.000001));
    EXPECT_EQ(hash(0.0), hash(-0.0));
    EXPECT_NE(hash(1e30), hash(-1e30));
    EXPECT_NE(hash(std::nan("")), hash(0));
    auto pair = [](float a, float b) {
        engine::StateHasher h;
        return h.Reals(a, b).Finish();
    };
    // The two values of a pair are not interchangeable.
    EXPECT_NE(pair(1, 2), pair(2, 1));
    EXPECT_EQ(pair(1, 2), pair(1.00000001f, 2));
    // Beyond the shared word's range each value keeps its own word.
    EXPECT_NE(pair(3000.5f, 1), pair(3000.25f, 1));
    EXPECT_NE(pair(-5000, 1), pair(5000, 1));
    EXPECT_NE(pair(std::nanf(""), 0), pair(0, 0));
}

class StateHashTest : public EngineTest {
protected:
    // Built in the constructor, so the scene stands before a test takes its first hash.
    StateHashTest() { tally_ = &BuildReplayScene(eng()); }
    engine::StateHash Hash() { return engine::ComputeStateHash(eng()); }
    InputTally* tally_ = nullptr;
};

TEST_F(StateHashTest, EachChangeMovesOnlyItsOwnPart) {
    // Held by reference from the start, because the first case renames the object and a later
    // search for "Drifter" would miss it. The label is likewise added before any hash is taken.
    engine::GameObject& drifter = *eng().scenes().Find("Drifter");
    engine::GameObject& canvas = *eng().scenes().Find("Canvas");
    canvas.CreateChild("Label").AddComponent<engine::Text>();
    struct Case {
        const char* what;
        std::function<void()> change;
        StatePart part;
    };
    // The cases run in this order on one engine and their changes add up: Drifter is already
    // renamed and inactive when it is moved.
    const std::vector<Case> cases = {
        {"rename", [&] { drifter.SetName("Wanderer"); }, StatePart::Tree},
        {"deactivate", [&] { drifter.SetActive(false); }, StatePart::Tree},
        {"move a micron",
         [&] {
             drifter.transform().SetLocalPosition({0, 1e-6f, 0});
         },
         StatePart::Tree},
        {"retext",
         [&] { canvas.FindChild("Label")->GetComponent<engine::Text>()->text = "Welcome"; },
         StatePart::Components},
        {"button off",
         [&] { canvas.FindChild("Play")->GetComponent<engine::Button>()->SetInteractable(false); },
         StatePart::Components},
        {"tally", [&] { ++tally_->counts.clicks; }, StatePart::Components},
        {"setting", [&] { eng().settings().SetInt("music", 0); }, StatePart::Settings},
        {"wall clock", [&] { clock().SetUtc(engine::DateTime::FromCivil(2027, 2, 3, 4, 5, 6)); },
         StatePart::Clock},
        {"draw", [&] { eng().random().NextU32(); }, StatePart::Random},
    };
    for (const Case& c : cases) {
        // Hashed anew for each case, so that earlier changes are in both hashes and cancel out.
        const engine::StateHash before = Hash();
        c.change();
        const engine::StateHash after = Hash();
        for (int i = 0; i < engine::kStatePartCount; ++i) {
            const auto part = static_cast<StatePart>(i);
            if (part == c.part) {
                EXPECT_NE(before.part(part), after.part(part)) << c.what;
            } else {
                EXPECT_EQ(before.part(part), after.part(part))
                    << c.what << " moved the " << engine::ToString(part);
            }
        }
        EXPECT_EQ(before.FirstDifference(after), c.part) << c.what;
    }
}

TEST_F(StateHashTest, AMoveBelowTheMicronAndAReadAreNotChanges) {
    const engine::StateHash before = Hash();
    // Equal hashes here also show that Drifter starts at the origin, to the millionth. The read
    // that follows must not create the key it asks for.
    eng().scenes().Find("Drifter")->transform().SetLocalPosition({0, 1e-8f, 0});
    (void)eng().settings().GetInt("never-set");
    EXPECT_EQ(Hash(), before);
    EXPECT_FALSE(before.FirstDifference(Hash()));
}

TEST_F(StateHashTest, TheGameAddsWhatTheEngineCannotSee) {
    int saved = 0;
    auto& sources = eng().system<engine::StateHashSources>();
    // The source reads `saved` by reference at each hash, so it must be removed before the
    // variable goes out of scope; the engine belongs to the fixture and lives longer.
    const int id = sources.Add(StatePart::Save, [&saved](engine::StateHasher& h) { h.Int(saved); });
    const engine::StateHash before = Hash();
    saved = 5;
    EXPECT_EQ(Hash().FirstDifference(before), StatePart::Save);
    sources.Remove(id);
    // Back to its first value, so that the missing source is the one thing left to tell the hashes
    // apart.
    saved = 0;
    EXPECT_NE(Hash().part(StatePart::Save), before.part(StatePart::Save))
        << "a removed source no longer counts";
}

// The same seed and the same input give the same hash in engines that run at the same time.
TEST(StateHashThreadsTest, TwoEnginesOnTwoThreadsAgree) {
    // Thirty rounds of seven frames make the 210 ticks checked below. Folder, engine and input are
    // local to the call; the result is the caller's and may be read after the join.
    auto play = [](engine::StateHash& out) {
        TempDir dir;
        engine::Engine eng(TestOptions(dir.path()));
        BuildReplayScene(eng);
        auto& input = eng.system<engine::InputRouter>();
        for (int i = 0; i < 30; ++i) {
            eng.StepFrames(7);
            input.TapAt(50.0f + static_cast<float>(i), 40);
        }
        out = engine::ComputeStateHash(eng);
    };
    engine::StateHash a, b, alone;
    std::thread first(play, std::ref(a));
    std::thread second(play, std::ref(b));
    first.join();
    second.join();
    // A run with no other engine beside it: if the two threads disturbed each other in the same
    // way, a and b could still agree, but not with this one.
    play(alone);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, alone);
    EXPECT_EQ(a.tick, 210);
}

}  // namespace
}  // namespace velmora::testing
