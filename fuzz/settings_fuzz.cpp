// The settings file as found in the data folder: any bytes load (a damaged file is set aside and
// the defaults used), every typed read is defined, and what is written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings/settings.hpp"
#include "fuzz_support.hpp"

namespace {

// The keys the game reads, plus short keys the input is likely to hold.
constexpr const char* kKeys[] = {"MusicOn", "SoundOn", "Vibration", "Language", "a", ""};

struct Reading {
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
    bool operator==(const Reading&) const = default;
};

Reading Read(const engine::Settings& settings) {
    Reading r;
    for (const char* key : kKeys) {
        r.ints.push_back(settings.GetInt(key, 7));
        r.floats.push_back(settings.GetFloat(key, 0.5f));
        r.strings.push_back(settings.GetString(key, "x"));
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::ScratchFolder() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const auto file = folder / "settings.json";
    fuzz::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    Reading before;
    {
        engine::Settings settings(file);
        before = Read(settings);
        settings.SetInt("fuzz", 1);
        if (!settings.Flush()) {
            std::abort();
        }
    }
    // What was kept must survive its own write and read.
    engine::Settings reread(file);
    if (reread.GetInt("fuzz", 0) != 1 || !(Read(reread) == before)) {
        std::abort();
    }
    return 0;
}
