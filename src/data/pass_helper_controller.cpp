/*
 * Loads a table of entries in OnRegistered, from a remote value or the shipped document, and later
 * picks one by the player's losses.
 */
#include "data/pass_helper_controller.hpp"

#include "data/content_error.hpp"
#include "data/remote_document.hpp"
#include "data/tuning_json.hpp"
#include "engine/engine.hpp"
#include "online/game_services.hpp"

namespace velmora {

namespace {

constexpr const char* kDocument = "guarantee_pass_data";

const HelperData* FindId(const PassHelper& table, int id) {
    for (const HelperData& entry : table.passHelpers) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

void PassHelperController::OnRegistered() {
    auto shipped = engine().assets().Load(kDocument);
    if (!shipped) {
        throw ContentError(kDocument, "", "the shipped document is missing");
    }
    passHelpers = ParseRemoteOrShipped(engine().system<GameServices>(), kDocument, shipped->text,
                                       shipped->path, TuningJson::ParsePassHelper);
}

const HelperData* PassHelperController::GetHelperData(int lostCount) const {
    if (const HelperData* exact = FindId(passHelpers, lostCount)) {
        return exact;
    }
    // The ids are taken to run from 0 to size - 1, so the size gives the last id: with ids 0 to 3,
    // a count of 7 gets entry 3. An empty table makes `last` -1 and yields null.
    const int last = static_cast<int>(passHelpers.passHelpers.size()) - 1;
    if (last >= 0 && lostCount > last) {
        return FindId(passHelpers, last);
    }
    return nullptr;
}

}  // namespace velmora
