/*
 * Drives a CommandIndexTag wired to a text on a child object that starts hidden, and checks the
 * numbers it holds, the joined string it writes and when the label shows. The list and the text
 * are separate state: a reset clears the list alone, while hiding clears both and hides the label.
 */
#include "level/command_index_tag.hpp"

#include <gtest/gtest.h>

#include "common/test_game.hpp"

namespace velmora::testing {
namespace {

class CommandIndexTagTest : public EngineTest {
protected:
    CommandIndexTagTest() {
        engine::GameObject& station = scene().CreateRoot("Stove");
        tag_ = &station.AddComponent<CommandIndexTag>();
        engine::GameObject& label = station.CreateChild("IndexTag", false);
        text_ = &label.AddComponent<engine::Text>();
        tag_->indexTag = *text_;
    }
    bool shown() const { return text_->gameObject().activeSelf(); }

    CommandIndexTag* tag_;
    engine::Text* text_;
};

TEST_F(CommandIndexTagTest, ShowsEachNumberOnceInTheOrderAdded) {
    EXPECT_FALSE(shown());
    tag_->ShowTag(2);
    tag_->ShowTag(2);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text_->text, "2");
    tag_->ShowTag(1);
    tag_->ShowTag(3);
    // 1 is already in the list, so it is not added again and keeps its second place.
    tag_->ShowTag(1);
    EXPECT_EQ(text_->text, "2+1+3");
    EXPECT_EQ(tag_->tagContents, (std::vector<int>{2, 1, 3}));
}

TEST_F(CommandIndexTagTest, ResetKeepsTheTextAndHideEmptiesIt) {
    tag_->ShowTag(1);
    tag_->ShowTag(3);
    tag_->ResetTag();
    EXPECT_TRUE(tag_->tagContents.empty());
    EXPECT_EQ(text_->text, "1+3");
    EXPECT_TRUE(shown());
    // The list is empty by now, so the text restarts from 2 alone.
    tag_->ShowTag(2);
    EXPECT_EQ(text_->text, "2");

    tag_->HideTag();
    EXPECT_TRUE(tag_->tagContents.empty());
    EXPECT_EQ(text_->text, "");
    EXPECT_FALSE(shown());
    tag_->ShowTag(4);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text_->text, "4");
}

}  // namespace
}  // namespace velmora::testing
