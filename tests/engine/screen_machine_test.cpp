/*
 * Checks that a screen machine keeps one child object active as its current state, whether it is
 * switched by name or by index. Build makes a root with three states, each carrying a StateProbe,
 * and activates the root last; the tests then switch states and read the probes' counts and the
 * number of active children.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/screens/screen_machine.hpp"

namespace velmora::testing {
namespace {

// Counts how often its state is shown and hidden.
class StateProbe : public engine::Component {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class ScreenMachineTest : public EngineTest {
protected:
    engine::ScreenMachine& Build(const std::string& initial = "") {
        // The root stays inactive while it is put together. Otherwise the probes would be enabled
        // as they are added, and the machine would wake before initialState is set.
        engine::GameObject& root = scene().CreateRoot("Machine", false);
        for (const char* name : {"TargetState", "PlayState", "PauseState"}) {
            // Every state starts active, as a designer leaves them.
            root.CreateChild(name).AddComponent<StateProbe>();
        }
        auto& machine = root.AddComponent<engine::ScreenMachine>();
        machine.initialState = initial;
        root.SetActive(true);
        return machine;
    }
    int ActiveStates(const engine::ScreenMachine& machine) {
        int n = 0;
        for (size_t i = 0; i < machine.gameObject().childCount(); ++i) {
            // activeSelf is the child's own switch, so the count does not depend on whether the
            // root is active.
            n += machine.gameObject().child(i).activeSelf() ? 1 : 0;
        }
        return n;
    }
    StateProbe& Probe(const engine::ScreenMachine& machine, const char* state) {
        // The name must be one of Build's three states, as the result of FindChild is dereferenced
        // unchecked.
        return *machine.gameObject().FindChild(state)->GetComponent<StateProbe>();
    }
};

TEST_F(ScreenMachineTest, FirstStateIsTheOnlyOneActiveAtStart) {
    auto& machine = Build();
    EXPECT_EQ(machine.currentStateName(), "TargetState");
    EXPECT_EQ(ActiveStates(machine), 1);
    EXPECT_EQ(Probe(machine, "PlayState").enables, 0) << "a hidden state never wakes";
}

TEST_F(ScreenMachineTest, SwitchesByNameAndIndexKeepingExactlyOneActive) {
    auto& machine = Build("PauseState");
    EXPECT_EQ(machine.currentStateName(), "PauseState");
    EXPECT_TRUE(machine.SwitchState("PlayState"));
    EXPECT_EQ(ActiveStates(machine), 1);
    EXPECT_EQ(Probe(machine, "PauseState").disables, 1);
    EXPECT_EQ(Probe(machine, "PlayState").enables, 1);
    // Indices follow the order in which Build creates the children, so 0 is TargetState.
    EXPECT_TRUE(machine.SwitchState(0));
    EXPECT_EQ(machine.currentStateName(), "TargetState");
    EXPECT_EQ(machine.currentIndex(), 0);
    EXPECT_EQ(ActiveStates(machine), 1);
    EXPECT_TRUE(machine.SwitchState("TargetState"));
    EXPECT_EQ(Probe(machine, "TargetState").enables, 1)
        << "switching to the current state is a no-op";
}

TEST_F(ScreenMachineTest, UnknownStateLeavesTheCurrentOne) {
    auto& machine = Build();
    EXPECT_FALSE(machine.SwitchState("WinState"));
    // With three states the valid indices are 0 to 2. A refused switch returns false and changes
    // nothing.
    EXPECT_FALSE(machine.SwitchState(7));
    EXPECT_EQ(machine.currentStateName(), "TargetState");
    EXPECT_EQ(ActiveStates(machine), 1);
}

}  // namespace
}  // namespace velmora::testing
