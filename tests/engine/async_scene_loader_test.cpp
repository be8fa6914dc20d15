/*
 * Checks loading and unloading of scenes by name, with builders registered for an exact name or
 * for a prefix. An asynchronous load moves on as frames are stepped, and its operation shows the
 * progress and can hold back activation, while LoadSceneNow returns the finished scene. Small
 * components placed in the scene note what its objects got to do.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/scene/async_scene_loader.hpp"

namespace velmora::testing {
namespace {

// Notes that Awake ran, which tells a scene that is merely built from one that has been activated.
class WakeProbe : public engine::Component {
public:
    bool awake = false;

protected:
    void Awake() override { awake = true; }
};

// Asks for its own scene's unload from inside a routine and keeps running afterwards.
class SelfUnloader : public engine::Component {
public:
    bool finished = false;
    std::shared_ptr<engine::AsyncOperation> op;

protected:
    void Start() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        co_await engine::wait::NextFrame();
        // Kept in a member so that the test can see the request was made and take its own share of
        // the operation.
        op = engine().system<engine::AsyncSceneLoader>().UnloadSceneAsync("Level");
        co_await engine::wait::NextFrame();
        finished = true;
    }
};

class AsyncSceneLoaderTest : public EngineTest {
protected:
    // Registers "Level" for every test of this fixture; builds_ counts the runs of its builder.
    AsyncSceneLoaderTest() {
        loader().RegisterBuilder("Level", [this](engine::SceneBuildContext& context) {
            ++builds_;
            context.CreateRoot("Root").AddComponent<WakeProbe>();
        });
    }
    engine::AsyncSceneLoader& loader() { return eng().system<engine::AsyncSceneLoader>(); }
    // Gives null while the scene, its root or the probe is missing, so check the result before
    // reading awake.
    WakeProbe* Probe() {
        engine::Scene* level = eng().scenes().GetScene("Level");
        engine::GameObject* root = level ? level->Find("Root") : nullptr;
        return root ? root->GetComponent<WakeProbe>() : nullptr;
    }
    int builds_ = 0;
};

TEST_F(AsyncSceneLoaderTest, LoadIsSpreadOverFramesAndWaitsForActivation) {
    auto op = loader().LoadSceneAsync("Level");
    // Set before the first frame is stepped, so that the load cannot activate in the meantime.
    op->allowSceneActivation = false;
    float last = op->progress();
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // Progress stops at 0.9 while activation is held back: the builder has run once and the
    // objects exist. The last 0.1 comes with activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(builds_, 1);
    ASSERT_NE(Probe(), nullptr);
    EXPECT_FALSE(Probe()->awake) << "nothing of the scene wakes before activation";
    EXPECT_FALSE(eng().scenes().GetScene("Level")->isLoaded());
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_TRUE(Probe()->awake);
    EXPECT_TRUE(eng().scenes().GetScene("Level")->isLoaded());
}

TEST_F(AsyncSceneLoaderTest, NameWithoutBuilderIsAClearError) {
    try {
        (void)loader().LoadSceneAsync("Lobby");
        FAIL() << "expected SceneNotFoundError";
    } catch (const engine::SceneNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("'Lobby'"), std::string::npos);
    }
    EXPECT_FALSE(loader().HasBuilder("Lobby"));
}

TEST_F(AsyncSceneLoaderTest, PrefixBuilderServesAFamilyOfScenes) {
    std::string built;
    loader().RegisterPrefixBuilder(
        "Hotel_", [&](engine::SceneBuildContext& context) { built = context.scene().name(); });
    EXPECT_TRUE(loader().HasBuilder("Hotel_2_7"));
    // The bare prefix is not a scene name; something has to follow it.
    EXPECT_FALSE(loader().HasBuilder("Hotel_"));
    loader().LoadSceneNow("Hotel_2_7");
    EXPECT_EQ(built, "Hotel_2_7");
}

TEST_F(AsyncSceneLoaderTest, APrefixBuilderMakesOnlyTheScenesItAccepts) {
    // The third argument is asked about the full name. A name it refuses counts as having no
    // builder, for both ways of loading.
    loader().RegisterPrefixBuilder(
        "Hotel_", [](engine::SceneBuildContext&) {},
        [](const std::string& name) { return name == "Hotel_1_1"; });
    EXPECT_TRUE(loader().HasBuilder("Hotel_1_1"));
    EXPECT_FALSE(loader().HasBuilder("Hotel_9_9"));
    EXPECT_THROW(loader().LoadSceneAsync("Hotel_9_9"), engine::SceneNotFoundError);
    EXPECT_THROW(loader().LoadSceneNow("Hotel_9_9"), engine::SceneNotFoundError);
}

TEST_F(AsyncSceneLoaderTest, UnloadFromItsOwnRoutineCompletesAtTheEndOfTheFrame) {
    engine::Scene& level = loader().LoadSceneNow("Level");
    auto& self = level.Find("Root")->AddComponent<SelfUnloader>();
    // A Ref turns false once its component is destroyed, so it can still be tested after the
    // unload, when self would dangle.
    engine::Ref<SelfUnloader> ref(self);
    // Also stops if the component is already gone, so ref->op is not read through an empty Ref.
    StepUntil([&] { return !ref || ref->op != nullptr; }, 10);
    ASSERT_TRUE(ref);
    // This copy keeps the operation alive when the component that holds the other one is destroyed
    // with its scene.
    auto op = ref->op;
    EXPECT_FALSE(op->isDone());
    StepUntil([&] { return op->isDone(); }, 10);
    EXPECT_EQ(eng().scenes().GetScene("Level"), nullptr);
    EXPECT_FALSE(ref) << "the scene's objects are gone with it";
}

}  // namespace
}  // namespace velmora::testing
