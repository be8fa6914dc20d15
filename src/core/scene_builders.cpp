/*
 * Builds the content of the game's scenes and decides which scene names may be loaded.
 * RegisterSceneBuilders ties the loading, splash and lobby names to one builder each, and the
 * level prefix to BuildLevel with a catalogue check. The builders in this namespace first create
 * objects from a layout, then look them up by path, fill in localized text and attach components.
 * Level scenes carry no id of their own: FindCatalogueLevel recovers the level by comparing scene
 * names, and the builders, the registration check and WhyNotLoadableByName all rely on it.
 */
#include "core/scene_builders.hpp"

#include <optional>
#include <string>

#include "core/boot_sequence.hpp"
#include "core/load_scene_controller.hpp"
#include "core/scene_controller.hpp"
#include "core/scene_loader.hpp"
#include "core/version_text.hpp"
#include "core/widgets/button_click_audio.hpp"
#include "core/widgets/button_effect.hpp"
#include "data/content_error.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/async_scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "level/level_layout.hpp"
#include "level/level_scene.hpp"
#include "screens/lobby/lobby_scene.hpp"

namespace velmora {

namespace {

// Turns a missing layout object into an exception that names the scene and the path, so callers
// can use the result without a null check. The layout's roots must be built before the first call.
engine::GameObject& Require(engine::SceneBuildContext& context, const char* path) {
    engine::GameObject* object = context.scene().Find(path);
    if (!object) {
        throw std::runtime_error("scene '" + context.scene().name() + "' has no object '" + path +
                                 "' in its layout");
    }
    return *object;
}

std::string Localized(engine::Engine& engine, const std::string& key, const std::string& english) {
    return engine.system<engine::Localization>().Get(key, english);
}

// An object without a Text component is left as it is, with no error, unlike a missing object in
// Require.
void SetText(engine::GameObject& object, std::string text) {
    if (auto* t = object.GetComponent<engine::Text>()) {
        t->text = std::move(text);
    }
}

// Play and other scene buttons share the press feel.
void AddPressFeel(engine::GameObject& button) {
    ButtonEffect& effect = button.AddComponent<ButtonEffect>();
    effect.shouldShrink = true;
    button.AddComponent<ButtonClickAudio>();
}

void BuildLoading(engine::SceneBuildContext& context) {
    engine::UiLayout::BuildRoots(context, context.layout());
    engine::GameObject& canvas = Require(context, "LoadingCanvas");
    LoadSceneController& loading = canvas.AddComponent<LoadSceneController>();
    loading.mask = engine::Ref<engine::RectTransform>(
        Require(context, "LoadingCanvas/BarMask").GetComponent<engine::RectTransform>());
    loading.background = engine::Ref<engine::Image>(
        Require(context, "LoadingCanvas/Background").GetComponent<engine::Image>());
    // Names are relative to the canvas: "BarMask/BarFill" becomes "LoadingCanvas/BarMask/BarFill".
    // A missing object throws, while one without an Image is just left out of the list.
    for (const char* name : {"Logo", "BarBack", "BarMask/BarFill"}) {
        const std::string path = std::string("LoadingCanvas/") + name;
        if (auto* image = Require(context, path.c_str()).GetComponent<engine::Image>()) {
            loading.images.emplace_back(image);
        }
    }
    engine::GameObject& text = Require(context, "LoadingCanvas/LoadingText");
    SetText(text, Localized(context.engine(), "loading", "Loading..."));
    loading.loadingText = engine::Ref<engine::Text>(text.GetComponent<engine::Text>());
}

void BuildSplash(engine::SceneBuildContext& context) {
    engine::UiLayout::BuildRoots(context, context.layout());
    engine::GameObject& play = Require(context, "SplashCanvas/PlayButton");
    SetText(Require(context, "SplashCanvas/PlayButton/Label"),
            Localized(context.engine(), "play", "Play"));
    SceneLoader& loader = play.AddComponent<SceneLoader>();
    loader.waitForSave = true;
    AddPressFeel(play);
    // The listener holds a Ref instead of a raw pointer, so a click that arrives after the loader
    // is gone does nothing.
    engine::Ref<SceneLoader> ref(loader);
    play.GetComponent<engine::Button>()
        ->onClick
        .AddListener([ref] {
            if (SceneLoader* l = ref.get()) {
                l->OnClickSplashPlayBtn();
            }
        })
        .Release();
    Require(context, "SplashCanvas/VersionText").AddComponent<VersionText>();
}

// The scene name of a level: its hotel's sceneName followed by the level's suffix.
std::string LevelSceneName(engine::Engine& engine, const LevelData& level) {
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(level.chapter) : nullptr;
    // Without hotel data the name is built from the chapter number: chapter 3 with the suffix "_2"
    // gives "Hotel_3_2". FindCatalogueLevel matches on this exact string, so a change here changes
    // which scene names count as levels.
    const std::string base = hotel ? hotel->sceneName : "Hotel_" + std::to_string(level.chapter);
    return base + level.suffix;
}

std::string HotelName(engine::Engine& engine, int chapter) {
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(chapter) : nullptr;
    return hotel ? hotel->hotelName : "Hotel " + std::to_string(chapter);
}

// The catalogue level whose scene is `sceneName` (the current level first, the usual case), or
// none.
std::shared_ptr<const LevelData> FindCatalogueLevel(engine::Engine& engine,
                                                    const std::string& sceneName) {
    // Null means either that the catalogue controller does not exist or that no level matches. A
    // caller that must tell the two apart checks the controller first, as WhyNotLoadableByName
    // does.
    LevelDataController* levels = LevelDataController::Instance(engine);
    if (!levels) {
        return nullptr;
    }
    if (levels->currentLevel && LevelSceneName(engine, *levels->currentLevel) == sceneName) {
        return levels->currentLevel;
    }
    // Null entries are skipped and the first match wins, so two levels with the same scene name
    // would both resolve to the earlier one, unless the current level matched above.
    for (const auto& candidate : levels->levelsData) {
        if (candidate && LevelSceneName(engine, *candidate) == sceneName) {
            return candidate;
        }
    }
    return nullptr;
}

std::string ObjectiveText(engine::Engine& engine, const LevelData& level) {
    static const char* kEnglish[] = {"Earn {0} coins", "Collect {0} likes", "Make {0} guests happy",
                                     "Serve {0} guests"};
    // An id outside 0 to 3 falls back to 0, which keeps the array index valid. For example,
    // objectiveId 7 with objective 500 uses the key "objective_0" and, in English, reads "Earn 500
    // coins". The bound 4 must follow the length of kEnglish.
    const int kind = level.objectiveId >= 0 && level.objectiveId < 4 ? level.objectiveId : 0;
    return engine::Localization::Format(
        Localized(engine, "objective_" + std::to_string(kind), kEnglish[kind]),
        {std::to_string(level.objective)});
}

// Interim: the levels of hotels without a layout (their stations are not built yet) show the
// level's name and objective and a button back to "Menu".
void BuildInterimLevel(engine::SceneBuildContext& context) {
    engine::Engine& engine = context.engine();
    // One fixed document serves every interim level, so it is loaded by path and not taken from
    // context.layout(). Without it there is nothing left to fall back on, so the build throws.
    const auto layout = engine.assets().Load("Scenes/InterimLevel");
    if (!layout) {
        throw std::runtime_error("the interim level layout Scenes/InterimLevel is missing");
    }
    engine::UiLayout::BuildRoots(context, layout->text);
    SetText(Require(context, "LevelCanvas/Notice"),
            Localized(engine, "interim_level_notice",
                      "Interim level screen: this level is not playable yet."));
    SetText(Require(context, "LevelCanvas/MenuButton/Label"), Localized(engine, "menu", "Menu"));
    const std::string& name = context.scene().name();
    // The level's hotel name fills {0} and its id fills {1}, so hotel "Hotel 3" and id 2 read
    // "Hotel 3 - Level 2" in English.
    if (const auto level = FindCatalogueLevel(engine, name)) {
        SetText(Require(context, "LevelCanvas/LevelName"),
                engine::Localization::Format(
                    Localized(engine, "hotel_level", "{0} - Level {1}"),
                    {HotelName(engine, level->chapter), std::to_string(level->id)}));
        SetText(Require(context, "LevelCanvas/Objective"), ObjectiveText(engine, *level));
    } else {
        // Loads by name are checked against the catalogue first; reaching here means the game
        // itself asked for a level the catalogue does not have. The player is shown no raw id.
        engine::Log::Error("scene '", name, "' is not a level of the catalogue");
        SetText(Require(context, "LevelCanvas/LevelName"),
                Localized(engine, "level_unknown", "This level is not available"));
        // Emptied so that text set by the layout does not show for a level that was not found.
        SetText(Require(context, "LevelCanvas/Objective"), "");
    }
    engine::GameObject& menu = Require(context, "LevelCanvas/MenuButton");
    SceneLoader& loader = menu.AddComponent<SceneLoader>();
    AddPressFeel(menu);
    engine::Ref<SceneLoader> ref(loader);
    menu.GetComponent<engine::Button>()
        ->onClick
        .AddListener([ref] {
            if (SceneLoader* l = ref.get()) {
                l->OnClickLoadScene(SceneLoader::kLobbyScene);
            }
        })
        .Release();
}

// A level scene: the real level when its hotel has a layout document, else the interim screen
// (hotels whose stations are not built yet).
void BuildLevel(engine::SceneBuildContext& context) {
    // The interim screen is reached in three ways: no catalogue level for the name, no layout
    // document for the hotel, or a document that ReadLevelLayout rejects with a ContentError.
    engine::Engine& engine = context.engine();
    const auto level = FindCatalogueLevel(engine, context.scene().name());
    if (level) {
        const HotelDataController* hotels = HotelDataController::Instance(engine);
        const HotelData* hotel = hotels ? hotels->GetHotelDataById(level->chapter) : nullptr;
        // The document is chosen from the hotel's base name without the level suffix, so levels of
        // one hotel share a layout. With no hotel data the base is the prefix and chapter, such as
        // "Hotel_3", matching the fallback in LevelSceneName.
        const std::string document = LevelLayoutDocument(
            hotel ? hotel->sceneName
                  : std::string(kLevelScenePrefix) + std::to_string(level->chapter));
        if (const auto text = engine.assets().Load(document)) {
            // Optional, so that a rejected document leaves it empty and control runs on to the
            // interim screen. Only the reading is inside the try: an exception from
            // BuildLevelScene is not caught here, as the scene may be partly built by then.
            std::optional<LevelLayout> layout;
            try {
                layout = ReadLevelLayout(text->text, document);
            } catch (const ContentError& error) {
                // validate-content refuses such a document; a game that ships one anyway shows
                // the interim screen instead of failing the scene change.
                engine::Log::Error("level layout: ", error.what());
            }
            // The controller needs no null check, since a level was found through it. currentLevel
            // has to be set before BuildLevelScene runs, and it is left alone when the interim
            // screen is used.
            if (layout) {
                // The stations read which of them take part from the level being played.
                LevelDataController::Instance(engine)->currentLevel = level;
                BuildLevelScene(context, *level, *layout);
                return;
            }
        }
    }
    BuildInterimLevel(context);
}

}  // namespace

void RegisterSceneBuilders(engine::AsyncSceneLoader& loader) {
    loader.RegisterBuilder(SceneController::kLoadingScene, BuildLoading);
    loader.RegisterBuilder(BootSequence::kSplashScene, BuildSplash);
    loader.RegisterBuilder(SceneLoader::kLobbyScene, BuildLobbyScene);
    // A level scene exists only for a level of the catalogue: any other name is a scene not
    // found, whoever asks for it.
    engine::Engine& engine = loader.engine();
    // The check looks up the catalogue when it is called, not at registration, so the builders can
    // be registered before the catalogue exists. It captures the engine by reference, so the
    // engine must outlive the registered check.
    loader.RegisterPrefixBuilder(kLevelScenePrefix, BuildLevel, [&engine](const std::string& name) {
        return LevelDataController::Instance(engine) && FindCatalogueLevel(engine, name);
    });
}

// The order of the tests matters. The loading scene has a builder of its own and would pass the
// last test, so the game's own scenes are refused first.
std::string WhyNotLoadableByName(engine::Engine& engine, const std::string& sceneName) {
    const std::string quoted = "'" + sceneName + "'";
    if (sceneName == SceneController::kLoadingScene ||
        sceneName == engine.scenes().persistentScene().name()) {
        return quoted + " is the game's own scene and cannot be loaded by name";
    }
    // True only when the name starts with the prefix, because the search is limited to position 0.
    // Such names are settled inside this branch and do not reach the HasBuilder test.
    if (sceneName.rfind(kLevelScenePrefix, 0) == 0) {
        if (!LevelDataController::Instance(engine)) {
            return "the level catalogue is not loaded yet; try " + quoted + " again later";
        }
        if (!FindCatalogueLevel(engine, sceneName)) {
            return "no level of the catalogue has the scene " + quoted;
        }
        return "";
    }
    // Other names need a registered builder: "Menu" passes, while an unregistered "Foo" gives "no
    // scene named 'Foo'".
    if (!engine.system<engine::AsyncSceneLoader>().HasBuilder(sceneName)) {
        return "no scene named " + quoted;
    }
    return "";
}

}  // namespace velmora
