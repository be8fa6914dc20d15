#pragma once

namespace velmora {

// A station whose stock is refilled at a separate refill point.
class IRefillMachine {
public:
    virtual ~IRefillMachine() = default;

    virtual void Refill() = 0;
    virtual int ItemId() const = 0;
    // Whether Refill() would restock now; the refill point takes its item from the clerk only
    // then.
    virtual bool AcceptsRefill() const { return true; }
};

}  // namespace velmora
