#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// One thing wrong with the shipped documents.
struct ContentProblem {
    std::string document;  // name under the content folder ("HotelsData/hotel_1")
    std::string message;
};

// Proves that the shipped documents parse and agree with each other: item, hotel, level and boost
// ids unique; every id a level, a recommendation or a boost names exists; per-level arrays as long
// as each item's maximum level; each hotel's levels numbered 1..n; tuning tables well-formed.
class ContentValidator {
public:
    explicit ContentValidator(std::filesystem::path contentDir)
        : contentDir_(std::move(contentDir)) {}

    std::vector<ContentProblem> Validate() const;
    // Number of documents the last Validate read.
    int documentCount() const { return documentCount_; }

private:
    std::filesystem::path contentDir_;
    mutable int documentCount_ = 0;
};

}  // namespace velmora
