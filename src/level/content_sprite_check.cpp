/*
 * Compares the sprite names used by level content with the catalog's set and gathers the
 * mismatches into one list. Both public checks walk their data in order and hand each name to
 * Expect together with the path of its field. A bad name does not stop the walk, so one run covers
 * the whole layout or item list.
 */
#include "level/content_sprite_check.hpp"

#include <cstddef>

#include "level/layout_problems.hpp"

namespace velmora {

namespace {

void Expect(LayoutProblems& problems, const engine::SpriteCatalog::Sprites& sprites,
            const std::string& field, const std::string& sprite) {
    // An empty name is handled before the lookup, so it gets its own message instead of being
    // reported as missing from the catalog. A known name adds nothing.
    if (sprite.empty()) {
        problems.Bad(field, "no picture named");
    } else if (!sprites.count(sprite)) {
        problems.Bad(field, "\"" + sprite + "\" is not in " + engine::SpriteCatalog::kDocument);
    }
}

}  // namespace

std::vector<ContentProblem> CheckLayoutSprites(const LevelLayout& layout,
                                               const engine::SpriteCatalog::Sprites& sprites,
                                               const std::string& document) {
    LayoutProblems problems(document);
    Expect(problems, sprites, "/desk/sprite", layout.deskSprite);
    Expect(problems, sprites, "/floorSprite", layout.floorSprite);
    for (std::size_t i = 0; i < layout.decor.size(); ++i) {
        Expect(problems, sprites, LayoutProblems::Field("decor", i) + "/sprite",
               layout.decor[i].sprite);
    }
    Expect(problems, sprites, "/checkInLine/sprite", layout.checkInLine.sprite);
    Expect(problems, sprites, "/checkOutLine/sprite", layout.checkOutLine.sprite);
    for (std::size_t i = 0; i < layout.guests.size(); ++i) {
        if (layout.guests[i].look.empty()) {
            continue;  // the layout's own check names a missing look
        }
        Expect(problems, sprites, LayoutProblems::Field("guests", i) + "/look",
               layout.guests[i].look);
    }
    for (std::size_t i = 0; i < layout.stations.size(); ++i) {
        // The index counts from 0, so the fourth station is reported under 3.
        Expect(problems, sprites, LayoutProblems::Field("stations", i) + "/sprite",
               layout.stations[i].sprite);
    }
    return problems.Take();
}

std::vector<ContentProblem> CheckItemSprites(
    const std::vector<ItemDefinitions::Definition>& definitions,
    const engine::SpriteCatalog::Sprites& sprites, const std::string& document) {
    LayoutProblems problems(document);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        // Each entry must hold a definition, as it is dereferenced here without a test.
        Expect(problems, sprites, LayoutProblems::Field("items", i) + "/sprite",
               definitions[i]->sprite);
    }
    return problems.Take();
}

}  // namespace velmora
