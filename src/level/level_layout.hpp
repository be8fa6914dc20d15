#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/nav/trigger_zone.hpp"

namespace velmora {

// Which station class plays a placed station. A hotel's catalogue names its stations; the layout
// says which class each one is, so the level builder knows what to create.
enum class StationKind {
    RestRoom,               // guest room: check-in, in-room orders, cleaning
    CleanRoom,              // hands the clerk the cleaning item
    CheeseMachine,          // turns one of several inputs into its product
    KebabMachine,           // makes its product from nothing
    ToppingMachine,         // turns its one input into its product
    AutoCooker,             // loaded with an input, cooks a batch by itself
    TakeAwayMachine,        // pick-up point of an AutoCooker or WaterManualMachine
    WaterMachine,           // dispenser that refills itself
    WaterManualMachine,     // clerk fills drinks one by one
    WelcomeGate,            // gate before the reception: guests queue, the clerk opens it, they pay
    Fireplace,              // warms frozen guests before check-in; burns logs from its stock
    FlowerGarden,           // serves checked-in guests on their way to the room
    SouvenirStall,          // sells to guests between their room and check-out, from its stock
    SouvenirRefillMachine,  // refill point of a stocked station (fireplace, stall)
    FlowerPotRoom,          // a guest room's flower pot
    FlowerPotSpawn,         // flower stand: holds one fresh flower at the level start
    FloatStorage,           // hands departing guests a float
    TaxiMachine,            // calls a taxi for departing guests
};

// The name the layout document uses for `kind` ("RestRoom", ...).
std::string_view StationKindName(StationKind kind);
std::optional<StationKind> StationKindFromName(std::string_view name);

// A closed outline on the floor. Points are world units (reference pixels of the 1280x720 view,
// y down); the last point repeats the first.
struct LayoutOutline {
    std::string name;
    std::vector<engine::Vec2> points;
};

// One of the two reception lines: guests stand at head + slotStep * i, i = 0 .. slots - 1.
struct LayoutLine {
    std::string name;    // the tappable object's name ("CheckInLine")
    std::string sprite;  // its picture
    engine::Vec2 head;
    engine::Vec2 slotStep;  // world units from one place to the next
    int slots = 8;          // places the floor holds for this line

    engine::Vec2 SlotPos(int i) const { return head + slotStep * static_cast<float>(i); }
};

// A tagged trigger area ("WaitPointIn", "WaitPointOut"), in world units.
struct LayoutZone {
    std::string tag;
    engine::TriggerShape shape = engine::TriggerShape::Rectangle;
    engine::Vec2 center;
    engine::Vec2 size;  // rectangle width and height
    float radius = 0;   // circle
};

// One guest look the spawner chooses from.
struct GuestTemplate {
    std::int32_t id = 0;
    std::string look;                // sprite of the guest's body
    std::int32_t commandLength = 8;  // slots of the guest's command ring
};

// A station or room placed on the floor.
struct LayoutStation {
    std::int32_t id = 0;  // catalogue id: a room's RoomData id or a station's MachineData id
    StationKind kind = StationKind::KebabMachine;
    std::string name;                    // the scene object's name, unique in the level ("Room_3")
    std::string sprite;                  // the unlocked look
    engine::Vec2 position;               // where the station stands (its picture's feet)
    engine::Vec2 target;                 // where the clerk stands to work at it
    std::vector<std::int32_t> itemIds;   // products handed out
    std::vector<std::int32_t> inputIds;  // inputs the clerk brings (entry i makes itemIds[i])
    std::int32_t cleanRoomId = 0;        // RestRoom: the cleaning station
    std::int32_t cleanItemId = 0;        // RestRoom and CleanRoom: the cleaning item
    // TakeAwayMachine: the producer it serves; SouvenirRefillMachine: the station it restocks;
    // FlowerPotRoom: the room the pot belongs to.
    std::int32_t sourceId = 0;
    std::int32_t refillItemId = 0;  // SouvenirRefillMachine: the item the clerk brings
    std::int32_t rottenItemId = 0;  // FlowerPotRoom, FlowerPotSpawn: what a fresh flower wilts into
    std::int32_t stock = 0;         // Fireplace: logs after a refill (0: the class's own default)
    // Queue stations: the head place (the centre of a two-sided queue), world units.
    std::optional<engine::Vec2> queueHead;
    // Straight queues: design units from one place to the next (x right, y down); none: the
    // class's own step.
    std::optional<engine::Vec2> queueStep;
    engine::Vec2 exitPos;       // FloatStorage: where served guests leave; TaxiMachine: where
                                // taxis drive off to
    engine::Vec2 vehicleStart;  // TaxiMachine: where a called taxi appears
    engine::Vec2 vehicleStop;   // TaxiMachine: where the taxi stops and its guest boards

    // Whether several stations of the layout may share this one's catalogue id (the pots of the
    // rooms, the stands of one flower station).
    bool SharesId() const {
        return kind == StationKind::FlowerPotRoom || kind == StationKind::FlowerPotSpawn;
    }
};

// A still picture of the hotel's decoration (trees, rugs, windows), drawn behind everything
// standing on the floor unless `standing` (then sorted by its feet like a station).
struct LayoutDecor {
    std::string sprite;
    engine::Vec2 position;  // world units: the picture's pivot
    engine::Vec2 size;      // world units; (0, 0): the sprite's own size
    bool standing = false;
};

// The floor plan of one hotel, shared by all its levels: walkable floor, the guests' road
// through the reception, trigger zones, guest looks and every station.
struct LevelLayout {
    std::int32_t hotelId = 0;
    // World units of one design unit, the length the game's rule distances are given in (the
    // clerk's 0.2-unit snap to a work place, the 4-unit search for a walkable line slot).
    float designUnit = 80;
    float centerX = 640;  // the level's centre line: rooms left of it face right
    std::string floorSprite = "bg_hotel_floor";  // the picture under the whole view
    std::vector<LayoutDecor> decor;

    std::vector<LayoutOutline> floorAreas;  // wound clockwise on screen
    std::vector<LayoutOutline> obstacles;   // wound counter-clockwise on screen, inside an area

    engine::Vec2 spawnPos;            // where guests appear
    engine::Vec2 disposePos;          // where guests leave
    std::int32_t receiptTableId = 0;  // MachineData id of the reception desk
    std::string deskName;
    std::string deskSprite;
    engine::Vec2 deskPos;
    engine::Vec2 clerkPos;  // the clerk's place behind the desk
    // The clerk's task ring holds clerkCommandLength * clerkCommandRatio tasks.
    std::int32_t clerkCommandLength = 4;
    std::int32_t clerkCommandRatio = 1;
    LayoutLine checkInLine;
    LayoutLine checkOutLine;
    std::vector<LayoutZone> zones;
    std::vector<GuestTemplate> guests;
    std::vector<LayoutStation> stations;

    const LayoutStation* FindStation(std::int32_t id) const;
};

// Reads a layout document. Malformed text, a missing field or a field of the wrong kind throws
// ContentError naming `document` and the field ("/stations/3/kind").
LevelLayout ReadLevelLayout(std::string_view text, const std::string& document);

// The document that holds a hotel's layout, by its scene base name: "Scenes/Hotel_1".
std::string LevelLayoutDocument(const std::string& sceneName);

}  // namespace velmora
