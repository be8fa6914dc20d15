// The player's save as it comes off the disk: container, scramble, record, then the merge with
// the shipped catalogue. Anything may be refused with an exception (the loader then sets the file
// aside); nothing may crash, and a record that loads must survive its own round trip.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "data/data_controller.hpp"
#include "data/game_data.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string key = velmora::DataController::BuildKey();
    const fuzz::Catalogue& catalogue = fuzz::ShippedCatalogue();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    velmora::GameData record;
    try {
        record = velmora::GameData::FromJson(velmora::DataController::DecodeRecord(bytes, key));
        record.UpdateGamedata(catalogue.hotels, catalogue.levels, catalogue.boosts);
    } catch (const std::exception&) {
        return 0;
    }
    // What the game writes back it must be able to read back unchanged.
    const std::string written = record.ToJson();
    const velmora::GameData again = velmora::GameData::FromJson(written);
    if (!(again == record)) {
        std::abort();
    }
    const std::string container = velmora::DataController::EncodeRecord(written, key);
    if (velmora::DataController::DecodeRecord(container, key) != written) {
        std::abort();
    }
    return 0;
}
