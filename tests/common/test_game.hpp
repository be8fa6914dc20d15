#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/game.hpp"
#include "engine/engine.hpp"

namespace velmora::testing {

// A fresh temporary folder, removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The random seed every test engine starts with, so that a test's draws are the same each run.
inline constexpr std::uint64_t kTestSeed = 20261224;

// Engine options for a test: manual clock, headless, data in `dataDir`, shipped content, the
// fixed seed.
engine::EngineOptions TestOptions(const std::filesystem::path& dataDir);

// Fixture: a fresh engine in a temporary data folder with a manual clock, not yet booted.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::Engine& eng() { return *engine_; }
    engine::ManualTimeSource& clock() { return *engine_->manualClock(); }
    engine::Scene& scene();
    void Frames(int n) { engine_->StepFrames(n); }
    void Seconds(double s) { engine_->StepSeconds(s); }
    // Steps until `condition` holds; fails the test when it does not within `maxFrames`.
    void StepUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60);

    TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace velmora::testing
