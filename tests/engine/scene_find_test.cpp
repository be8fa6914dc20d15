#include <gtest/gtest.h>

#include <string>

#include "common/test_game.hpp"

namespace velmora::testing {
namespace {

using SceneFindTest = EngineTest;

// Find answers by name from what the tree is now, however often it is asked: its answers follow
// renames, new objects that come first in the search, destruction and new scenes.
TEST_F(SceneFindTest, AnswersFollowTheTreeAsItChanges) {
    engine::SceneManager& scenes = eng().scenes();
    engine::GameObject& a = scene().CreateRoot("a");
    engine::GameObject& deep = a.CreateChild("b").CreateChild("x");
    EXPECT_EQ(scenes.Find("x"), &deep);
    EXPECT_EQ(scenes.Find("x"), &deep) << "asked again";
    EXPECT_EQ(scenes.Find("missing"), nullptr);
    EXPECT_EQ(scenes.Find("a/b/x"), &deep);

    // A root of the same name comes first in the search.
    engine::GameObject& root = scene().CreateRoot("x");
    EXPECT_EQ(scenes.Find("x"), &root);
    root.SetName("y");
    EXPECT_EQ(scenes.Find("x"), &deep);
    EXPECT_EQ(scenes.Find("y"), &root);
    deep.SetName("missing");
    EXPECT_EQ(scenes.Find("missing"), &deep);
    EXPECT_EQ(scenes.Find("x"), nullptr);
    EXPECT_EQ(scenes.Find("a/b/missing"), &deep);
    EXPECT_EQ(scenes.Find("a/b/x"), nullptr);

    // A destroyed object is found until the end of the frame, then no longer.
    eng().Destroy(&root);
    EXPECT_EQ(scenes.Find("y"), &root);
    Frames(1);
    EXPECT_EQ(scenes.Find("y"), nullptr);
    engine::GameObject& again = scene().CreateRoot("y");
    EXPECT_EQ(scenes.Find("y"), &again);

    // The active scene is searched first.
    engine::Scene& second = scenes.CreateScene("Second");
    engine::GameObject& other = second.CreateRoot("y");
    EXPECT_EQ(scenes.Find("y"), &again);
    scenes.SetActiveScene(second);
    EXPECT_EQ(scenes.Find("y"), &other);
    scenes.UnloadImmediate(second);
    EXPECT_EQ(scenes.Find("y"), &again);
}

// Objects that share a name: the first in the search is the answer, again after it goes.
TEST_F(SceneFindTest, OfObjectsThatShareANameTheFirstInTheSearchAnswers) {
    engine::SceneManager& scenes = eng().scenes();
    engine::GameObject& p = scene().CreateRoot("p");
    engine::GameObject& first = p.CreateChild("item");
    engine::GameObject& q = scene().CreateRoot("q");
    engine::GameObject& second = q.CreateChild("item");
    EXPECT_EQ(scenes.Find("item"), &first);
    q.SetSiblingIndex(0);
    EXPECT_EQ(scenes.Find("item"), &second) << "its root now comes first";
    eng().Destroy(&second);
    Frames(1);
    EXPECT_EQ(scenes.Find("item"), &first);
    first.SetParent(&q);
    EXPECT_EQ(scenes.Find("q/item"), &first);
    EXPECT_EQ(scenes.Find("p/item"), nullptr);
    EXPECT_EQ(scenes.Find("item"), &first);
}

}  // namespace
}  // namespace velmora::testing
