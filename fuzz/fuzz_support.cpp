/*
 * Supplies what the fuzz targets share: a catalogue parsed from the content folder, a scratch
 * folder and a way to put raw bytes into a file. The catalogue and the folder path are
 * function-local statics, built on the first call and then handed out by const reference, so later
 * runs in the same process don't pay for them again. Console logging is silenced during static
 * initialisation, without a call from the target.
 */
#include "fuzz_support.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/catalogue_json.hpp"
#include "engine/log/log.hpp"

namespace fuzz {
namespace {

// A damaged input is expected to be logged; a line per run would only slow the fuzzer down.
const bool kQuiet = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Silent);
    return true;
}();

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty string here
// rather than an error, and the parser then has to deal with it.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// An exception while listing or parsing leaves the static unset and reaches the caller. save_fuzz
// calls this outside its try block, so broken content stops the run instead of passing for a
// refused input.
const Catalogue& ShippedCatalogue() {
    static const Catalogue catalogue = [] {
        Catalogue c;
        const std::filesystem::path content = VELMORA_FUZZ_CONTENT_DIR;
        std::vector<std::filesystem::path> hotels;
        std::vector<std::filesystem::path> levels;
        for (const auto& entry : std::filesystem::directory_iterator(content / "HotelsData")) {
            hotels.push_back(entry.path());
        }
        for (const auto& entry : std::filesystem::directory_iterator(content / "LevelsData")) {
            levels.push_back(entry.path());
        }
        // Directory order is not stable: sort so that every run merges the same way.
        std::sort(hotels.begin(), hotels.end());
        std::sort(levels.begin(), levels.end());
        for (const auto& path : hotels) {
            c.hotels.push_back(
                velmora::CatalogueJson::ParseHotel(ReadText(path), path.filename().string()));
        }
        for (const auto& path : levels) {
            c.levels.push_back(std::make_shared<const velmora::LevelData>(
                velmora::CatalogueJson::ParseLevel(ReadText(path), path.filename().string())));
        }
        c.boosts = velmora::CatalogueJson::ParseBoosts(ReadText(content / "boost_data.json"),
                                                       "boost_data.json")
                       .boosts;
        return c;
    }();
    return catalogue;
}

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // mkdtemp replaces the X's in place, so the pattern must be a writable string. Each
        // process gets a new folder, and parallel fuzzers don't overwrite each other's files.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::filesystem::path made = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return made;
    }();
    return folder;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The length is passed explicitly, so zero bytes inside the input are written too.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::perror("fuzz scratch write");
        std::abort();
    }
}

}  // namespace fuzz
