#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "stations/departure_station.hpp"

namespace velmora {

class CustomerController;
class MecanimAnimationController;

// A taxi called for one departing guest: it drives up to its stop, lets the guest board (the
// guest's conditional wait ends, at once if it stands there, else when it arrives), waits a
// second and drives off, removing itself at the drive-off point. A taxi whose guest is gone only
// stops, waits and drives off.
//
// Driving moves the taxi straight towards its destination by speed × frame time, never more than
// the distance left, so it neither overshoots nor swings about the point however fast it is or
// however long a frame lasts.
class Taxi : public engine::Component {
public:
    static constexpr double kStopSeconds = 1.0;  // game time at the stop after the guest boards
    static constexpr float kArrived = 0.1f;      // design units from the point: arrived

    engine::Ref<engine::GameObject> target;        // the stop
    engine::Ref<engine::GameObject> disposePoint;  // the drive-off point
    engine::Ref<CustomerController> currentCustomer;
    float speed = 4;                                   // design units per second
    float designUnit = 1;                              // world units of one design unit
    engine::Ref<MecanimAnimationController> animator;  // "Work" driving, "Completed" stopped

    bool stopped() const { return stopped_; }  // at the stop, the guest released
    bool leaving() const { return leaving_; }

protected:
    void OnEnable() override;

private:
    engine::Routine Run();
    engine::Routine DriveTo(engine::Vec3 destination);
    void Play(const char* state);

    bool started_ = false;
    bool stopped_ = false;
    bool leaving_ = false;
};

// The taxi stand: departing guests queue on both sides of its centre (see DepartureStation); the
// clerk's step serves the head, which pays the ride's item value and, from its completion hook,
// walks to the taxi stop while a taxi is called from spawnPoint to pick it up and drive off to
// finalPoint. The taxi is called only once the guest's wait for it is queued (queueing that wait
// clears the guest's boarding flag, which a taxi already at the stop would have set). A guest
// reaching the stop first waits there for the taxi to stop; one arriving after it stopped boards
// at once, even when the taxi has already left.
class TaxiMachine : public DepartureStation {
public:
    engine::Ref<engine::GameObject> taxiWaitPos;  // the stop: the taxi halts, the guest boards
    engine::Ref<engine::GameObject> spawnPoint;   // where a called taxi appears
    engine::Ref<engine::GameObject> finalPoint;   // where a taxi drives off to and is removed
    std::string taxiSprite = "taxi";              // the taxi's picture
    float taxiSpeed = 6;                          // design units per second

    TaxiMachine() { itemId = 2600; }

    const char* KindName() const override { return "TaxiMachine"; }
    // The taxis on their way (called and not yet gone), oldest first.
    std::vector<engine::Ref<Taxi>> Taxis() const;
    int taxisCalled() const { return taxisCalled_; }

protected:
    void SendOff(CustomerController& guest) override;

private:
    void CallTaxi(CustomerController& guest);

    std::vector<engine::Ref<Taxi>> taxis_;
    int taxisCalled_ = 0;
};

}  // namespace velmora
