/*
 * Checks text lookup, language switching and the filling of numbered places. A key without an
 * entry yields the text the caller passed.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/localization/localization.hpp"

namespace velmora::testing {
namespace {

using LocalizationTest = EngineTest;

TEST_F(LocalizationTest, EnglishTableWithCodeFallback) {
    auto& table = eng().system<engine::Localization>();
    EXPECT_EQ(table.languageCode(), "en");
    EXPECT_EQ(table.cultureCode(), "en-US");
    EXPECT_EQ(table.Get("energy_full", "fallback"), "Energy is full.");
    EXPECT_EQ(table.Get("no_such_key", "Shown in English."), "Shown in English.");
}

TEST_F(LocalizationTest, LanguageWithoutTableKeepsEnglish) {
    auto& table = eng().system<engine::Localization>();
    // A refusal returns false and keeps the current table, both for an unknown name and for a
    // known language without one.
    EXPECT_FALSE(table.SetLanguage("klingon"));
    EXPECT_FALSE(table.SetLanguage("ja"));  // known, but not shipped yet
    EXPECT_EQ(table.languageCode(), "en");
    EXPECT_EQ(table.Get("loading", "x"), "Loading...");
}

TEST(LocalizationFormatTest, FillsNumberedPlaces) {
    EXPECT_EQ(engine::Localization::Format("{0} - Level {1}", {"Inn", "3"}), "Inn - Level 3");
    // Inserted values are not scanned again, so an argument that looks like a place stays literal.
    EXPECT_EQ(engine::Localization::Format("{0}{0}", {"{0}"}), "{0}{0}");
    EXPECT_EQ(engine::Localization::Format("no places", {"x"}), "no places");
}

}  // namespace
}  // namespace velmora::testing
