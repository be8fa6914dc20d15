#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/game_data.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/singleton.hpp"
#include "engine/storage/async_file_writer.hpp"

namespace velmora {

// The steps that follow a load, in the order they run. Those another subsystem owns run through
// the hook it installs with DataController::SetLoadStepHook (nothing happens until one is set).
enum class LoadStep {
    TutorialEvents,      // hook: the tutorial-event manager
    PlayerClassify,      // built in: PlayerClassifyController::LoadData
    AdsSettings,         // hook: the advert policy
    LocalNotifications,  // hook: local notifications
    CurrentLevel,        // built in: LevelDataController::InitCurrentLevel
    LiveEvents,          // hook: the live-event controller
};
inline constexpr std::size_t kLoadStepCount = 6;

// Owns the player's record: loads it once at start-up, merges it with the catalogue, writes it
// after every change ("data.dat", scrambled, and "errordata.json", plain) and mirrors it to the
// cloud at most every five seconds of game time while a player is signed in.
//
// Saving is coalesced and off the frame: SaveData only marks the record; at the end of the frame
// a copy of it is handed to the engine's file writer, whose thread encodes and writes it.
// A write that fails keeps the record marked and is tried again every kSaveRetrySeconds of real
// time; a SaveNotice shows the player that progress is not being kept until a write succeeds.
class DataController : public engine::Singleton<DataController> {
public:
    static constexpr std::int32_t kMaxCurrency = 2147483647;
    static constexpr std::int32_t kMaxHearts = 5;
    static constexpr double kLoadDelaySeconds = 0.5;
    static constexpr double kCloudPushSeconds = 5.0;
    static constexpr double kSaveRetrySeconds = 3.0;  // real seconds between failed writes

    DataController();

    std::string KEY;  // scrambling key of "data.dat", fixed by the build
    std::filesystem::path dataPath;
    std::filesystem::path errorDataPath;
    // Bounds of a stored record's text.
    engine::json::ReadLimits readLimits;
    std::optional<GameData> gameData;  // absent until loading finishes
    bool isDataDirty = false;
    double timeStamp = 0;  // game seconds when the dirty record was first saved, or last pushed

    bool isLoaded() const { return loaded_; }

    // Marks the record to be written at the end of this frame (any number of calls, one write).
    void SaveData();
    // Hands a marked record to the writer now and waits until the disk has everything queued
    // (for quitting and for tests that read the file). The outcome still arrives next frame.
    void FlushSave();
    // Whether the latest write of the record failed and none has succeeded since.
    bool isSaveFailing() const { return saveFailing_; }
    // Whether saving is off for this run because "data.dat" exists but could not be read.
    bool isSaveBlocked() const { return saveBlocked_; }
    // The start-up routine: waits, reads or creates the record, runs the post-load steps and
    // publishes OnLoadingCompleted.
    engine::Routine LoadData();
    // Replaces the record by a new one built from the catalogue (not saved until the next save).
    void ResetData();

    std::int32_t Coin() const { return gameData ? gameData->coin : 0; }
    // Clamps to 0..kMaxCurrency and saves.
    void SetCoin(std::int64_t value);
    // Adds (or with a negative amount takes) coins, saturating at both ends, and saves.
    void AddCoin(std::int64_t amount) { SetCoin(std::int64_t{Coin()} + amount); }
    std::int32_t Gem() const { return gameData ? gameData->gem : 0; }
    void SetGem(std::int64_t value);
    void AddGem(std::int64_t amount) { SetGem(std::int64_t{Gem()} + amount); }
    std::int32_t Heart() const { return gameData ? gameData->heart : 0; }
    // The heart rule: a gain, or the first heart lost from full, restarts the regeneration period;
    // stores 0..5, publishes OnDataChange and saves.
    void SetHeart(std::int32_t value);
    std::int32_t UnlimitedHeartDuration() const {
        return gameData ? gameData->unlimitedHeartDuration : 0;
    }
    void SetUnlimitedHeartDuration(std::int32_t seconds);
    // Stores hearts (clamped to 0..5) and the start of their regeneration period together, for
    // the energy rules that credit whole periods and keep the part of one already elapsed;
    // publishes OnDataChange and saves.
    void SetHeartAndStamp(std::int32_t value, double heartStamp);
    // Stores the unlimited-energy time (never below 0) with the stamp it was counted to, so that
    // a run-down by whole seconds keeps the fraction of a second still to charge; saves.
    void SetUnlimitedHeartAndStamp(std::int32_t seconds, double unlimitedStamp);

    bool HasItem(int id) const;
    // The saved level, first lowered to the catalogue's maximum when above it; 0 for an unknown
    // item.
    int GetItemLevel(int id);
    // Stores the level clamped to 1..5 (not saved).
    void SetItemLevel(int id, int level);
    // Stores the upgrade stamp (not saved). A stamp of 0 (upgrade finished) raises the item's
    // setting so that its station plays the upgrade effect at the next level start.
    void SetItemStamp(int id, double stamp);
    int GetBoostQuantity(int id) const;
    void AddBoost(int id, int quantity);
    // Spends one boost taken into a level; the first use of each kind is free.
    void UseBoost(int id);
    LevelState* GetLevelById(int chapter, int id);

    // The hook a subsystem installs for its post-load step.
    void SetLoadStepHook(LoadStep step, std::function<void()> hook);

    // The scrambling key this build was configured with.
    static std::string BuildKey();
    // The bytes of "data.dat" for a record's JSON text, and back (throws when they are not a
    // record).
    static std::string EncodeRecord(const std::string& json, const std::string& key);
    static std::string DecodeRecord(std::string_view bytes, const std::string& key);

    // Stamp seconds of the UTC clock now.
    double NowStamp() const;

protected:
    void OnRegistered() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One record handed to the writer: its two files, and what became of them.
    struct PendingSave {
        std::uint64_t serial = 0;
        int filesLeft = 0;
        bool failed = false;
        bool replaced = false;
        std::string error;
    };
    void WriteMarkedRecord();
    void SubmitRecord();
    void OnWriteReport(std::uint64_t serial, const engine::WriteReport& report);
    void ReadSavedRecord();
    void MoveAsideUnreadable(const std::filesystem::path& file);
    std::filesystem::path BackupPath() const;
    void RunLoadSteps();
    // A loaded energy stamp later than now (a clock set back) would hold the regeneration back
    // and pay later; one at or before the stamp epoch (missing, or negative and repaired to 0)
    // would pay a full bar at once: either becomes now, and is logged.
    void ClampEnergyStamps();
    void PublishDataChange();

    bool loaded_ = false;
    // "data.dat" exists but could not be read: it is never overwritten in this run.
    bool saveBlocked_ = false;
    bool saveWanted_ = false;  // changed since last handed to the writer
    bool saveFailing_ = false;
    engine::Micros retryAtMicros_ = 0;  // real time of the next attempt while failing
    std::uint64_t saveSerial_ = 0;      // of the latest record handed to the writer
    std::deque<PendingSave> pendingSaves_;
    int flushHook_ = 0;
    std::array<std::function<void()>, kLoadStepCount> loadHooks_;
};

}  // namespace velmora
