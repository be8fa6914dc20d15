// Every benchmark builds engines by the thousand; their start-up lines would bury the figures.
#include "engine/log/log.hpp"

namespace {

const bool kQuiet = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Silent);
    return true;
}();

}  // namespace
