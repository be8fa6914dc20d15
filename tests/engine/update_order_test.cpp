/*
 * Checks in which order components get their Update and LateUpdate, and when an activation or a
 * move in the tree takes effect. Small tracer components push their labels into one journal owned
 * by the fixture, and OneFrame empties it, runs a frame and returns it, so an expected list is the
 * exact order of calls in one frame. A count of tree walks, read from the engine, tells whether
 * the order was worked out from the object tree again or merely kept up to date.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/test_game.hpp"

namespace velmora::testing {
namespace {

// Notes its label in a shared journal at each Update.
class Tracer : public engine::Component {
public:
    Tracer(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    std::function<void()> onUpdate;

protected:
    void Update() override {
        journal_->push_back(label_);
        if (onUpdate) {
            onUpdate();
        }
    }

private:
    std::vector<std::string>* journal_;
    std::string label_;
};

class UpdateOrderTest : public EngineTest {
protected:
    Tracer& Trace(engine::GameObject& o, std::string label) {
        return o.AddComponent<Tracer>(&journal, std::move(label));
    }
    // Returns a copy, so the result stays as it was when the next call clears the journal.
    std::vector<std::string> OneFrame() {
        journal.clear();
        Frames(1);
        return journal;
    }
    std::uint64_t treeWalks() { return eng().scenes().updates().treeWalks(); }

    std::vector<std::string> journal;
};

using Labels = std::vector<std::string>;

TEST_F(UpdateOrderTest, PersistentSceneFirstThenScenesInLoadOrderDepthFirst) {
    engine::GameObject& r1 = scene().CreateRoot("r1");
    Trace(r1, "r1.a");
    engine::GameObject& child = r1.CreateChild("c");
    Trace(child.CreateChild("g"), "g");
    Trace(child, "c");
    Trace(r1, "r1.b");
    Trace(scene().CreateRoot("r2"), "r2");
    engine::Scene& second = eng().scenes().CreateScene("Second");
    Trace(second.CreateRoot("s"), "s");
    engine::GameObject& keep = scene().CreateRoot("keep");
    Trace(keep, "keep");
    // keep is created last in its scene, yet moves to the front here. Among the rest, g got its
    // tracer before c, and r1.b was added after both, but an object's own components come before
    // its children: r1.a, r1.b, c, g.
    eng().DontDestroyOnLoad(keep);
    EXPECT_EQ(OneFrame(), (Labels{"keep", "r1.a", "r1.b", "c", "g", "r2", "s"}));
}

TEST_F(UpdateOrderTest, ActivationInAnyOrderKeepsTreeOrderWithoutWalkingTheTree) {
    std::vector<engine::GameObject*> roots;
    for (const char* name : {"a", "b", "c", "d"}) {
        engine::GameObject& o = scene().CreateRoot(name, false);
        Trace(o, name);
        Trace(o.CreateChild(std::string(name) + "1"), std::string(name) + "1");
        roots.push_back(&o);
    }
    roots[1]->SetActive(true);
    EXPECT_EQ(OneFrame(), (Labels{"b", "b1"}));
    // Taken after a first frame, so the walks of the setup are left out of the comparison.
    std::uint64_t walks = treeWalks();
    roots[3]->SetActive(true);
    roots[0]->SetActive(true);
    EXPECT_EQ(OneFrame(), (Labels{"a", "a1", "b", "b1", "d", "d1"}));
    roots[1]->SetActive(false);
    roots[2]->SetActive(true);
    // Added to a running object that has a child: its label must land after "a" and before "a1",
    // not at the end.
    Trace(*roots[0], "a.late");
    EXPECT_EQ(OneFrame(), (Labels{"a", "a.late", "a1", "c", "c1", "d", "d1"}));
    EXPECT_EQ(OneFrame(), (Labels{"a", "a.late", "a1", "c", "c1", "d", "d1"}));
    EXPECT_EQ(treeWalks(), walks) << "activation and new components needed no tree walk";

    // The roots become d, a, b, c, with b still off, and c1 now hangs under a after a1, which
    // leaves c alone at the end. Both moves happen before the frame, so they cost one walk
    // together.
    roots[3]->SetSiblingIndex(0);
    roots[2]->child(0).SetParent(roots[0]);
    EXPECT_EQ(OneFrame(), (Labels{"d", "d1", "a", "a.late", "a1", "c1", "c"}));
    EXPECT_EQ(treeWalks(), walks + 1) << "a move in the tree reads the order from the tree";
}

TEST_F(UpdateOrderTest, ComponentEnabledDuringTheWalkWaitsForTheNextFrame) {
    Tracer& first = Trace(scene().CreateRoot("first"), "first");
    Tracer& second = Trace(scene().CreateRoot("second"), "second");
    Frames(1);
    second.SetEnabled(false);
    EXPECT_EQ(OneFrame(), Labels{"first"});
    // second stands after first in the order, so it would still be reached in this frame if the
    // running walk took in newcomers.
    first.onUpdate = [&] {
        second.SetEnabled(true);
        first.onUpdate = nullptr;
    };
    EXPECT_EQ(OneFrame(), Labels{"first"}) << "joined the walk it was enabled in";
    EXPECT_EQ(OneFrame(), (Labels{"first", "second"}));
    // Switching off works the other way: it counts at once, even for a component the running walk
    // has not reached yet.
    first.onUpdate = [&] { second.gameObject().SetActive(false); };
    EXPECT_EQ(OneFrame(), Labels{"first"}) << "updated after it was deactivated";
}

TEST_F(UpdateOrderTest, ActiveInHierarchyFollowsActivationAndParents) {
    engine::GameObject& a = scene().CreateRoot("a");
    engine::GameObject& b = a.CreateChild("b");
    engine::GameObject& c = b.CreateChild("c");
    engine::GameObject& off = scene().CreateRoot("off", false);
    struct Step {
        std::function<void()> change;
        bool a, b, c;
    };
    // The steps build on each other. Turning b on under the inactive a (step 3) changes nothing
    // until a comes back in step 4; moving b under off in step 5 turns b and c off while a stays
    // on; by step 8 c is a root and no longer follows off.
    const std::vector<Step> steps = {
        {[] {}, true, true, true},
        {[&] { b.SetActive(false); }, true, false, false},
        {[&] { a.SetActive(false); }, false, false, false},
        {[&] { b.SetActive(true); }, false, false, false},
        {[&] { a.SetActive(true); }, true, true, true},
        {[&] { b.SetParent(&off); }, true, false, false},
        {[&] { off.SetActive(true); }, true, true, true},
        {[&] { c.SetParent(nullptr); }, true, true, true},
        {[&] { off.SetActive(false); }, true, false, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].change();
        EXPECT_EQ(a.activeInHierarchy(), steps[i].a) << "step " << i;
        EXPECT_EQ(b.activeInHierarchy(), steps[i].b) << "step " << i;
        EXPECT_EQ(c.activeInHierarchy(), steps[i].c) << "step " << i;
    }
    // Taken before the destruction, since c itself must not be touched once the frame has ended;
    // the reference then tests false.
    engine::Ref<engine::GameObject> cRef(c);
    eng().Destroy(&c);
    EXPECT_TRUE(c.activeInHierarchy()) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(cRef);
}

// Notes "late:<label>" at each LateUpdate, and has no Update of its own.
class LateTracer : public engine::Component {
public:
    LateTracer(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

protected:
    void LateUpdate() override { journal_->push_back("late:" + label_); }

private:
    std::vector<std::string>* journal_;
    std::string label_;
};

// Takes its Update from the class it derives from.
class InheritedTracer : public Tracer {
public:
    using Tracer::Tracer;
};

// Its Update is public.
class PublicTracer : public engine::Component {
public:
    explicit PublicTracer(std::vector<std::string>* journal) : journal_(journal) {}
    void Update() override { journal_->push_back("public"); }

private:
    std::vector<std::string>* journal_;
};

// Neither Update nor LateUpdate of its own, only a Start.
class StartOnly : public engine::Component {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
};

// The walks skip the components that have nothing to do in them, and only those: an Update or a
// LateUpdate of a component's own, inherited from a class between or public, runs in tree order,
// and a component with neither still starts.
TEST_F(UpdateOrderTest, EveryUpdateAndLateUpdateOfAComponentsOwnRunsInTreeOrder) {
    engine::GameObject& a = scene().CreateRoot("a");
    a.AddComponent<LateTracer>(&journal, "a");
    StartOnly& idle = a.AddComponent<StartOnly>();
    a.AddComponent<InheritedTracer>(&journal, "inherited");
    engine::GameObject& b = a.CreateChild("b");
    b.AddComponent<PublicTracer>(&journal);
    b.AddComponent<LateTracer>(&journal, "b");
    Trace(scene().CreateRoot("c"), "c");
    // late:a follows c although a stands earlier in the tree: the whole Update walk ends before
    // the LateUpdate walk begins.
    EXPECT_EQ(OneFrame(), (Labels{"inherited", "public", "c", "late:a", "late:b"}));
    EXPECT_EQ(idle.starts, 1);
    // A newcomer joins both walks in its place at the next frame.
    a.AddComponent<LateTracer>(&journal, "a2");
    Trace(b, "b2");
    EXPECT_EQ(OneFrame(),
              (Labels{"inherited", "public", "b2", "c", "late:a", "late:a2", "late:b"}));
    // Takes public, b2 and late:b out of both walks with one call.
    b.SetActive(false);
    EXPECT_EQ(OneFrame(), (Labels{"inherited", "c", "late:a", "late:a2"}));
    EXPECT_EQ(idle.starts, 1);
}

}  // namespace
}  // namespace velmora::testing
