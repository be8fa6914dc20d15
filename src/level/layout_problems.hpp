#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/content_validator.hpp"
#include "engine/math/vec.hpp"

namespace velmora {

// What is wrong with one layout document, each problem naming the field it lies in
// ("/stations/4/target: (720, 430) is off the walkable floor").
class LayoutProblems {
public:
    explicit LayoutProblems(std::string document) : document_(std::move(document)) {}

    void Bad(const std::string& field, const std::string& message) {
        problems_.push_back({document_, field + ": " + message});
    }
    std::vector<ContentProblem> Take() { return std::move(problems_); }

    // A point as the messages show it: "(720, 430)".
    static std::string Show(engine::Vec2 p);
    // The field of element `i` of a list: Field("stations", 4) is "/stations/4".
    static std::string Field(const char* list, std::size_t i) {
        return std::string("/") + list + "/" + std::to_string(i);
    }

private:
    std::string document_;
    std::vector<ContentProblem> problems_;
};

}  // namespace velmora
