#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Names one scene object for as long as it lives: a slot of the object table and the generation
// the slot had when the object took it. Freeing the slot moves its generation on, so every id of
// the old object then reads dead without any count being kept.
struct ObjectId {
    std::uint32_t index = 0;  // 0: no object
    std::uint32_t generation = 0;

    friend bool operator==(ObjectId, ObjectId) = default;
};

// The process-wide table of live objects. Several engines may run on several threads at once, so
// the slots live in chunks that never move or go away; taking and giving back a slot takes a
// mutex, while asking whether an id is alive is two plain loads (acquire loads compile to
// ordinary moves on the machines we ship on), with no shared count touched.
class ObjectTable {
public:
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;  // slots per chunk
    static constexpr std::uint32_t kMaxChunks = 1u << 12;          // 16.7 million slots in all

    static ObjectId Allocate();
    // Kills `id` (a no-op for an id that is empty or already dead) and recycles its slot.
    static void Free(ObjectId id);

    static bool Alive(ObjectId id) noexcept {
        if (id.index == 0) {
            return false;
        }
        const Slot* chunk = chunks_[id.index >> kChunkBits].load(std::memory_order_acquire);
        return chunk[id.index & (kChunkSize - 1)].generation.load(std::memory_order_acquire) ==
               id.generation;
    }

    // Slots in use right now, over every engine in the process.
    static std::uint32_t LiveCount();

private:
    struct Slot {
        std::atomic<std::uint32_t> generation{0};
        std::uint32_t nextFree = 0;  // touched only under the table's mutex
    };

    static std::atomic<Slot*> chunks_[kMaxChunks];
};

}  // namespace engine
