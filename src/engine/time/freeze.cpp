/*
 * Keeps the list of reasons for which game time is held stopped, one entry for each hold not yet
 * released. FreezeHolds owns the list through a shared pointer, while a FreezeHold carries a
 * pointer it must lock and the id of its entry, so a hold can outlive the list and its release
 * then does nothing. Holds are independent: releasing one leaves the others in place.
 * ReportOrphans only warns about entries whose owner or scene has gone; it does not release them.
 */
#include "engine/time/freeze.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

struct FreezeHold::Registry {
    struct Entry {
        std::uint64_t id = 0;
        std::string reason;
        // Tells an entry taken without an owner from one whose owner has since gone; the reference
        // alone is empty in both cases.
        bool owned = false;
        Ref<const GameObject> owner;
        Ref<const Scene> scene;
        // The names are copied when the hold is taken, because the log needs them after the
        // objects are gone.
        std::string ownerName;
        std::string sceneName;
        bool reported = false;
    };
    std::vector<Entry> entries;  // oldest first
    // Ids start at 1, as 0 marks a FreezeHold that holds nothing.
    std::uint64_t nextId = 1;

    void Erase(std::uint64_t id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
};

// The source is emptied so that one entry has one holder; a Release on the source then does
// nothing.
FreezeHold::FreezeHold(FreezeHold&& other) noexcept
    : registry_(std::move(other.registry_)), id_(other.id_) {
    other.registry_.reset();
    other.id_ = 0;
}

FreezeHold& FreezeHold::operator=(FreezeHold&& other) noexcept {
    if (this != &other) {
        // The current entry goes first: once the id is overwritten, no hold could remove it and
        // the freeze would stay.
        Release();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.registry_.reset();
        other.id_ = 0;
    }
    return *this;
}

bool FreezeHold::held() const {
    auto registry = registry_.lock();
    if (!registry || id_ == 0) {
        return false;
    }
    return std::any_of(registry->entries.begin(), registry->entries.end(),
                       [this](const Registry::Entry& e) { return e.id == id_; });
}

// Can be called again without harm, since the first call clears the id.
void FreezeHold::Release() {
    if (auto registry = registry_.lock(); registry && id_ != 0) {
        registry->Erase(id_);
    }
    registry_.reset();
    id_ = 0;
}

FreezeHolds::FreezeHolds() : registry_(std::make_shared<FreezeHold::Registry>()) {}

FreezeHolds::~FreezeHolds() = default;

FreezeHold FreezeHolds::Take(std::string reason) {
    FreezeHold::Registry::Entry entry;
    entry.id = registry_->nextId++;
    entry.reason = std::move(reason);
    registry_->entries.push_back(std::move(entry));
    return FreezeHold(registry_, registry_->entries.back().id);
}

FreezeHold FreezeHolds::Take(std::string reason, const GameObject& owner) {
    FreezeHold::Registry::Entry entry;
    entry.id = registry_->nextId++;
    entry.reason = std::move(reason);
    entry.owned = true;
    entry.owner = Ref<const GameObject>(owner);
    entry.scene = Ref<const Scene>(owner.scene());
    entry.ownerName = owner.name();
    entry.sceneName = owner.scene().name();
    registry_->entries.push_back(std::move(entry));
    return FreezeHold(registry_, registry_->entries.back().id);
}

bool FreezeHolds::any() const {
    return !registry_->entries.empty();
}

std::size_t FreezeHolds::count() const {
    return registry_->entries.size();
}

std::vector<std::string> FreezeHolds::reasons() const {
    std::vector<std::string> out;
    out.reserve(registry_->entries.size());
    for (const auto& e : registry_->entries) {
        out.push_back(e.reason);
    }
    return out;
}

void FreezeHolds::ReportOrphans() {
    for (auto& e : registry_->entries) {
        if (!e.owned || e.reported) {
            continue;
        }
        // The scene is tested before the owner, so when both are gone just the scene message is
        // logged. `reported` keeps later calls from repeating it.
        if (!e.scene) {
            e.reported = true;
            Log::Warn("Time: freeze '", e.reason, "' taken by '", e.ownerName,
                      "' is still held after its scene '", e.sceneName,
                      "' unloaded; game time stays stopped until it is released");
        } else if (!e.owner) {
            e.reported = true;
            Log::Warn("Time: freeze '", e.reason, "' taken by '", e.ownerName, "' (scene '",
                      e.sceneName,
                      "') is still held after that object was destroyed; game time stays stopped "
                      "until it is released");
        }
    }
}

}  // namespace engine
