#include "validate_content.hpp"

#include <iostream>

#include "data/content_error.hpp"
#include "data/content_validator.hpp"
#include "engine/app/fatal_error.hpp"
#include "engine/assets/text_assets.hpp"
#include "engine/storage/paths.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "level/item_definitions_validator.hpp"
#include "level/level_layout_validator.hpp"

namespace velmora::app {

int RunValidateContent(const std::string& contentDir) {
    const engine::Paths paths = engine::Paths::Resolve("velmora", {}, contentDir);
    ContentValidator validator(paths.contentPath);
    auto problems = validator.Validate();
    // The art list every picture name is checked against: the renderer's own.
    std::string artError;
    const auto sprites =
        engine::SpriteCatalog::Read(engine::TextAssets(paths.contentPath), artError);
    const engine::SpriteCatalog::Sprites* art = sprites ? &*sprites : nullptr;
    // Hotel layouts and item definitions are read by the level, above the data layer, so they
    // are checked here.
    int layouts = 0;
    const auto layoutProblems = ValidateShippedLayouts(paths.contentPath, &layouts, art);
    problems.insert(problems.end(), layoutProblems.begin(), layoutProblems.end());
    int itemDocuments = 0;
    const auto itemProblems = ValidateShippedItems(paths.contentPath, art, &itemDocuments);
    problems.insert(problems.end(), itemProblems.begin(), itemProblems.end());
    // Only documents that name pictures need the art list.
    if (!sprites && layouts + itemDocuments > 0) {
        problems.push_back({engine::SpriteCatalog::kDocument, artError});
    }
    for (const ContentProblem& problem : problems) {
        std::cout << problem.document << ": " << problem.message << "\n";
    }
    if (!problems.empty()) {
        std::cout << problems.size() << " problem(s) in " << paths.contentPath.string() << "\n";
        return 1;
    }
    std::cout << "content OK: " << validator.documentCount() << " documents and " << layouts
              << " hotel layout(s) and " << itemDocuments << " item document(s) in "
              << paths.contentPath.string() << "\n";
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
