/*
 * Provides the shared base of the data tests: an engine that reads the fixture content and keeps
 * its save in the test's own data folder. A test boots the controllers with BootCatalogue or
 * BootData, then works on the record in memory or on data.dat through DataController's encoding. A
 * save prepared with WriteSave must be in place before BootData, which performs the load.
 */
#include "data/data_test.hpp"

#include <algorithm>

#include "core/message_manager.hpp"
#include "engine/storage/file_io.hpp"
#include "online/game_services.hpp"

namespace velmora::testing {

std::filesystem::path FixtureContentDir() {
    return FixturePath("content");
}

std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(VELMORA_TEST_SOURCE_DIR) / "data" / "fixtures" / name;
}

int MessageRecorder::CountOf(VekMessageType type) const {
    return static_cast<int>(std::count(received.begin(), received.end(), type));
}

namespace {

engine::EngineOptions DataOptions(const std::filesystem::path& dataDir) {
    engine::EngineOptions options = TestOptions(dataDir);
    options.contentDir = FixtureContentDir();
    return options;
}

}  // namespace

DataTest::DataTest() {
    engine_ = std::make_unique<engine::Engine>(DataOptions(dir_.path()));
}

// The old engine is destroyed before the new one is made, so the two never use the data folder
// together. The scene and root pointers belong to the old engine, and clearing root_ makes the
// next BootData register the controllers again.
void DataTest::Restart() {
    engine_.reset();
    scene_ = nullptr;
    root_ = nullptr;
    engine_ = std::make_unique<engine::Engine>(DataOptions(dir_.path()));
}

LocalRemoteConfig& DataTest::remote() {
    // The cast to a reference throws std::bad_cast if the service is not the local one, so a wrong
    // setup stops the test here.
    return dynamic_cast<LocalRemoteConfig&>(eng().system<GameServices>().remoteConfig());
}

LocalAnalytics& DataTest::analytics() {
    return dynamic_cast<LocalAnalytics&>(eng().system<GameServices>().analytics());
}

LocalCloudSaveUploader& DataTest::cloud() {
    return dynamic_cast<LocalCloudSaveUploader&>(eng().system<GameServices>().cloudSave());
}

void DataTest::BootCatalogue() {
    root_ = &scene().CreateRoot("Services");
    root_->AddComponent<MessageManager>();
    root_->CreateChild("Hotels").AddComponent<HotelDataController>();
    root_->CreateChild("Levels").AddComponent<LevelDataController>();
    root_->CreateChild("Boosts").AddComponent<BoostDataController>();
    root_->CreateChild("PassHelper").AddComponent<PassHelperController>();
    root_->CreateChild("PlayerClassify").AddComponent<PlayerClassifyController>();
}

DataController& DataTest::BootData() {
    // A test may have called BootCatalogue itself, for example to subscribe before the load, and
    // that root is then reused.
    if (!root_) {
        BootCatalogue();
    }
    DataController& controller = root_->CreateChild("Data").AddComponent<DataController>();
    StepUntil([&controller] { return controller.isLoaded(); }, 120);
    return controller;
}

void DataTest::CompleteLevels(int chapter, int count) {
    for (LevelState& state : record().levels) {
        // Only the record in memory changes. With chapter 1 and count 2, ids 1 and 2 get level 1,
        // id 3 gets 0, and other chapters keep their values.
        if (state.chapterId == chapter) {
            state.level = state.id <= count ? 1 : 0;
        }
    }
}

GameData DataTest::SavedRecord() {
    if (DataController* controller = DataController::Instance(eng())) {
        controller->FlushSave();  // saves are written off the frame
    }
    auto bytes = engine::ReadFile(eng().paths().persistentDataPath / "data.dat");
    EXPECT_TRUE(bytes.has_value()) << "no data.dat";
    // A missing file has already failed the check above. The empty object only lets the caller
    // continue with a default record.
    return GameData::FromJson(
        bytes ? DataController::DecodeRecord(*bytes, DataController::BuildKey()) : "{}");
}

void DataTest::WriteSave(const std::string& json) {
    const std::string bytes = DataController::EncodeRecord(json, DataController::BuildKey());
    ASSERT_TRUE(engine::WriteFileAtomic(eng().paths().persistentDataPath / "data.dat", bytes));
}

}  // namespace velmora::testing
