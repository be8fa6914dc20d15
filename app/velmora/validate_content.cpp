#include "validate_content.hpp"

#include <iostream>

#include "data/content_error.hpp"
#include "data/content_validator.hpp"
#include "engine/app/fatal_error.hpp"
#include "engine/storage/paths.hpp"
#include "level/level_layout_validator.hpp"

namespace velmora::app {

int RunValidateContent(const std::string& contentDir) {
    const engine::Paths paths = engine::Paths::Resolve("velmora", {}, contentDir);
    ContentValidator validator(paths.contentPath);
    auto problems = validator.Validate();
    // Hotel layouts are read by the level, above the data layer, so they are checked here.
    int layouts = 0;
    const auto layoutProblems = ValidateShippedLayouts(paths.contentPath, &layouts);
    problems.insert(problems.end(), layoutProblems.begin(), layoutProblems.end());
    for (const ContentProblem& problem : problems) {
        std::cout << problem.document << ": " << problem.message << "\n";
    }
    if (!problems.empty()) {
        std::cout << problems.size() << " problem(s) in " << paths.contentPath.string() << "\n";
        return 1;
    }
    std::cout << "content OK: " << validator.documentCount() << " documents and " << layouts
              << " hotel layout(s) in " << paths.contentPath.string() << "\n";
    return 0;
}

int ReportContentErrors(const std::function<int()>& body) {
    try {
        return body();
    } catch (const engine::FatalError& error) {
        // Content errors and any other error the game cannot go on after: one line, then stop.
        std::cerr << "velmora: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace velmora::app
