#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace velmora {

class CommandIndexTag;
class MachineBase;
class RoundClockController;

// Builders of the scene objects every station is made of, shared by the level scene builder and
// the station tests. Sizes are given in design units (`designUnit` world units each).

// The station's object, a root of `scene` named `name` at `position` (its picture's feet):
// child 0 "Locked" is the locked look (the sprite "room_locked" for a room picture, "room_*",
// else the picture greyed with the "icon_lock" sprite in front of it), child 1 "Unlocked" carries
// the picture's SpriteRenderer. The root's TapTarget covers the picture's whole draw size, so a
// tap anywhere on the picture is a tap on the station. Both looks start active; the station's
// initialisation shows exactly one.
engine::GameObject& BuildStationObject(engine::Scene& scene, const std::string& name,
                                       const std::string& sprite, engine::Vec3 position,
                                       float designUnit);

// Connects the TapTarget on the station's object to its OnSelect. The connection lives as long
// as the TapTarget and holds the station weakly: a tap after the station went does nothing. Wire
// each station once.
void WireTap(MachineBase& station);

// A work or patience clock: a child `name` of `parent` at `local` with three faces, children
// "Face0".."Face2" (sprites "clock_face_0".."clock_face_2"), hidden until the clock shows one.
// The controller pushes its fill into the shown face's sprite.
RoundClockController& BuildRoundClock(engine::GameObject& parent, const char* name,
                                      engine::Vec3 local, float designUnit);

// The task-number tag above a station: a child "IndexTag" of `parent` with the CommandIndexTag,
// whose label object "Label" (a "tag_badge" sprite, the tag's Text and a WorldText that draws
// it) is hidden until the clerk has tasks for the station.
CommandIndexTag& BuildIndexTag(engine::GameObject& parent, float designUnit);

// One set of item places per station level: child i "Places_<i+1>" of `parent` holds counts[i]
// places "Place_<k>" (sprite "station_place") in a row on the station's counter. Every set starts
// hidden; the station shows the set of its level. Finished items are made children of a place.
std::vector<engine::Ref<engine::GameObject>> BuildPlaceSets(engine::GameObject& parent,
                                                            const std::vector<int>& counts,
                                                            float designUnit);

// Shows or hides an optional part of a station (its smoke, its tick); nothing when it has none.
void ShowPart(const engine::Ref<engine::GameObject>& part, bool shown);

}  // namespace velmora
