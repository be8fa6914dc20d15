#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

// The small label on a station that shows where the clerk's pending jobs for it stand in the
// clerk's queue, for example "1+3" for the first and third job. The clerk numbers the tags again
// after every change of its queue.
class CommandIndexTag : public engine::Component {
public:
    engine::Ref<engine::Text> indexTag;  // the label; its object is shown and hidden with it
    std::vector<int> tagContents;        // the numbers shown, in the order they were added

    // Shows the label with `tagContent` added (once), the numbers joined by '+'.
    void ShowTag(int tagContent);
    // Forgets the numbers; the text stays until the next ShowTag or HideTag.
    void ResetTag();
    // Forgets the numbers, empties the text and hides the label.
    void HideTag();

    void HashState(engine::StateHasher& hasher) const override;
};

}  // namespace velmora
