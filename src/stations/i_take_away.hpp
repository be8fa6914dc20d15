#pragma once

namespace velmora {

class AssistantCharacter;

// A producer whose finished items are picked up at a separate pick-up point (TakeAwayMachine).
class ITakeAway {
public:
    virtual ~ITakeAway() = default;

    virtual bool HasFood() const = 0;
    virtual int GetItemId() const = 0;
    // Puts one finished item into the clerk's free hand.
    virtual void OnTakingItem(AssistantCharacter& character) = 0;
};

}  // namespace velmora
