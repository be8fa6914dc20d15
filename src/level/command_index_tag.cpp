/*
 * Keeps a list of job numbers and renders it as the label's text. The list is updated even when
 * there is no label, so the state hash does not depend on one. After ResetTag, the next ShowTag
 * rebuilds the text from the new numbers alone.
 */
#include "level/command_index_tag.hpp"

#include <algorithm>
#include <string>

#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void CommandIndexTag::ShowTag(int tagContent) {
    // A number already listed is not added again, but the label is still shown and its text
    // rebuilt.
    if (std::find(tagContents.begin(), tagContents.end(), tagContent) == tagContents.end()) {
        tagContents.push_back(tagContent);
    }
    engine::Text* label = indexTag.get();
    if (!label) {
        return;
    }
    label->gameObject().SetActive(true);
    std::string text;
    for (size_t i = 0; i < tagContents.size(); ++i) {
        if (i > 0) {
            text += '+';
        }
        text += std::to_string(tagContents[i]);
    }
    label->text = std::move(text);
}

void CommandIndexTag::ResetTag() {
    tagContents.clear();
}

void CommandIndexTag::HideTag() {
    tagContents.clear();
    if (engine::Text* label = indexTag.get()) {
        label->text.clear();
        label->gameObject().SetActive(false);
    }
}

void CommandIndexTag::HashState(engine::StateHasher& hasher) const {
    hasher.Int(static_cast<std::int64_t>(tagContents.size()));
    for (int content : tagContents) {
        hasher.Int(content);
    }
}

}  // namespace velmora
