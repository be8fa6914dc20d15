/*
 * Sends a departing guest off by taxi. SendOff queues the guest's walk, wait and disposal, then
 * CallTaxi builds a taxi and activates it, which starts its one drive. The two sides meet through
 * the guest's condition flag: the taxi sets it on stopping, which ends the guest's wait. The taxi
 * destroys its own object at the end, and the stand holds only weak references.
 */
#include "stations/taxi_machine.hpp"

#include <algorithm>
#include <memory>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "engine/engine.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "level/dispose_command.hpp"
#include "level/move_command.hpp"
#include "level/wait_condition_command.hpp"

namespace velmora {

void Taxi::OnEnable() {
    // Enabling again must not start a second drive.
    if (!started_) {
        started_ = true;
        StartRoutine(Run());
    }
}

void Taxi::Play(const char* state) {
    if (MecanimAnimationController* body = animator.get()) {
        body->PlayAnimation(state);
    }
}

engine::Routine Taxi::Run() {
    co_await engine::wait::NextFrame();
    const engine::GameObject* stop = target.get();
    engine::Vec3 at = stop ? stop->transform().position() : transform().position();
    at.z -= 0.01f;  // in front of the guest boarding
    Play("Work");
    co_await DriveTo(at);
    Play("Completed");
    stopped_ = true;
    if (CustomerController* guest = currentCustomer.get()) {
        guest->SetConditionWait(true);
    }
    co_await engine::wait::Seconds(kStopSeconds);
    leaving_ = true;
    Play("Work");
    // With no drive-off point the taxi is removed where it stopped.
    if (const engine::GameObject* end = disposePoint.get()) {
        co_await DriveTo(end->transform().position());
    }
    engine().Destroy(&gameObject());
}

engine::Routine Taxi::DriveTo(engine::Vec3 destination) {
    const float arrived = kArrived * designUnit;
    while (true) {
        const engine::Vec3 at = transform().position();
        const engine::Vec3 left = destination - at;
        const float distance = left.Length();
        // Snapping to the exact point ends the drive and also keeps a zero distance out of the
        // division below.
        if (distance <= arrived) {
            transform().SetPosition(destination);
            co_return;
        }
        // At speed 6, designUnit 1 and a 0.1 s frame the step is 0.6; with only 0.5 left it is cut
        // to 0.5 and lands on the point.
        const float step =
            std::min(speed * designUnit * static_cast<float>(time().deltaTime()), distance);
        transform().SetPosition(at + left * (step / distance));
        co_await engine::wait::NextFrame();
    }
}

}  // namespace velmora

namespace velmora {

void TaxiMachine::SendOff(CustomerController& guest) {
    const engine::GameObject* stop = taxiWaitPos.get();
    // Without a stop the guest walks to where it already is and waits there.
    guest.AddCommand(std::make_unique<MoveCommand>(stop ? stop->transform().position()
                                                        : guest.transform().position()));
    guest.AddCommand(std::make_unique<WaitConditionCommand>(guest));
    guest.AddCommand(std::make_unique<DisposeCommand>());
    CallTaxi(guest);
}

void TaxiMachine::CallTaxi(CustomerController& guest) {
    // Drops taxis that are gone, so the list does not grow with every call.
    std::erase_if(taxis_, [](const engine::Ref<Taxi>& taxi) { return !taxi; });
    const engine::GameObject* from = spawnPoint.get();
    // Created inactive so that OnEnable, which starts the drive, runs only after the fields are
    // filled in.
    engine::GameObject& object = gameObject().scene().CreateRoot("Taxi", false);
    object.transform().SetPosition(from ? from->transform().position() : TargetPosition());
    engine::GameObject& body = object.CreateChild("Body");
    body.AddComponent<engine::SpriteRenderer>().sprite = taxiSprite;
    Taxi& taxi = object.AddComponent<Taxi>();
    taxi.target = taxiWaitPos;
    taxi.disposePoint = finalPoint;
    taxi.currentCustomer = engine::Ref<CustomerController>(guest);
    taxi.speed = taxiSpeed;
    taxi.designUnit = designUnit;
    taxis_.emplace_back(taxi);
    ++taxisCalled_;
    object.SetActive(true);
}

std::vector<engine::Ref<Taxi>> TaxiMachine::Taxis() const {
    std::vector<engine::Ref<Taxi>> out;
    for (const engine::Ref<Taxi>& taxi : taxis_) {
        // A taxi that has asked for its destruction may still exist for a moment, but no longer
        // counts.
        if (const Taxi* alive = taxi.get(); alive && !alive->gameObject().destroyRequested()) {
            out.push_back(taxi);
        }
    }
    return out;
}

}  // namespace velmora
