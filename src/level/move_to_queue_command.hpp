#pragma once

#include "engine/math/vec.hpp"
#include "level/command.hpp"
#include "level/i_customer_lines.hpp"
#include "level/role_ref.hpp"

namespace engine {
class NavAgent;
}

namespace velmora {

// A guest's walk to its place in the check-in or check-out line: the place is taken as given (the
// lines lay their places on the floor), and the guest is registered with the lines as it sets
// off. Complete when there is no agent, or when the walk has ended (within kArriveDistance of the
// place, or at the end of a path that cannot reach it).
class MoveToQueueCommand : public Command {
public:
    static constexpr float kArriveDistance = 0.1f;  // world units

    MoveToQueueCommand(engine::Vec3 target, ICustomerLines& lines);

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override;

    engine::Vec3 target;
    engine::Ref<engine::GameObject> actor;
    RoleRef<ICustomerLines> lines;
    engine::Ref<engine::NavAgent> navAgent;
};

}  // namespace velmora
