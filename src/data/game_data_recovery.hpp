#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/game_data.hpp"

namespace velmora {

// The copies of the player's record the data folder holds, as read from disk (absent: no such
// file, or one that could not be read and must be left alone).
struct StoredRecordCopies {
    std::optional<std::string> data;    // "data.dat": the scrambled record in its container
    std::optional<std::string> backup;  // "data.dat.bak": the record before the last write
    std::optional<std::string> plain;   // "errordata.json": the plain text of the last write
};

enum class RecordSource {
    Data,         // "data.dat", as written
    Backup,       // "data.dat.bak", because "data.dat" was damaged
    Plain,        // "errordata.json", because neither container was sound
    DamagedData,  // "data.dat" read field by field although its digest does not match: no
                  // sound copy was left, and a record with a damaged value keeps more progress
                  // than a new one
    Fresh,        // nothing could be read: start anew
};

// Which copy to load, and what to do with the others.
struct RecoveredRecord {
    RecordSource source = RecordSource::Fresh;
    std::optional<GameData> record;     // absent when starting anew
    FieldRepairs repairs;               // what the chosen copy needed mended
    std::vector<std::string> problems;  // why each copy passed over was refused
    // Copies that were read and not taken as they are: set them aside before the first save
    // overwrites them.
    bool setAsideData = false;
    bool setAsideBackup = false;
    bool setAsidePlain = false;
};

// Chooses the newest sound copy: "data.dat" when its digest matches (or it has none, as older
// builds wrote it), else "data.dat.bak" likewise, else "errordata.json", else "data.dat" despite
// its digest when it still reads as a record, else nothing. Never throws.
RecoveredRecord RecoverRecord(const StoredRecordCopies& copies, const std::string& key,
                              const engine::json::ReadLimits& limits = {});

}  // namespace velmora
