/*
 * Loads the player's record, holds it in memory while the game runs, and carries its changes to
 * disk and to the cloud. Loading takes the first copy that can be recovered, or a new record, then
 * runs the load steps and announces completion. Setters change gameData and call SaveData, which
 * only sets marks: the end-of-frame hook turns one mark into a snapshot for the file writer, and
 * Update uploads on its own delay. Write reports come back by serial number and decide whether the
 * record is marked again for a retry. Until loading has filled gameData, setters do nothing and
 * getters return zero, false or null.
 */
#include "data/data_controller.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>

#include "core/message_manager.hpp"
#include "core/utils.hpp"
#include "data/boost_data_controller.hpp"
#include "data/game_data_recovery.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/nrbf_string.hpp"
#include "data/player_classify_controller.hpp"
#include "data/save_notice.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"
#include "online/game_services.hpp"

#ifndef VELMORA_SAVE_KEY
#error "VELMORA_SAVE_KEY (the save file's scrambling key) must be defined by the build"
#endif

namespace velmora {

namespace {

// sizeof counts the literal's closing zero byte, hence the minus one. A key of another length
// stops the build here.
static_assert(sizeof(VELMORA_SAVE_KEY) - 1 == 9, "the save key has 9 characters");

constexpr const char* kDataFile = "data.dat";
constexpr const char* kErrorDataFile = "errordata.json";

// Ids outside the listed boosts fall through to an empty event name rather than failing.
const char* BoostEventName(int id) {
    switch (static_cast<BoostType>(id)) {
        case BoostType::MoveSpeed:
            return "used_booster_speed";
        case BoostType::WorkSpeed:
            return "used_booster_time";
        case BoostType::DoubleCoin:
            return "used_booster_x2coin";
        case BoostType::Magic:
            return "used_booster_hat";
        case BoostType::Candy:
            return "used_booster_candy";
        default:
            return "";
    }
}

// Takes 64 bits so that a sum or a price beyond the 32-bit range is limited before it is narrowed.
// With bounds 0 and 100, 4294967301 gives 100; narrowed first, it would wrap to 5 and pass as
// valid.
std::int32_t Clamp32(std::int64_t value, std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
}

}  // namespace

DataController::DataController() : KEY(BuildKey()) {
    persistent_ = true;
}

std::string DataController::BuildKey() {
    return VELMORA_SAVE_KEY;
}

// The JSON is XORed with the key first and the result is then wrapped as a string record with a
// digest. DecodeRecord undoes the two steps in the opposite order, so a change to one must be
// mirrored in the other or existing saves stop loading.
std::string DataController::EncodeRecord(const std::string& json, const std::string& key) {
    return NrbfString::EncodeWithDigest(Utils::XOROperator(json, key));
}

// XOR with the same key is its own inverse, so the operator that scrambled the text also restores
// it.
std::string DataController::DecodeRecord(std::string_view bytes, const std::string& key) {
    return Utils::XOROperator(NrbfString::Decode(bytes), key);
}

void DataController::OnRegistered() {
    dataPath = engine().paths().persistentDataPath / kDataFile;
    errorDataPath = engine().paths().persistentDataPath / kErrorDataFile;
    // The hook holds a Ref and checks it on each call, so a call that comes after the controller
    // is gone does nothing. Frames that end before loading finishes are harmless too, because
    // WriteMarkedRecord needs both a mark and a record.
    flushHook_ = engine().AddFrameHook(engine::FramePhase::EndOfFrame,
                                       [self = engine::Ref<DataController>(this)] {
                                           if (DataController* controller = self.get()) {
                                               controller->WriteMarkedRecord();
                                           }
                                       });
    gameObject().CreateChild("SaveNotice").AddComponent<SaveNotice>();
    StartAsyncRoutine(LoadData());
}

void DataController::OnDestroy() {
    // Zero stands for "no hook", so the hook is removed at most once.
    if (flushHook_ != 0) {
        engine().RemoveFrameHook(flushHook_);
        flushHook_ = 0;
    }
    // The last change is handed over even while writes fail: the engine waits for it on quitting.
    if (saveWanted_ && gameData) {
        SubmitRecord();
    }
}

engine::Routine DataController::LoadData() {
    co_await engine::wait::Seconds(kLoadDelaySeconds);
    ReadSavedRecord();
    RunLoadSteps();
    // Set before the message goes out, so a listener that checks the flag while handling it finds
    // it true. The load steps have run by then as well.
    loaded_ = true;
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnLoadingCompleted));
    }
}

// Fills gameData on every path. A missing file gives a new record; an unreadable one gives a new
// record with saving blocked; a file that was read goes through recovery, which may take another
// copy or find none usable.
void DataController::ReadSavedRecord() {
    const engine::ReadResult data = engine::ReadFileChecked(dataPath);
    if (data.status == engine::ReadStatus::Missing) {
        ResetData();
        return;
    }
    if (data.status == engine::ReadStatus::Unreadable) {
        // Nothing is known about what the file holds: it stays as it is and is never overwritten
        // in this run, so the progress in it is not lost to a fresh record.
        saveBlocked_ = true;
        engine::Log::Error("\"", kDataFile, "\" cannot be read (", data.error,
                           "): playing on a new record that will not be saved");
        ResetData();
        return;
    }
    const std::filesystem::path backupPath = BackupPath();
    StoredRecordCopies copies;
    copies.data = data.bytes;
    // The other copies matter only when "data.dat" is damaged; one that cannot be read is left
    // alone like an unreadable "data.dat".
    auto readCopy = [](const std::filesystem::path& path) -> std::optional<std::string> {
        engine::ReadResult copy = engine::ReadFileChecked(path);
        return copy.ok() ? std::optional<std::string>(std::move(copy.bytes)) : std::nullopt;
    };
    // Recovery runs first with "data.dat" alone, so a healthy start never touches the other two
    // files. Only if that copy is not accepted are the backup and the plain JSON read, and
    // recovery starts over with all three to choose between them. Problems and repairs reported
    // below come from the last run.
    const RecoveredRecord recovered = [&] {
        RecoveredRecord first = RecoverRecord(copies, KEY, readLimits);
        if (first.source == RecordSource::Data) {
            return first;
        }
        copies.backup = readCopy(backupPath);
        copies.plain = readCopy(errorDataPath);
        return RecoverRecord(copies, KEY, readLimits);
    }();
    for (const std::string& problem : recovered.problems) {
        engine::Log::Error(problem);
    }
    recovered.repairs.Log(kDataFile);
    // Rejected copies are renamed before anything below can mark a save. In the other order, the
    // next write could replace the very file that was to be kept.
    if (recovered.setAsideData) {
        MoveAsideUnreadable(dataPath);
    }
    if (recovered.setAsideBackup) {
        MoveAsideUnreadable(backupPath);
    }
    if (recovered.setAsidePlain) {
        MoveAsideUnreadable(errorDataPath);
    }
    if (!recovered.record) {
        engine::Log::Error("\"", kDataFile, "\" could not be loaded, starting a new record");
        ResetData();
        return;
    }
    // Works on a copy that is brought up to date with the current hotels, levels and boosts before
    // it becomes gameData. A controller that does not exist contributes an empty list.
    GameData loaded = *recovered.record;
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const BoostDataController* boosts = BoostDataController::Instance(engine());
    loaded.UpdateGamedata(hotels ? hotels->hotelsData : std::vector<HotelData>{},
                          levels ? levels->levelsData : GameData::Levels{},
                          boosts ? boosts->Boosts() : std::vector<BoostData>{});
    gameData = std::move(loaded);
    // Needs gameData in place, since it corrects the stamps there and may call SaveData.
    ClampEnergyStamps();
    switch (recovered.source) {
        case RecordSource::Backup:
            engine::Log::Warn("progress restored from \"", backupPath.filename().string(), "\"");
            break;
        case RecordSource::Plain:
            engine::Log::Warn("progress restored from \"", kErrorDataFile, "\"");
            break;
        case RecordSource::DamagedData:
            engine::Log::Warn("progress read from the damaged \"", kDataFile,
                              "\"; values out of range were mended");
            break;
        case RecordSource::Data:
        case RecordSource::Fresh:
            break;
    }
    if (recovered.source != RecordSource::Data) {
        // "data.dat" was set aside: the recovered record must be on disk before the player quits.
        SaveData();
    }
}

std::filesystem::path DataController::BackupPath() const {
    // The suffix is appended to the whole name, giving "data.dat.bak"; the / operator would make
    // it a path inside "data.dat".
    std::filesystem::path backup = dataPath;
    backup += ".bak";
    return backup;
}

// A copy that was read and not taken is kept under a new name so that the first save does not
// destroy what may still be recovered by hand.
void DataController::MoveAsideUnreadable(const std::filesystem::path& file) {
    const engine::DateTime now = engine().time().UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    std::filesystem::path target = file;
    target += std::string(".corrupt-") + stamp;
    std::error_code ec;
    // The stamp is only exact to the second, so a second file set aside within it gets "-2", the
    // next "-3", and so on. If the existence check itself fails, exists returns false, the loop
    // ends and the rename reports the trouble.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = file;
        target += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        engine::Log::Error("could not move the unreadable \"", file.filename().string(),
                           "\" aside (", ec.message(), ")");
    } else {
        engine::Log::Warn("unreadable \"", file.filename().string(), "\" kept as ",
                          target.filename().string());
    }
}

// Runs the steps in the numeric order of LoadStep, so reordering that enum reorders loading. For
// each step the built-in work comes first and the registered hook second, which lets a hook rely
// on the result of its own step and of those before it.
void DataController::RunLoadSteps() {
    for (std::size_t i = 0; i < kLoadStepCount; ++i) {
        const auto step = static_cast<LoadStep>(i);
        if (step == LoadStep::PlayerClassify) {
            if (PlayerClassifyController* classify = PlayerClassifyController::Instance(engine())) {
                classify->LoadData();
            }
        } else if (step == LoadStep::CurrentLevel) {
            if (LevelDataController* levels = LevelDataController::Instance(engine())) {
                levels->InitCurrentLevel();
            }
        }
        if (loadHooks_[i]) {
            loadHooks_[i]();
        }
    }
}

// One hook is kept per step: a second call replaces the first, and an empty function removes it.
// It has to be set before the load routine reaches the step, because the steps are not run again
// for late arrivals.
void DataController::SetLoadStepHook(LoadStep step, std::function<void()> hook) {
    loadHooks_[static_cast<std::size_t>(step)] = std::move(hook);
}

// Builds a new record in memory and marks nothing for saving, so the files stay unchanged until a
// later SaveData. emplace destroys the previous record, which leaves pointers into it, such as
// those from GetLevelById, dangling.
void DataController::ResetData() {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const BoostDataController* boosts = BoostDataController::Instance(engine());
    gameData.emplace(hotels ? hotels->hotelsData : std::vector<HotelData>{},
                     levels ? levels->levelsData : GameData::Levels{},
                     boosts ? boosts->Boosts() : std::vector<BoostData>{}, NowStamp(),
                     Utils::ConvertToUnixTime(engine().time().LocalNow()));
}

// Cheap enough to call after each change: it sets marks and leaves encoding and writing to the end
// of the frame.
void DataController::SaveData() {
    if (!gameData) {
        engine::Log::Warn("SaveData before the record has loaded: ignored");
        return;
    }
    // Returns before the cloud mark is set as well, so the stand-by record of a blocked run
    // reaches neither the disk nor the cloud.
    if (saveBlocked_) {
        return;  // the unreadable "data.dat" is left as it is
    }
    saveWanted_ = true;
    // The push waits five seconds from the change that made the record dirty; later saves ride
    // along instead of postponing it, so frequent saving cannot starve the cloud copy.
    if (!isDataDirty) {
        timeStamp = engine().time().time();
    }
    isDataDirty = true;
}

// Submits at once, without the retry wait that WriteMarkedRecord observes after a failure, and
// then waits until the writer has nothing left to do.
void DataController::FlushSave() {
    if (saveWanted_ && gameData) {
        SubmitRecord();
    }
    engine().fileWriter().WaitIdle();
}

// End of frame: however many changes the frame made, the record is encoded once.
void DataController::WriteMarkedRecord() {
    if (!saveWanted_ || !gameData) {
        return;
    }
    // After a failed write the mark stays set but is held back until the retry time, so a full
    // disk is not hit again every frame. Changes made meanwhile are part of the record when it is
    // finally submitted.
    if (saveFailing_ && engine().time().realMicros() < retryAtMicros_) {
        return;
    }
    SubmitRecord();
}

namespace {

// A copy of the record taken at the end of a frame, encoded on the writer's thread when its first
// file is written: the frame pays for the copy, not for the encoding. Both files come from one
// encoding; each takes its own text.
class RecordSnapshot {
public:
    RecordSnapshot(const GameData& record, std::string key)
        : record_(record), key_(std::move(key)) {}
    // Moves the text out, so it can be taken only once; the same holds for TakeJson.
    std::string TakeBytes() {
        Encode();
        return std::move(bytes_);
    }
    std::string TakeJson() {
        Encode();
        return std::move(json_);
    }

private:
    void Encode() {
        // Either file may ask first, and call_once makes that request do the encoding for both.
        // The second request finds its text ready.
        std::call_once(encoded_, [this] {
            json_ = record_.ToJson();
            bytes_ = DataController::EncodeRecord(json_, key_);
        });
    }
    // A copy of its own, so changes the game makes after the submit cannot alter a record while it
    // is being encoded.
    const GameData record_;
    const std::string key_;
    std::once_flag encoded_;
    std::string json_;
    std::string bytes_;
};

}  // namespace

// Hands one snapshot to the writer for both files. Callers must have checked gameData, which is
// dereferenced here without a test.
void DataController::SubmitRecord() {
    auto snapshot = std::make_shared<RecordSnapshot>(*gameData, KEY);
    // Cleared at the submit, not at the report: a change made while the files are being written
    // sets it again and gets a save of its own.
    saveWanted_ = false;
    const std::uint64_t serial = ++saveSerial_;
    // While saving is failing, the next attempt is pushed back already now, so new changes do not
    // queue another one each frame before this one has reported.
    if (saveFailing_) {
        retryAtMicros_ = engine().time().realMicros() + engine::SecondsToMicros(kSaveRetrySeconds);
    }
    // Entered before the writes are queued, so that a report finds its entry. The 2 is the number
    // of files, and must match the number of Write calls below.
    pendingSaves_.push_back(PendingSave{serial, 2, false, false, {}});
    auto report = [self = engine::Ref<DataController>(this),
                   serial](const engine::WriteReport& outcome) {
        if (DataController* controller = self.get()) {
            controller->OnWriteReport(serial, outcome);
        }
    };
    engine::AtomicWriteOptions options;
    options.confineTo = engine().paths().persistentDataPath;
    engine::AsyncFileWriter& writer = engine().fileWriter();
    engine::AtomicWriteOptions record = options;
    // Only the scrambled record keeps a backup; the JSON copy is written with the plain options.
    record.keepBackup = true;
    writer.Write(
        dataPath, [snapshot] { return snapshot->TakeBytes(); }, record, report);
    writer.Write(
        errorDataPath, [snapshot] { return snapshot->TakeJson(); }, options, report);
}

// Collects both reports of one save and judges them together. Say save 7 writes "data.dat" but
// fails on the JSON: the first report lowers filesLeft to 1 and returns, the second brings it to 0
// and the save counts as failed. If 7 is still the latest serial the record is marked again; if
// save 8 has been submitted, that one carries the newer state and no mark is needed.
void DataController::OnWriteReport(std::uint64_t serial, const engine::WriteReport& report) {
    auto pending = std::find_if(pendingSaves_.begin(), pendingSaves_.end(),
                                [serial](const PendingSave& p) { return p.serial == serial; });
    if (pending == pendingSaves_.end()) {
        return;
    }
    if (report.outcome == engine::WriteOutcome::Failed) {
        pending->failed = true;
        pending->error = report.error;
    } else if (report.outcome == engine::WriteOutcome::Replaced) {
        pending->replaced = true;  // a newer record took its place; that one decides
    }
    if (--pending->filesLeft > 0) {
        return;
    }
    // Moved out first, because erase invalidates the iterator and the outcome is still needed
    // below.
    const PendingSave done = std::move(*pending);
    pendingSaves_.erase(pending);
    if (done.failed) {
        saveFailing_ = true;
        retryAtMicros_ = engine().time().realMicros() + engine::SecondsToMicros(kSaveRetrySeconds);
        if (done.serial == saveSerial_) {
            saveWanted_ = true;  // nothing newer is on its way: this record must be tried again
        }
        engine::Log::Error("progress could not be saved (", done.error, "); trying again in ",
                           kSaveRetrySeconds, " s");
    } else if (!done.replaced) {
        if (saveFailing_) {
            engine::Log::Info("progress is saved again");
        }
        saveFailing_ = false;
    }
}

// Counts from the first unsent change. With a delay of 5 seconds, changes at 100 and 103 go up
// together in the first update after 105, not after 108.
void DataController::Update() {
    if (!isDataDirty || engine().time().time() - timeStamp <= kCloudPushSeconds) {
        return;
    }
    timeStamp = engine().time().time();
    isDataDirty = false;
    ICloudSaveUploader& cloud = engine().system<GameServices>().cloudSave();
    if (gameData && cloud.IsSignedIn()) {
        cloud.Upload(gameData->ToJson());
    }
}

double DataController::NowStamp() const {
    return Utils::ConvertToUnixTime(engine().time().UtcNow());
}

void DataController::PublishDataChange() {
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
}

void DataController::SetCoin(std::int64_t value) {
    if (!gameData) {
        return;
    }
    gameData->coin = Clamp32(value, 0, kMaxCurrency);
    SaveData();
}

void DataController::SetGem(std::int64_t value) {
    if (!gameData) {
        return;
    }
    gameData->gem = Clamp32(value, 0, kMaxCurrency);
    SaveData();
}

// The stamp restarts when hearts rise or when the first one is lost from full. With a cap of 5,
// going 5 to 4 stamps the time, 4 to 3 keeps the running stamp, and 3 to 4 stamps again. The
// comparison uses the value as passed in, before it is clamped.
void DataController::SetHeart(std::int32_t value) {
    if (!gameData) {
        return;
    }
    const std::int32_t current = gameData->heart;
    if (value > current || (current == kMaxHearts && value == kMaxHearts - 1)) {
        gameData->heartTimeStamp = NowStamp();
    }
    gameData->heart = std::clamp(value, 0, kMaxHearts);
    PublishDataChange();
    SaveData();
}

void DataController::SetUnlimitedHeartDuration(std::int32_t seconds) {
    if (!gameData) {
        return;
    }
    gameData->unlimitedHeartDuration = std::max(0, seconds);
    gameData->unlimitedHeartTimeStamp = NowStamp();
    SaveData();
}

// For callers that bring their own stamp: it is stored as given, whereas SetHeart decides for
// itself whether to take the current time.
void DataController::SetHeartAndStamp(std::int32_t value, double heartStamp) {
    if (!gameData) {
        return;
    }
    gameData->heart = std::clamp(value, 0, kMaxHearts);
    gameData->heartTimeStamp = heartStamp;
    PublishDataChange();
    SaveData();
}

void DataController::SetUnlimitedHeartAndStamp(std::int32_t seconds, double unlimitedStamp) {
    if (!gameData) {
        return;
    }
    gameData->unlimitedHeartDuration = std::max(0, seconds);
    gameData->unlimitedHeartTimeStamp = unlimitedStamp;
    SaveData();
}

// Run on a loaded record, whose stamps may disagree with the present clock. With now at 1000, a
// stamp of 1500 becomes 1000. A stamp of 0 becomes 1000 only while it is counting, since it would
// otherwise credit all the time since the epoch; with full hearts it is left alone. A save is
// marked only if something changed.
void DataController::ClampEnergyStamps() {
    if (!gameData) {
        return;
    }
    const double now = NowStamp();
    bool changed = false;
    // A stamp of 0 is only suspect where it would pay: hearts below the cap, unlimited time left.
    auto clamp = [&](double& stamp, const char* name, bool counting) {
        if (stamp > now || (counting && stamp <= 0)) {
            engine::Log::Warn("\"", kDataFile, "\": ", name, " ", stamp,
                              stamp > now ? " is later than now" : " is not a time of play",
                              ": set to ", now);
            stamp = now;
            changed = true;
        }
    };
    clamp(gameData->heartTimeStamp, "heartTimeStamp", gameData->heart < kMaxHearts);
    clamp(gameData->unlimitedHeartTimeStamp, "unlimitedHeartTimeStamp",
          gameData->unlimitedHeartDuration > 0);
    if (changed) {
        SaveData();
    }
}

bool DataController::HasItem(int id) const {
    return gameData && gameData->GetItem(id) != nullptr;
}

// Returns 0 for an item the record does not hold. A stored level above the catalogue's maximum is
// lowered in the record itself, not just in the result: 5 with a maximum of 3 becomes 3. Without a
// catalogue entry the stored level is returned unchanged.
int DataController::GetItemLevel(int id) {
    ItemState* state = gameData ? gameData->GetItem(id) : nullptr;
    if (!state) {
        return 0;
    }
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    if (const ItemData* item = hotels ? hotels->GetItemDataById(id) : nullptr) {
        // An item whose catalogue entry has no upgrade steps still sits at level 1: level 0 would
        // index its per-level arrays at -1.
        const int maxLevel = std::max(1, item->MaxLevel());
        if (state->level > maxLevel) {
            state->level = maxLevel;
        }
    }
    return state->level;
}

// Ignores unknown ids and limits the level to 1 to 5, whatever the item's own maximum;
// GetItemLevel applies that one on reading. It sets no save mark itself.
void DataController::SetItemLevel(int id, int level) {
    if (ItemState* state = gameData ? gameData->GetItem(id) : nullptr) {
        state->level = std::clamp(level, 1, 5);
    }
}

void DataController::SetItemStamp(int id, double stamp) {
    ItemState* state = gameData ? gameData->GetItem(id) : nullptr;
    if (!state) {
        return;
    }
    state->timeStamp = stamp;
    // A stamp of exactly 0 is also noted in the engine settings, under the item id as key, which
    // is storage apart from the record.
    if (stamp == 0) {
        engine().settings().SetInt(std::to_string(id), 1);
    }
}

int DataController::GetBoostQuantity(int id) const {
    const BoostState* state = gameData ? gameData->GetBoost(id) : nullptr;
    return state ? state->quantity : 0;
}

// A negative quantity takes boosts away, but the count stops at 0. The sum is formed in 64 bits,
// so it cannot overflow before Clamp32 limits it.
void DataController::AddBoost(int id, int quantity) {
    if (!gameData) {
        return;
    }
    BoostState* state = gameData->GetBoost(id);
    if (!state) {
        gameData->boosts.push_back(BoostState::Create(id, 0));
        // Fetched after push_back, which may move the whole vector; BoostState pointers obtained
        // earlier must not be used after this.
        state = &gameData->boosts.back();
    }
    state->quantity = Clamp32(std::int64_t{state->quantity} + quantity, 0, kMaxCurrency);
    SaveData();
}

void DataController::UseBoost(int id) {
    BoostState* state = gameData ? gameData->GetBoost(id) : nullptr;
    if (!state) {
        engine::Log::Warn("UseBoost: the record holds no boost ", id);
        return;
    }
    // The first use is free: it clears the flag and returns before the event and the charge. With
    // a quantity of 3, the first call leaves 3 and the second leaves 2.
    if (state->firstTime) {
        state->firstTime = false;
        return;
    }
    GameServices& services = engine().system<GameServices>();
    if (!services.isTester()) {
        std::string levelName;
        const LevelDataController* levels = LevelDataController::Instance(engine());
        if (levels && levels->currentLevel) {
            // Names the level as chapter and id, so level 14 of chapter 2 is sent as "2_14". With
            // no current level the name stays empty and the event is still sent.
            levelName = std::to_string(levels->currentLevel->chapter) + "_" +
                        std::to_string(levels->currentLevel->id);
        }
        services.analytics().LogEvent(BoostEventName(id),
                                      {{analytics::kParameterLevelName, levelName}});
    }
    state->quantity = std::max(0, state->quantity - 1);
    SaveData();
}

// The pointer leads into the live record: edits through it take effect at once but need a SaveData
// to be written. It is null before loading, and must not be kept across ResetData.
LevelState* DataController::GetLevelById(int chapter, int id) {
    return gameData ? gameData->GetLevel(chapter, id) : nullptr;
}

}  // namespace velmora
