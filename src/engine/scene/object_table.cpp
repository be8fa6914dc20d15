#include "engine/scene/object_table.hpp"

#include <mutex>
#include <new>
#include <stdexcept>

namespace engine {
namespace {

// Zero-initialised before any constructor runs, so objects built during static initialisation
// find the table ready.
constinit std::mutex tableMutex;
constinit std::uint32_t freeHead = 0;   // first free slot, 0: none
constinit std::uint32_t slotsUsed = 1;  // slots handed out so far; slot 0 is never used
constinit std::uint32_t liveCount = 0;

}  // namespace

constinit std::atomic<ObjectTable::Slot*> ObjectTable::chunks_[ObjectTable::kMaxChunks] = {};

ObjectId ObjectTable::Allocate() {
    std::lock_guard lock(tableMutex);
    std::uint32_t index = freeHead;
    if (index != 0) {
        Slot* chunk = chunks_[index >> kChunkBits].load(std::memory_order_relaxed);
        freeHead = chunk[index & (kChunkSize - 1)].nextFree;
    } else {
        index = slotsUsed;
        std::uint32_t chunkIndex = index >> kChunkBits;
        if (chunkIndex >= kMaxChunks) {
            throw std::length_error("object table is full");
        }
        if (chunks_[chunkIndex].load(std::memory_order_relaxed) == nullptr) {
            // Chunks live as long as the process: a stale id may still be asked about.
            chunks_[chunkIndex].store(new Slot[kChunkSize], std::memory_order_release);
        }
        ++slotsUsed;
    }
    ++liveCount;
    Slot* chunk = chunks_[index >> kChunkBits].load(std::memory_order_relaxed);
    return ObjectId{index,
                    chunk[index & (kChunkSize - 1)].generation.load(std::memory_order_relaxed)};
}

void ObjectTable::Free(ObjectId id) {
    if (id.index == 0) {
        return;
    }
    std::lock_guard lock(tableMutex);
    Slot& slot = chunks_[id.index >> kChunkBits].load(
        std::memory_order_relaxed)[id.index & (kChunkSize - 1)];
    std::uint32_t generation = slot.generation.load(std::memory_order_relaxed);
    if (generation != id.generation) {
        return;
    }
    --liveCount;
    slot.generation.store(generation + 1, std::memory_order_release);
    if (generation + 1 == UINT32_MAX) {
        return;  // worn out: retiring the slot keeps an old id from ever matching again
    }
    slot.nextFree = freeHead;
    freeHead = id.index;
}

std::uint32_t ObjectTable::LiveCount() {
    std::lock_guard lock(tableMutex);
    return liveCount;
}

}  // namespace engine
