/*
 * Picks the player's record from up to three stored copies. Each copy that is present is decoded
 * into an attempt holding either a parsed record or the reason there is none, and the first
 * acceptable one is returned at once. A refused copy leaves a problem text and a set-aside flag in
 * the result, so a later success still reports the earlier failures. The code works on bytes
 * already in memory and only sets flags; it moves no file itself.
 */
#include "data/game_data_recovery.hpp"

#include <exception>

#include "core/utils.hpp"
#include "data/nrbf_string.hpp"
#include "engine/json/json_reader.hpp"

namespace velmora {

namespace {

// Without a record, the problem text says why; a record can also be present while its digest
// differs.
struct Attempt {
    std::optional<GameData> record;
    FieldRepairs repairs;
    NrbfString::Digest digest = NrbfString::Digest::Absent;
    std::string problem;
};

Attempt ReadJson(const std::string& json, const engine::json::ReadLimits& limits) {
    Attempt attempt;
    try {
        attempt.record = GameData::FromJson(json, attempt.repairs, limits);
    } catch (const std::exception& error) {
        attempt.problem = error.what();
        // Drops repairs noted before the throw, so they cannot pass for those of a usable record.
        attempt.repairs = {};
    }
    return attempt;
}

Attempt ReadContainer(const std::string& bytes, const std::string& key,
                      const engine::json::ReadLimits& limits) {
    NrbfString::Checked checked;
    std::string json;
    try {
        checked = NrbfString::DecodeChecked(bytes);
        // Unscrambling refuses text that is not UTF-8, as a damaged container may hold.
        json = Utils::XOROperator(checked.text, key);
    } catch (const std::exception& error) {
        Attempt attempt;
        attempt.problem = error.what();
        return attempt;
    }
    Attempt attempt = ReadJson(json, limits);
    // Set after parsing because ReadJson returns a new attempt whose digest is Absent.
    attempt.digest = checked.digest;
    return attempt;
}

// An absent digest is accepted; only a mismatch or a missing record refuses the copy.
bool Sound(const Attempt& attempt) {
    return attempt.record && attempt.digest != NrbfString::Digest::Differs;
}

std::string Refusal(const char* file, const Attempt& attempt) {
    if (!attempt.record) {
        return std::string("\"") + file +
               "\" is not a record: " + engine::json::Excerpt(attempt.problem);
    }
    // Called only for refused copies, so a parsed record here means the digest differed.
    return std::string("\"") + file + "\" does not match its digest";
}

}  // namespace

RecoveredRecord RecoverRecord(const StoredRecordCopies& copies, const std::string& key,
                              const engine::json::ReadLimits& limits) {
    RecoveredRecord result;
    std::optional<Attempt> data;
    if (copies.data) {
        data = ReadContainer(*copies.data, key, limits);
        if (Sound(*data)) {
            result.source = RecordSource::Data;
            result.record = std::move(data->record);
            result.repairs = std::move(data->repairs);
            return result;
        }
        result.problems.push_back(Refusal("data.dat", *data));
        result.setAsideData = true;
    }
    if (copies.backup) {
        Attempt backup = ReadContainer(*copies.backup, key, limits);
        if (Sound(backup)) {
            result.source = RecordSource::Backup;
            result.record = std::move(backup.record);
            result.repairs = std::move(backup.repairs);
            return result;
        }
        result.problems.push_back(Refusal("data.dat.bak", backup));
        result.setAsideBackup = true;
    }
    if (copies.plain) {
        Attempt plain = ReadJson(*copies.plain, limits);
        // Plain text carries no digest, so parsing is its only test.
        if (plain.record) {
            result.source = RecordSource::Plain;
            result.record = std::move(plain.record);
            result.repairs = std::move(plain.repairs);
            return result;
        }
        result.problems.push_back(Refusal("errordata.json", plain));
        result.setAsidePlain = true;
    }
    // Reached when data.dat parsed but its digest differed and neither other copy was usable;
    // setAsideData stays true.
    if (data && data->record) {
        result.source = RecordSource::DamagedData;
        result.record = std::move(data->record);
        result.repairs = std::move(data->repairs);
        return result;
    }
    result.source = RecordSource::Fresh;
    return result;
}

}  // namespace velmora
