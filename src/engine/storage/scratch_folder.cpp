/*
 * Makes a uniquely named folder in the constructor and deletes it with its contents in the
 * destructor. Creating the folder is itself the test that the name is free, so nothing can take
 * the name between a check and its use.
 */
#include "engine/storage/scratch_folder.hpp"

#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "engine/crypto/crypto.hpp"

namespace engine {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::uint8_t bytes[8] = {};
        SecureRandomBytes(bytes);
        std::string name = prefix;
        for (std::uint8_t b : bytes) {
            name += "0123456789abcdef"[b >> 4u];
            name += "0123456789abcdef"[b & 15u];
        }
        // create_directory is false when the name is taken: then another name is drawn.
        std::error_code error;
        if (std::filesystem::create_directory(base / name, error)) {
            path_ = base / name;
            return;
        }
        // A folder already there leaves `error` clear and the loop draws again; a real failure
        // would likely meet the next name too, so it throws at once.
        if (error) {
            throw std::runtime_error("cannot make a folder in " + base.string() + ": " +
                                     error.message());
        }
    }
    throw std::runtime_error("cannot find a free folder name in " + base.string());
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
