/*
 * Gives each test an engine of its own on a throwaway data folder; the scene is made when a test
 * first asks for it.
 */
#include "common/test_game.hpp"

#include <atomic>
#include <random>
#include <string>

namespace velmora::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal throws no filesystem error out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

engine::EngineOptions TestOptions(const std::filesystem::path& dataDir) {
    engine::EngineOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.timeSource = std::make_shared<engine::ManualTimeSource>();
    options.seed = kTestSeed;
    return options;
}

// dir_ is declared before engine_, so its folder exists by the time the options are built.
EngineTest::EngineTest() : engine_(std::make_unique<engine::Engine>(TestOptions(dir_.path()))) {}

EngineTest::~EngineTest() {
    engine_.reset();
}

engine::Scene& EngineTest::scene() {
    if (!scene_) {
        scene_ = &engine_->scenes().CreateScene("Test");
    }
    return *scene_;
}

void EngineTest::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    // ASSERT_TRUE returns from this helper alone: after a timeout the calling test runs on.
    ASSERT_TRUE(engine_->StepUntil(condition, maxFrames))
        << "condition not met in " << maxFrames << " frames";
}

}  // namespace velmora::testing
