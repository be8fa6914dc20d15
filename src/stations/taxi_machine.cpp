#include "stations/taxi_machine.hpp"

#include <algorithm>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "engine/engine.hpp"
#include "level/customer_controller.hpp"

namespace velmora {

void Taxi::OnEnable() {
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
        if (distance <= arrived) {
            transform().SetPosition(destination);
            co_return;
        }
        const float step =
            std::min(speed * designUnit * static_cast<float>(time().deltaTime()), distance);
        transform().SetPosition(at + left * (step / distance));
        co_await engine::wait::NextFrame();
    }
}

}  // namespace velmora
