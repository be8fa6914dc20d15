// The spawner's life in the level scene: finding its stations and rooms, the level's messages,
// the clerk's greeting, the guest lists and the count of guests who have finished.
#include "level/customer_factory.hpp"

#include <algorithm>
#include <string>

#include "core/audio_controller.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "data/pass_helper_controller.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/time.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/game_controller.hpp"
#include "stations/i_after_check_out_machine.hpp"
#include "stations/i_after_order_machine.hpp"
#include "stations/i_pre_check_in_machine.hpp"
#include "stations/i_pre_order_machine.hpp"
#include "stations/machine_base.hpp"
#include "stations/rest_room.hpp"

namespace velmora {

namespace {

// OnEnable subscribes to each of these. A type added here also needs a case in Handle, or it falls
// into the default and is ignored.
constexpr VekMessageType kSubscriptions[] = {
    VekMessageType::OnCustomerBecameFirst,
    VekMessageType::OnCustomerCheckin,
    VekMessageType::OnCustomerCheckout,
    VekMessageType::OnGameStart,
    VekMessageType::OnGameEnd,
};

// Every component of type T in the scene, inactive objects included, in tree order.
std::uint64_t GuestKey(engine::ObjectId id) {
    // Packs the generation into the high 32 bits and the index into the low ones: generation 2
    // with index 5 gives 0x200000005. Widening before the shift keeps the high bits, and ids that
    // share an index but not a generation get different keys.
    return (std::uint64_t{id.generation} << 32) | id.index;
}

// Root order and tree order carry through to the result, which FindStations relies on when a later
// station replaces an earlier one.
template <class T>
std::vector<T*> AllInScene(const engine::Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.Roots()) {
        if (engine::GameObject* object = root.get()) {
            for (T* component : object->GetComponentsInChildren<T>(true)) {
                found.push_back(component);
            }
        }
    }
    return found;
}

// Points `slot` at `station` when it plays that role; returns whether it did.
template <class Role>
bool Assign(RoleRef<Role>& slot, MachineBase& station) {
    // The role is found from the station's runtime type; when the cast fails, `slot` keeps what it
    // held, so an earlier station is not lost.
    if (auto* role = dynamic_cast<Role*>(&station)) {
        slot = RoleRef<Role>(*role);
        return true;
    }
    return false;
}

}  // namespace

void CustomerFactory::OnEnable() {
    // Starting from an empty list leaves one subscription per type, even if enabling happens
    // again.
    subscriptions_.clear();
    if (MessageManager* bus = MessageManager::instance(engine())) {
        for (VekMessageType type : kSubscriptions) {
            subscriptions_.push_back(bus->Subscribe(type, this));
        }
    }
    FindStations();
}

void CustomerFactory::OnDisable() {
    subscriptions_.clear();
    // The routines stop with the object; a later start begins the line updater afresh.
    passes_.clear();
    // Zero means that no updater is running; OnGameStart tests for it before starting one.
    lineUpdater_ = 0;
}

void CustomerFactory::FindStations() {
    // Each station takes the first role it plays; a later station of a kind replaces an earlier.
    for (MachineBase* station : AllInScene<MachineBase>(gameObject().scene())) {
        // The chain stops at the first role that fits, so a station playing both the pre-order and
        // after-order roles fills only PreOrderMachine. The order of the tests is therefore the
        // priority.
        if (!Assign(PreCheckInMachine, *station) && !Assign(PreOrderMachine, *station) &&
            !Assign(AfterOrderMachine, *station)) {
            Assign(AfterCheckOutMachine, *station);
        }
    }
}

void CustomerFactory::Start() {
    // Both lists are rebuilt from empty. customerIds follows the order of `templates`, so one
    // index fits both.
    restRooms.clear();
    for (RestRoom* room : AllInScene<RestRoom>(gameObject().scene())) {
        restRooms.emplace_back(*room);
    }
    customerIds.clear();
    for (const GuestTemplate& look : templates) {
        customerIds.push_back(look.id);
    }
}

void CustomerFactory::Update() {
    if (isRoomEffectActive &&
        time().gameMicros() - roomEffectMicros_ >= engine::SecondsToMicros(kRoomEffectSeconds)) {
        SetRoomFocusEffect(false);
    }
}

void CustomerFactory::Handle(const Message& message) {
    switch (message.type) {
        case VekMessageType::OnGameStart:
            totalCompletedCustomer = 0;
            totalSpawnedCustomer = 0;
            // A repeated start message resets the counts but must not launch a second updater
            // beside the running one.
            if (lineUpdater_ == 0) {
                lineUpdater_ = StartRoutine(LineUpdater());
            }
            break;
        case VekMessageType::OnGameEnd:
            // Spawn passes, pending spawns, the line updater and check-outs all end here; the
            // guests walk out by themselves.
            StopAllRoutines();
            passes_.clear();
            // Without this reset the next OnGameStart would take the stopped updater for a running
            // one and never start it again.
            lineUpdater_ = 0;
            lines.EndOfGame();
            // alive_ and byId_ are kept on purpose: guests still walking out can be looked up by
            // id, and DisposeCustomer counts them when they go.
            active_.clear();
            break;
        case VekMessageType::OnCustomerBecameFirst:
        case VekMessageType::OnCustomerCheckin:
        case VekMessageType::OnCustomerCheckout:
            // All three messages carry the guest's position, which is where the greeting is
            // directed; without a clerk they have no effect.
            if (AssistantCharacter* clerk = clerkCharacter.get()) {
                GreetGuest(*clerk, clerkPos, message.Position(), designUnit);
            }
            break;
        default:
            break;
    }
}

// The running game's level comes first, then the one held by the level data. The result can be
// null, so callers must check it. Sharing ownership keeps the level alive while a caller reads it.
std::shared_ptr<const LevelData> CustomerFactory::CurrentLevel() const {
    if (const GameController* game = GameController::Instance(engine());
        game && game->currentLevel) {
        return game->currentLevel;
    }
    const LevelDataController* levels = LevelDataController::Instance(engine());
    return levels ? levels->currentLevel : nullptr;
}

// Starts from the level's cap, or the default of LevelData when there is no level, and lets the
// helper entry for the current lost count adjust it. Without game data the lost count is taken as
// 0; without a helper entry the level's cap stands.
int CustomerFactory::EntranceCap() const {
    const auto level = CurrentLevel();
    const int levelCap = level ? level->maxQueueCount : LevelData{}.maxQueueCount;
    const PassHelperController* helpers = PassHelperController::Instance(engine());
    const DataController* data = DataController::Instance(engine());
    const int lostCount = data && data->gameData ? data->gameData->lostCount : 0;
    const HelperData* help = helpers ? helpers->GetHelperData(lostCount) : nullptr;
    return help ? help->MaxQueue(levelCap) : levelCap;
}

// Null covers both an id that was never adopted or is already disposed, and a guest object that
// has died while still listed.
CustomerController* CustomerFactory::Guest(engine::ObjectId id) const {
    const auto it = byId_.find(GuestKey(id));
    return it == byId_.end() ? nullptr : it->second.get();
}

// Enters a new guest into every record that DisposeCustomer later clears. Call it once per guest:
// a second call would list the guest twice in alive_ and active_.
void CustomerFactory::Adopt(CustomerController& guest) {
    const engine::ObjectId id = guest.gameObject().objectId();
    alive_.emplace_back(guest);
    byId_[GuestKey(id)] = engine::Ref<CustomerController>(guest);
    active_.push_back(id);
    lines.AddToUnchecked(id);
}

// Guests come in order of adoption. Entries whose object is gone are skipped here and purged at
// the next disposal.
std::vector<CustomerController*> CustomerFactory::activeCustomers() const {
    std::vector<CustomerController*> guests;
    guests.reserve(alive_.size());
    for (const auto& ref : alive_) {
        if (CustomerController* guest = ref.get()) {
            guests.push_back(guest);
        }
    }
    return guests;
}

CustomerState CustomerFactory::StateOf(engine::ObjectId id) const {
    const CustomerController* guest = Guest(id);
    // A guest that no longer exists reads as Done, so callers need no separate check for it.
    return guest ? guest->state : CustomerState::Done;
}

void CustomerFactory::AddCustomerToQueue(engine::GameObject& guest) {
    const auto* customer = guest.GetComponent<CustomerController>();
    if (!customer) {
        return;
    }
    lines.AddToQueue(guest.objectId(), customer->state);
    // The walk to the line goes straight to the guest's place.
    LayOutLine(lines.queueCustomers(), inSlots_, targetPos, slotStep);
    // Both lines are laid out again because this method does not look at which of them took the
    // guest.
    LayOutLine(lines.queueOutCustomers(), outSlots_, targetOutPos, slotOutStep);
}

void CustomerFactory::AddCustomerToWaiting(engine::GameObject& guest) {
    PlaySfx(guestCheckInClip);
    if (const auto* customer = guest.GetComponent<CustomerController>()) {
        lines.AddToWaiting(guest.objectId(), customer->state);
    }
}

void CustomerFactory::RemoveCustomerFromWaiting(engine::GameObject& guest) {
    lines.RemoveFromWaiting(guest.objectId());
}

void CustomerFactory::RemoveCustomerFromQueue(engine::GameObject& guest) {
    lines.RemoveFromQueue(guest.objectId());
}

void CustomerFactory::AddCustomerToUnchecked(engine::GameObject& guest) {
    lines.AddToUnchecked(guest.objectId());
}

void CustomerFactory::RemoveCustomerFromUnchecked(engine::GameObject& guest) {
    lines.RemoveFromUnchecked(guest.objectId());
}

int CustomerFactory::GetQueueIndex(const engine::GameObject& guest) const {
    return lines.QueueIndex(guest.objectId());
}

void CustomerFactory::DisposeCustomer(engine::GameObject& guest) {
    // The id is read first, since all the bookkeeping below needs it and the object is given up
    // for destruction at the end.
    const engine::ObjectId id = guest.objectId();
    lines.RemoveEverywhere(id);
    active_.erase(std::remove(active_.begin(), active_.end(), id), active_.end());
    // erase returns 1 only for the call that really removes the guest, so a second disposal of the
    // same guest leaves the count alone.
    if (byId_.erase(GuestKey(id)) > 0) {
        // Counted once, however the guest went (its disposal command or its destruction).
        ++totalCompletedCustomer;
    }
    // Also sweeps out entries of guests that died some other way, which keeps alive_ from
    // collecting dead Refs.
    std::erase_if(alive_, [&](const engine::Ref<CustomerController>& ref) {
        const CustomerController* customer = ref.get();
        return !customer || customer->gameObject().objectId() == id;
    });
    engine().Destroy(&guest);
}

void CustomerFactory::PlaySfx(const std::string& clip) {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(clip);
    }
}

void CustomerFactory::HashState(engine::StateHasher& hasher) const {
    // The order of the values is part of the hash, so two games can be compared only if both feed
    // them in this same order.
    hasher.Int(totalCompletedCustomer).Int(totalSpawnedCustomer).Int(spawnNumber_);
    hasher.Bool(isRoomEffectActive).Int(static_cast<std::int64_t>(alive_.size()));
    // Guests by their spawn number, which every game of the same session gives them alike.
    lines.HashState(hasher, [this](engine::ObjectId id) -> std::int64_t {
        const CustomerController* guest = Guest(id);
        if (!guest) {
            return -1;
        }
        const std::string& name = guest->gameObject().name();
        // Reads the first run of digits in the name: "Guest12" gives 12, and a name without digits
        // gives 0. An id with no living guest gives -1, which keeps it apart from both. Renaming
        // guests would therefore change the hash.
        const std::size_t digits = name.find_first_of("0123456789");
        return digits == std::string::npos ? 0 : std::stoll(name.substr(digits));
    });
}

}  // namespace velmora
