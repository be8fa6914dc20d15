#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct TextAsset {
    std::string name;  // file name without extension
    std::string
        path;  // path relative to the content folder, without extension ("HotelsData/hotel_1")
    std::string text;
};

// Shipped text documents under the content folder, addressed by name without extension:
// "boost_data" or "HotelsData/hotel_1".
class TextAssets {
public:
    explicit TextAssets(std::filesystem::path root) : root_(std::move(root)) {}

    std::optional<TextAsset> Load(const std::string& name) const;
    // Every document in `folder` and its subfolders, ordered by path.
    std::vector<TextAsset> LoadAll(const std::string& folder) const;
    bool Exists(const std::string& name) const { return Load(name).has_value(); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace engine
