/*
 * Checks the life of game objects and their components: the order of lifecycle calls, deferred
 * destruction, changes to the tree during updates, transforms, singletons, persistence and
 * templates. Probe writes each call it receives into the fixture's journal, and the tests compare
 * that journal around Frames to see which calls happen at once and which wait for a frame. Refs to
 * objects and components show when something is really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_game.hpp"
#include "engine/scene/object_template.hpp"

namespace velmora::testing {
namespace {

// Writes every lifecycle call into a shared journal.
class Probe : public engine::Component {
public:
    // The journal is borrowed and must outlive the probe, which still writes to it from OnDestroy.
    Probe(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    // Optional; runs inside Update after the entry is written, so a test can change the tree in
    // the middle of a walk.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        Note("update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) { journal_->push_back(label_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string label_;
};

class GameObjectTest : public EngineTest {
protected:
    // The engine goes first: its teardown still writes into the journal.
    ~GameObjectTest() override { engine_.reset(); }
    std::vector<std::string> journal;
};

TEST_F(GameObjectTest, LifecycleRunsInOrderAndStartWaitsForTheFirstFrame) {
    engine::GameObject& o = scene().CreateRoot("o");
    o.AddComponent<Probe>(&journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable"}));
    Frames(1);
    // Awake and OnEnable ran inside AddComponent; Start and the first Update came with the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
    journal.clear();
    o.SetActive(false);
    Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"a:disable"});
    journal.clear();
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enable", "a:update"})) << "Start ran twice";
}

TEST_F(GameObjectTest, InactiveParentDefersAwakeUntilActivation) {
    // The false creates the parent inactive, which holds back Awake for everything below it.
    // SetActive(true) later runs the child's awake and enable before it returns, with no frame in
    // between.
    engine::GameObject& parent = scene().CreateRoot("parent", false);
    engine::GameObject& child = parent.CreateChild("child");
    child.AddComponent<Probe>(&journal, "c");
    Frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable"}));
}

TEST_F(GameObjectTest, DestroyIsDeferredAndRefsTurnEmpty) {
    engine::GameObject& parent = scene().CreateRoot("parent");
    engine::GameObject& child = parent.CreateChild("child");
    auto& probe = child.AddComponent<Probe>(&journal, "c");
    engine::Ref<engine::GameObject> childRef(child);
    engine::Ref<Probe> probeRef(probe);
    Frames(1);
    journal.clear();
    // Marks the parent for removal: until the next frame the refs and Find still answer. In that
    // frame the child gets one more update, then disable and destroy.
    eng().Destroy(&parent);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(scene().Find("parent/child"), &child);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    // Using an emptied Ref throws instead of touching the destroyed component.
    EXPECT_THROW((void)probeRef->enabled(), std::logic_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:update", "c:disable", "c:destroy"}));
    EXPECT_EQ(scene().Find("parent"), nullptr);
}

TEST_F(GameObjectTest, TreeMayChangeWhileUpdatesWalkIt) {
    engine::GameObject& a = scene().CreateRoot("a");
    engine::GameObject& b = scene().CreateRoot("b");
    auto& pa = a.AddComponent<Probe>(&journal, "a");
    b.AddComponent<Probe>(&journal, "b");
    // During a's update: b is deactivated and a new object is created.
    pa.onUpdate = [&] {
        // b comes after a in the walk, so its update must be skipped in this same frame: the
        // journal gets b:disable and no b:update.
        b.SetActive(false);
        scene().CreateRoot("late").AddComponent<Probe>(&journal, "late");
        pa.onUpdate = nullptr;
    };
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable",
                                                 "a:start", "b:start", "a:update", "b:disable",
                                                 "late:awake", "late:enable"}));
    journal.clear();
    Frames(1);
    // The waiting Start runs ahead of the frame's updates, so late:start comes before a:update.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:start", "a:update", "late:update"}));
}

TEST_F(GameObjectTest, TransformsComposeDownTheTree) {
    engine::GameObject& parent = scene().CreateRoot("p");
    parent.transform().SetLocalPosition({100, 50, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    engine::GameObject& child = parent.CreateChild("c");
    child.transform().SetLocalPosition({10, 5, 1});
    // The parent's scale applies to the local offset before its position is added: 100 + 2 * 10 =
    // 120, 50 + 2 * 5 = 60, 0 + 1 * 1 = 1.
    EXPECT_EQ(child.transform().position(), (engine::Vec3{120, 60, 1}));
    // The true keeps the world position; keeping the local one would leave the detached child at
    // (10, 5, 1).
    child.SetParent(nullptr, true);
    EXPECT_EQ(child.transform().position(), (engine::Vec3{120, 60, 1}));
    EXPECT_EQ(child.parent(), nullptr);
}

struct Registry : engine::Singleton<Registry> {
    int registrations = 0;
    void OnRegistered() override { ++registrations; }
};

TEST_F(GameObjectTest, FirstSingletonWinsAndLaterOnesDestroyThemselves) {
    auto& first = scene().CreateRoot("first").AddComponent<Registry>();
    engine::GameObject& second = scene().CreateRoot("second");
    engine::Ref<engine::GameObject> secondRef(second);
    second.AddComponent<Registry>();
    // Gives the deferred destruction a frame to finish. The whole second object goes, not just its
    // Registry.
    Frames(1);
    EXPECT_EQ(Registry::Instance(eng()), &first);
    EXPECT_EQ(first.registrations, 1);
    EXPECT_FALSE(secondRef);
}

TEST_F(GameObjectTest, PersistentObjectsSurviveSceneUnload) {
    engine::GameObject& keep = scene().CreateRoot("keep");
    engine::GameObject& drop = scene().CreateRoot("drop");
    engine::Ref<engine::GameObject> keepRef(keep), dropRef(drop);
    eng().DontDestroyOnLoad(keep);
    eng().scenes().UnloadImmediate(scene());
    // It would otherwise still point to the scene that was just unloaded.
    scene_ = nullptr;
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(eng().scenes().Find("keep"), &keep);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// Copies text in Awake, which tells a test whether the component was configured before it woke.
class Label : public engine::Component {
public:
    std::string text;
    std::string textAtAwake;

protected:
    void Awake() override { textAtAwake = text; }
};

TEST_F(GameObjectTest, TemplatesBuildFreshCopiesThatWakeFullyConfigured) {
    // Runs once for each Instantiate. The text is set after AddComponent returns, so Awake has to
    // wait until the whole builder is done or textAtAwake would miss "Hello".
    engine::ObjectTemplate popup("Popup", [](engine::GameObject& root) {
        root.AddComponent<Label>().text = "Hello";
        root.CreateChild("Icon");
    });
    engine::GameObject& parent = scene().CreateRoot("Canvas");
    engine::GameObject& a = popup.Instantiate(parent, {10, 20, 0});
    engine::GameObject& b = popup.Instantiate(parent);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(a.GetComponent<Label>()->textAtAwake, "Hello");
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_EQ(a.transform().localPosition(), (engine::Vec3{10, 20, 0}));
    EXPECT_NE(a.FindChild("Icon"), b.FindChild("Icon"));
    // The false leaves this copy inactive, so Awake has not run and textAtAwake keeps its initial
    // value.
    engine::GameObject& hidden = popup.Instantiate(scene(), {}, false);
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(hidden.GetComponent<Label>()->textAtAwake, "") << "woke before activation";
    EXPECT_THROW(engine::ObjectTemplate().Instantiate(parent), std::logic_error);
}

}  // namespace
}  // namespace velmora::testing
