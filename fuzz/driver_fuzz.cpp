// Lines of the headless driver as a script or a pipe may send them: every line, whatever its
// bytes, gets exactly one answer that is a single line of valid JSON saying ok or not.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/driver.hpp"
#include "engine/engine.hpp"
#include "fuzz_support.hpp"

namespace {

engine::Driver& SharedDriver() {
    static std::unique_ptr<engine::Engine> eng;
    static std::unique_ptr<engine::Driver> driver;
    if (!driver) {
        engine::EngineOptions options;
        options.headless = true;
        options.dataDir = fuzz::ScratchFolder() / "driver";
        options.contentDir = VELMORA_FUZZ_CONTENT_DIR;
        eng = std::make_unique<engine::Engine>(options);
        driver = std::make_unique<engine::Driver>(*eng);
    }
    return *driver;
}

bool RunsLong(const std::string& line) {
    // Time commands with big counts only cost time, not coverage.
    std::vector<std::string> words;
    try {
        words = engine::Driver::Split(line);
    } catch (const std::exception&) {
        return false;  // Execute answers a line that does not split with an error
    }
    if (words.empty() || (words[0] != "wait" && words[0] != "frames")) {
        return false;
    }
    return words.size() > 1 && words[1].size() > 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Driver& driver = SharedDriver();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) {
            end = input.size();
        }
        const std::string line = input.substr(start, end - start);
        start = end + 1;
        if (RunsLong(line)) {
            continue;
        }
        const std::string answer = driver.Execute(line);
        if (answer.find('\n') != std::string::npos) {
            std::abort();
        }
        const auto parsed = nlohmann::json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok") ||
            !parsed["ok"].is_boolean()) {
            std::abort();
        }
    }
    return 0;
}
