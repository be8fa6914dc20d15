// The settings file as found in the data folder: any bytes load (a damaged file is set aside and
// the defaults used), every typed read is defined, and what is written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/settings/settings.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::ScratchFolder() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const auto file = folder / "settings.json";
    fuzz::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    {
        engine::Settings settings(file);
        // The keys the game reads, plus whatever short key the input is likely to hold.
        for (const char* key : {"MusicOn", "SoundOn", "Vibration", "Language", "a", ""}) {
            intValue ^= settings.GetInt(key, 7);
            floatValue += settings.GetFloat(key, 0.5f);
            stringValue += settings.GetString(key, "x");
        }
        settings.SetInt("fuzz", intValue);
        if (!settings.Flush()) {
            std::abort();
        }
    }
    engine::Settings reread(file);
    if (reread.GetInt("fuzz", intValue + 1) != intValue) {
        std::abort();
    }
    return 0;
}
