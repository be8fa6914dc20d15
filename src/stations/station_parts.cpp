/*
 * Assembles the scene objects a station consists of: its two looks with the tap area, clocks,
 * task-number tag and rows of item places. The builders hang children under the object they create
 * or are given and scale design units by designUnit. Clock faces, the tag's label and the place
 * sets are created inactive, so they stay unseen until something activates them. Lower z is nearer
 * the camera, hence the small negative offsets, and sorting orders put clock faces at 5, the badge
 * at 6 and its number at 7. WireTap comes last for a station, since it needs both the TapTarget
 * and the station component.
 */
#include "stations/station_parts.hpp"

#include <string>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_text.hpp"
#include "level/command_index_tag.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

namespace {

constexpr const char* kRoomPrefix = "room_";
constexpr const char* kRoomLocked = "room_locked";
constexpr const char* kLockIcon = "icon_lock";
constexpr const char* kPlaceSprite = "station_place";
constexpr const char* kTagSprite = "tag_badge";

// Design units.
constexpr float kLockIconSize = 0.5f;
constexpr float kClockSize = 0.55f;
constexpr float kTagSize = 0.4f;
constexpr float kTagHeight = 2.0f;   // above the station's feet
constexpr float kPlaceWidth = 0.5f;  // the plate keeps its picture's 80 : 36 shape
constexpr float kPlaceDepth = 0.225f;
// Slightly more than kPlaceWidth, so neighbouring plates keep a gap of 0.05 design units.
constexpr float kPlaceStep = 0.55f;   // from one place to the next
constexpr float kPlaceHeight = 1.1f;  // above the station's feet

// Depth steps towards the camera (lower z is nearer).
constexpr float kFront = 0.01f;

// The tag writes its numbers into a Text, which only a canvas draws; this copies them into the
// label's WorldText while the label is shown.
class TagLabel : public engine::Component {
public:
    engine::Ref<engine::Text> source;
    engine::Ref<engine::WorldText> label;

protected:
    // Compares before assigning, so the world text is touched only when the number really changed.
    void LateUpdate() override {
        const engine::Text* text = source.get();
        engine::WorldText* world = label.get();
        if (text && world && world->text != text->text) {
            world->text = text->text;
        }
    }
};

// A sprite the catalog does not know counts as pivoted at its centre, which makes the centre
// offsets computed from it zero.
engine::Vec2 PivotOf(engine::Engine& engine, const std::string& sprite) {
    if (const auto* described = engine.system<engine::SpriteCatalog>().Find(sprite)) {
        return described->pivot;
    }
    return {0.5f, 0.5f};
}

engine::SpriteRenderer& AddPicture(engine::GameObject& object, const std::string& sprite) {
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.sprite = sprite;
    return picture;
}

}  // namespace

engine::GameObject& BuildStationObject(engine::Scene& scene, const std::string& name,
                                       const std::string& sprite, engine::Vec3 position,
                                       float designUnit) {
    engine::GameObject& root = scene.CreateRoot(name);
    root.transform().SetPosition(position);

    // The order of these two calls matters: it makes "Locked" child 0 and "Unlocked" child 1.
    engine::GameObject& locked = root.CreateChild("Locked");
    engine::GameObject& unlocked = root.CreateChild("Unlocked");
    engine::SpriteRenderer& picture = AddPicture(unlocked, sprite);
    // Measured once from the unlocked picture, then reused for the locked room, the lock's
    // position and the tap area, so they all agree.
    const engine::Vec2 size = picture.DrawSize();

    // rfind with start 0 can match only at the beginning: "room_2" is a room, "big_room_2" is not.
    if (sprite.rfind(kRoomPrefix, 0) == 0) {
        // Forced to the room's own size, so that unlocking does not change the area the picture
        // covers.
        AddPicture(locked, kRoomLocked).size = size;
    } else {
        engine::SpriteRenderer& grey = AddPicture(locked, sprite);
        grey.material = engine::Material::Disabled();
        engine::GameObject& lock = locked.CreateChild("Lock");
        // With pivot (0.5, 1) and size 2 by 3 the lock lands at x 0, y -1.5, which is half the
        // picture's height above the feet because negative y points up.
        const engine::Vec2 pivot = PivotOf(root.engine(), sprite);
        // In front of the picture's centre.
        lock.transform().SetLocalPosition(
            {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, -kFront});
        AddPicture(lock, kLockIcon).size = {kLockIconSize * designUnit, kLockIconSize * designUnit};
    }

    auto& tap = root.AddComponent<engine::TapTarget>();
    const engine::Vec2 pivot = PivotOf(root.engine(), sprite);
    tap.hitSize = size;
    // The hit rectangle is centred on the object plus this offset; the picture hangs from its
    // pivot, so its centre lies this far from the feet.
    tap.hitOffset = {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    return root;
}

// Each call adds one more listener, so wiring a station twice would run OnSelect twice per tap. An
// object without a TapTarget is left as it is.
void WireTap(MachineBase& station) {
    auto* tap = station.gameObject().GetComponent<engine::TapTarget>();
    if (!tap) {
        return;
    }
    // The listener captures this weak reference instead of the station itself, so it never calls
    // into a destroyed station.
    engine::Ref<MachineBase> weak(station);
    tap->onSelect
        .AddListener([weak] {
            if (MachineBase* live = weak.get()) {
                live->OnSelect();
            }
        })
        .Release();  // lives as long as the TapTarget, which lives with the station
}

// The controller sits on the parent object, which stays active; only the faces below it are
// hidden, so hiding a face does not disable the controller.
RoundClockController& BuildRoundClock(engine::GameObject& parent, const char* name,
                                      engine::Vec3 local, float designUnit) {
    engine::GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalPosition(local);
    auto& clock = object.AddComponent<RoundClockController>();
    const float side = kClockSize * designUnit;
    for (int face = 0; face < RoundClockController::kFaces; ++face) {
        engine::GameObject& faceObject = object.CreateChild("Face" + std::to_string(face), false);
        auto& picture = AddPicture(faceObject, "clock_face_" + std::to_string(face));
        picture.size = {side, side};
        picture.sortingOrder = 5;
        // Stored under its own number, so index i in clocks is the face with sprite
        // "clock_face_i".
        clock.clocks[static_cast<std::size_t>(face)] = engine::Ref<engine::GameObject>(faceObject);
    }
    return clock;
}

CommandIndexTag& BuildIndexTag(engine::GameObject& parent, float designUnit) {
    engine::GameObject& object = parent.CreateChild("IndexTag");
    // Up is negative y. Two depth steps keep the tag in front of the places, which sit one step
    // forward.
    object.transform().SetLocalPosition({0, -kTagHeight * designUnit, -2 * kFront});
    auto& tag = object.AddComponent<CommandIndexTag>();
    // The label is a separate child so that it can be hidden while the CommandIndexTag on its
    // parent stays active.
    engine::GameObject& label = object.CreateChild("Label", false);
    auto& badge = AddPicture(label, kTagSprite);
    badge.size = {kTagSize * designUnit, kTagSize * designUnit};
    badge.sortingOrder = 6;
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 0.3f * designUnit;
    tag.indexTag = engine::Ref<engine::Text>(text);
    auto& world = label.AddComponent<engine::WorldText>();
    world.fontSize = 0.3f * designUnit;
    world.sortingOrder = 7;
    world.outline = true;
    // Joins the two texts: the tag writes to the Text, the player sees the WorldText.
    auto& mirror = label.AddComponent<TagLabel>();
    mirror.source = engine::Ref<engine::Text>(text);
    mirror.label = engine::Ref<engine::WorldText>(world);
    return tag;
}

std::vector<engine::Ref<engine::GameObject>> BuildPlaceSets(engine::GameObject& parent,
                                                            const std::vector<int>& counts,
                                                            float designUnit) {
    std::vector<engine::Ref<engine::GameObject>> sets;
    sets.reserve(counts.size());
    for (std::size_t level = 0; level < counts.size(); ++level) {
        // Names count from 1 while the returned vector counts from 0: sets[0] is "Places_1".
        engine::GameObject& set = parent.CreateChild("Places_" + std::to_string(level + 1), false);
        set.transform().SetLocalPosition({0, -kPlaceHeight * designUnit, -kFront});
        // A zero or negative count still yields an empty set, so the index of each later set keeps
        // matching its level.
        const int count = counts[level] > 0 ? counts[level] : 0;
        for (int k = 0; k < count; ++k) {
            engine::GameObject& place = set.CreateChild("Place_" + std::to_string(k));
            // Centres the row on the set: three places get offsets -1, 0 and 1, two get -0.5 and
            // 0.5, which is x -0.275 and 0.275 at designUnit 1.
            const float offset = (static_cast<float>(k) - static_cast<float>(count - 1) / 2.0f);
            place.transform().SetLocalPosition({offset * kPlaceStep * designUnit, 0, 0});
            AddPicture(place, kPlaceSprite).size = {kPlaceWidth * designUnit,
                                                    kPlaceDepth * designUnit};
        }
        sets.emplace_back(set);
    }
    return sets;
}

void ShowPart(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (part) {
        part->SetActive(shown);
    }
}

}  // namespace velmora
