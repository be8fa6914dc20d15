#pragma once

#include "engine/scene/game_object.hpp"

namespace velmora {

// Targets for animation events of lobby objects: opening the dress room, and closing it again when
// more than one queued pop-up is waiting (so that the pop-ups are not held up behind it).
class JunkFunctionHolder : public engine::Component {
public:
    engine::Ref<engine::GameObject> dressRoom;

    void OpenDressRoom();
    // Closes the dress room when more than one queued pop-up waits; returns whether it did.
    bool CloseDressRoomIfPopupsWait();
};

}  // namespace velmora
