/*
 * Looks up text documents below a root folder by name without extension and reads them whole.
 * Single and folder-wide lookups both refuse unsafe names before touching the disk and treat a
 * missing folder as an empty result. Nothing is cached, so a repeated call goes back to the disk.
 */
#include "engine/assets/text_assets.hpp"

#include <algorithm>

#include "engine/storage/file_io.hpp"

namespace engine {
namespace {

// Content names never leave the content folder.
bool SafeName(const std::string& name) {
    // Joining a path that starts with '/' onto root_ would discard root_, so such names stop here.
    if (name.empty() || name.front() == '/') {
        return false;
    }
    std::filesystem::path p(name);
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

}  // namespace

std::optional<TextAsset> TextAssets::Load(const std::string& name) const {
    if (!SafeName(name)) {
        return std::nullopt;
    }
    std::filesystem::path rel(name);
    std::filesystem::path dir = root_ / rel.parent_path();
    std::string stem = rel.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> matches;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // stem() drops just the last extension: "hotel_1.json" matches "hotel_1", but
        // "hotel_1.en.json" does not.
        if (entry.is_regular_file() && entry.path().stem() == stem) {
            matches.push_back(entry.path());
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    // Prefer .json, then .txt, then whatever sorts first.
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        auto rank = [](const std::filesystem::path& p) {
            auto ext = p.extension().string();
            return ext == ".json" ? 0 : ext == ".txt" ? 1 : 2;
        };
        // The path breaks ties in rank, because directory iteration order is unspecified and must
        // not decide which file wins.
        return std::make_pair(rank(a), a.string()) < std::make_pair(rank(b), b.string());
    });
    auto text = ReadFile(matches.front());
    if (!text) {
        return std::nullopt;
    }
    return TextAsset{stem, rel.string(), std::move(*text)};
}

std::vector<TextAsset> TextAssets::LoadAll(const std::string& folder) const {
    std::vector<TextAsset> out;
    // An empty folder means the whole root; SafeName alone would refuse it.
    if (!folder.empty() && !SafeName(folder)) {
        return out;
    }
    std::filesystem::path dir = root_ / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return out;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto text = ReadFile(file);
        if (!text) {
            continue;
        }
        // Relative to root_ rather than `folder`, so the resulting path can be handed back to
        // Load.
        auto rel = std::filesystem::relative(file, root_, ec);
        rel.replace_extension();
        out.push_back(TextAsset{file.stem().string(), rel.string(), std::move(*text)});
    }
    return out;
}

}  // namespace engine
