#pragma once

#include "stations/departure_station.hpp"

namespace velmora {

// Where departing guests get a float to take along: the served head pays the float's item value
// and, from its completion hook, walks off carrying the float to disposePos, where it is removed.
// The queue and the service are DepartureStation's.
class FloatStorage : public DepartureStation {
public:
    engine::Ref<engine::GameObject> disposePos;  // where served guests are removed

    FloatStorage() { itemId = 4700; }

    const char* KindName() const override { return "FloatStorage"; }

protected:
    // The float, half a design unit above the guest.
    void OnServed(CustomerController& guest) override;
    void SendOff(CustomerController& guest) override;
};

}  // namespace velmora
