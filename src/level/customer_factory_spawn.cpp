// The spawner's passes over the level's guest entries, making each guest, and the route every
// guest takes through the reception lines.
#include <algorithm>
#include <string>

#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/machine_data.hpp"
#include "data/pass_helper_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/customer_look.hpp"
#include "level/dispose_command.hpp"
#include "level/game_controller.hpp"
#include "level/guest_object.hpp"
#include "level/item_value.hpp"
#include "level/move_command.hpp"
#include "level/move_to_queue_command.hpp"
#include "level/spawn_pass.hpp"
#include "level/wait_command.hpp"
#include "stations/i_pre_check_in_machine.hpp"

namespace velmora {

namespace {

// Design units left of the check-in head where a guest heads for the line; the line updater
// sends it on to its own place as soon as it joins.
constexpr float kQueueApproach = 3;
// Seconds of the second and last patience phases at the desk.
constexpr float kDeskYellowSeconds = 10;
constexpr float kDeskRedSeconds = 8;
// The desk's first phase when the catalogue has no work times for it.
constexpr float kDeskFallbackSeconds = 10;

}  // namespace

// Runs one pass over every entry of the current level, in list order. The entries are copied into
// the pass, since the level data itself is shared and const.
void CustomerFactory::StartSpawn() {
    const auto level = CurrentLevel();
    if (!level) {
        engine::Log::Error("spawner: no current level; no guests");
        return;
    }
    StartPass(level->customers);
}

// Does nothing for a total of zero or less, or for a level without entries; the empty check also
// keeps the modulo below from dividing by zero.
void CustomerFactory::SpawnCustomers(int total) {
    const auto level = CurrentLevel();
    if (!level || level->customers.empty() || total <= 0) {
        return;
    }
    // A second chance replays the level's first entries, wrapping round a short list.
    const std::size_t count = level->customers.size();
    std::vector<CustomerData> entries;
    entries.reserve(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i < static_cast<std::size_t>(total); ++i) {
        // With 3 entries and a total of 5 this picks entries 0, 1, 2, 0, 1.
        entries.push_back(level->customers[i % count]);
    }
    StartPass(std::move(entries));
}

// Adds a pass beside those still running; it stops none of them. The pass sees only delays and two
// callbacks, so guest data stays on this side and is found again by index.
void CustomerFactory::StartPass(std::vector<CustomerData> entries) {
    SpawnPass pass;
    // The delays must be collected before the entries are moved into the spawn callback below.
    // Both lists keep the same order, so index i means the same guest in each.
    pass.appearDelays.reserve(entries.size());
    for (const CustomerData& entry : entries) {
        pass.appearDelays.push_back(entry.appearDelay);
    }
    // The cap and the lines are read anew at each call, so a change during a pass takes effect.
    pass.entranceFull = [this] { return !lines.HasRoomAtEntrance(EntranceCap()); };
    // The pass routine is this component's own, so it never outlives the spawner it calls.
    pass.spawn = [this, entries = std::move(entries)](int i) {
        Spawn(entries[static_cast<std::size_t>(i)]);
    };
    // Ids of finished passes are dropped here, so the list does not grow with each new pass.
    std::erase_if(passes_,
                  [this](engine::RoutineId id) { return !engine().routines().IsRunning(id); });
    passes_.push_back(StartRoutine(RunSpawnPass(std::move(pass))));
}

// Makes one guest for an entry. The total goes up before anything can fail, so an entry that
// yields no guest still counts, while the number in the guest's name advances only once a guest
// exists.
void CustomerFactory::Spawn(const CustomerData& data) {
    ++totalSpawnedCustomer;
    // The look picker works with template ids, so the object ids in the active list are translated
    // first; an id with no guest behind it is skipped.
    std::vector<int> onScreen;
    for (const engine::ObjectId id : active_) {
        if (const CustomerController* guest = Guest(id)) {
            onScreen.push_back(guest->id);
        }
    }
    const std::optional<int> lookId = PickCustomerLook(customerIds, onScreen, engine().random());
    // An empty pick matches no template, so it ends in the same error as a picked id that no
    // template has.
    const auto look = std::find_if(templates.begin(), templates.end(), [&](const GuestTemplate& t) {
        return lookId && t.id == *lookId;
    });
    if (look == templates.end()) {
        engine::Log::Error("spawner: the level has no guest look to make a guest of");
        return;
    }
    CustomerController* guest = makeGuest
                                    ? makeGuest(*look, spawnPos)
                                    : BuildGuest(*look, gameObject().scene(), spawnPos, designUnit);
    if (!guest) {
        return;
    }
    engine::GameObject& object = guest->gameObject();
    object.SetName("Guest_" + std::to_string(++spawnNumber_));
    // Id, data, rules and references are all filled in before the guest is listed and activated,
    // so nothing that runs on activation finds them unset.
    guest->id = look->id;
    guest->customerData = data;
    guest->rules = RulesForGuests();
    if (GameController* game = GameController::Instance(engine())) {
        guest->counters = RoleRef<ILevelCounters>(*game);
    }
    guest->spawner = RoleRef<ICustomerSpawner>(*this);
    Adopt(*guest);
    object.SetActive(true);
    StartRoutine(SpawnLater(engine::Ref<CustomerController>(*guest)));
}

// Starts the guest's route one frame after it was made. The guest may be gone by then, so the
// routine holds a reference and looks it up again after the wait.
engine::Routine CustomerFactory::SpawnLater(engine::Ref<CustomerController> guest) {
    co_await engine::wait::NextFrame();
    CustomerController* customer = guest.get();
    if (!customer || customer->gameEnded()) {
        co_return;
    }
    // A station that takes the guest also takes over its route, so the routine ends here without
    // setting a state. Without a station the guest falls through to the line.
    if (customer->customerData.preCheckIn != 0) {
        if (IPreCheckInMachine* station = PreCheckInMachine.get()) {
            station->TakeCustomer(customer->gameObject());
            co_return;
        }
        engine::Log::Error(
            "spawner: a guest needs the pre-check-in station, which the level lacks; "
            "it goes straight to the check-in line");
    }
    // The state has to be set first, because TakeCustomer turns away a guest in any state but
    // PreCheckIn or PreCheckOut.
    customer->state = CustomerState::PreCheckIn;
    TakeCustomer(*customer);
}

// Gathers the rules afresh for each guest. Whatever source is absent leaves its fields at their
// defaults, and a missing loss count is taken as 0.
CustomerLevelRules CustomerFactory::RulesForGuests() const {
    CustomerLevelRules rules;
    if (const auto level = CurrentLevel()) {
        rules.hotel = level->chapter;
        rules.level = level->id;
        rules.objectiveId = level->objectiveId;
    }
    const PassHelperController* helpers = PassHelperController::Instance(engine());
    const DataController* data = DataController::Instance(engine());
    const int lostCount = data && data->gameData ? data->gameData->lostCount : 0;
    if (const HelperData* help = helpers ? helpers->GetHelperData(lostCount) : nullptr) {
        rules.greenTimePlus = static_cast<float>(help->greenTimePlus);
    }
    rules.coinMultiplier = static_cast<float>(ItemCoinMultiplier(engine()));
    rules.designUnit = designUnit;
    return rules;
}

// Builds the whole route in order: walk to the line, wait at the desk, walk out, be disposed of.
void CustomerFactory::TakeCustomer(CustomerController& guest) {
    if (guest.state != CustomerState::PreCheckIn && guest.state != CustomerState::PreCheckOut) {
        // Nobody would serve it in a line: rather than stand for ever and hold the entrance,
        // the guest leaves.
        engine::Log::Error("spawner: a guest was sent to the lines in state ",
                           static_cast<int>(guest.state), "; it leaves instead");
        RouteOut(guest);
        return;
    }
    // Only x is shifted: with the head at x = 100 and a design unit of 2, the guest heads for x =
    // 94.
    const engine::Vec3 approach = targetPos - engine::Vec3{kQueueApproach * designUnit, 0, 0};
    guest.AddCommand(std::make_unique<MoveToQueueCommand>(approach, *this));
    guest.AddCommand(GetReceiptWaitCommand());
    // The handlers hold a reference instead of a bare pointer, so they do nothing once the spawner
    // is gone.
    const engine::Ref<CustomerFactory> self(this);
    // Leaving happens in two steps: the timeout calls only for removal from the waiting list, and
    // removal from the unchecked list and the queue is left to the later animation event.
    guest.onWaitTimeOut.Add([self](CustomerController& customer) {
        if (CustomerFactory* factory = self.get()) {
            factory->RemoveCustomerFromWaiting(customer.gameObject());
        }
    });
    guest.onCompletedAnimTimeOut.Add([self](CustomerController& customer) {
        if (CustomerFactory* factory = self.get()) {
            factory->RemoveCustomerFromUnchecked(customer.gameObject());
            factory->RemoveCustomerFromQueue(customer.gameObject());
        }
    });
    RouteOut(guest);
}

// The walk out must be added before the disposal. Paying guests and guests turned away from the
// lines use this same ending.
void CustomerFactory::RouteOut(CustomerController& guest) {
    guest.AddCommand(GetMoveOutCommand(guest.gameObject()));
    guest.AddCommand(std::make_unique<DisposeCommand>());
}

std::unique_ptr<WaitCommand> CustomerFactory::GetReceiptWaitCommand() {
    float first = kDeskFallbackSeconds;
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const MachineData* desk = hotels ? hotels->GetMachineDataById(receiptTableId) : nullptr;
    if (desk && !desk->workTimes.empty()) {
        DataController* data = DataController::Instance(engine());
        const int level = data ? data->GetItemLevel(receiptTableId) : 1;
        const int last = static_cast<int>(desk->workTimes.size()) - 1;
        // Levels count from 1 and are clamped to the list: with three work times, level 2 takes
        // index 1, level 5 takes index 2 and level 0 takes index 0.
        first = desk->workTimes[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
    } else if (!deskMissingLogged_) {
        // The flag limits the error to one report per spawner, though every later guest still gets
        // the fallback time.
        deskMissingLogged_ = true;
        engine::Log::Error("spawner: the reception desk ", receiptTableId,
                           " has no work times in the catalogue; its first phase is ",
                           kDeskFallbackSeconds, " s");
    }
    // The clerk stands in when no desk object is set; with neither, the reference stays empty.
    engine::Ref<engine::GameObject> waitAt = deskObject;
    if (!waitAt) {
        if (AssistantCharacter* clerk = clerkCharacter.get()) {
            waitAt = engine::Ref<engine::GameObject>(clerk->gameObject());
        }
    }
    return std::make_unique<WaitCommand>(waitAt,
                                         WaitTimes{first, kDeskYellowSeconds, kDeskRedSeconds});
}

// The guest argument is not needed, because the callback is handed the walking object itself.
std::unique_ptr<Command> CustomerFactory::GetMoveOutCommand(engine::GameObject&) {
    const engine::Ref<CustomerFactory> self(this);
    return std::make_unique<MoveCommand>(disposePos, [self](engine::GameObject& actor) {
        if (CustomerFactory* factory = self.get()) {
            factory->RemoveCustomerFromUnchecked(actor);
        }
    });
}

}  // namespace velmora
