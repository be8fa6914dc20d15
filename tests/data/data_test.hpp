#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/test_game.hpp"
#include "core/i_message_handle.hpp"
#include "core/message.hpp"
#include "data/boost_data_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/pass_helper_controller.hpp"
#include "data/player_classify_controller.hpp"
#include "online/local_analytics.hpp"
#include "online/local_cloud_save_uploader.hpp"
#include "online/local_remote_config.hpp"

namespace velmora::testing {

// The folder of the small shipped-content fixture used by the data tests.
std::filesystem::path FixtureContentDir();
// A file under tests/data/fixtures.
std::filesystem::path FixturePath(const std::string& name);

// Records every message of the types it is subscribed to.
class MessageRecorder : public IMessageHandle {
public:
    void Handle(const Message& message) override { received.push_back(message.type); }
    int CountOf(VekMessageType type) const;
    std::vector<VekMessageType> received;
};

// A fresh engine on the fixture content with the bus, the catalogue and tuning controllers and,
// on demand, the save controller; the outside services are the local stand-ins.
class DataTest : public EngineTest {
protected:
    DataTest();

    LocalRemoteConfig& remote();
    LocalAnalytics& analytics();
    LocalCloudSaveUploader& cloud();

    // Registers the bus and every catalogue and tuning controller (their documents load at once).
    void BootCatalogue();
    // Adds the save controller and steps until its load has finished.
    DataController& BootData();

    HotelDataController& hotels() { return *HotelDataController::Instance(eng()); }
    LevelDataController& levels() { return *LevelDataController::Instance(eng()); }
    BoostDataController& boosts() { return *BoostDataController::Instance(eng()); }
    DataController& data() { return *DataController::Instance(eng()); }
    GameData& record() { return *data().gameData; }

    // Ends this engine and starts a fresh one on the same data folder (a restart of the game).
    void Restart();

    // Marks the first `count` levels of `chapter` completed and the rest of it not.
    void CompleteLevels(int chapter, int count);
    // The record as "data.dat" holds it now.
    GameData SavedRecord();
    // Writes `text` as the save file ("data.dat") exactly as the game would.
    void WriteSave(const std::string& json);

    engine::GameObject* root_ = nullptr;
};

}  // namespace velmora::testing
