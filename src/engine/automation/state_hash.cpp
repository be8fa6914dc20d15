/*
 * Reduces the running game to one 64-bit hash per part, so that two runs can be compared and the
 * first differing part named. ComputeStateHash walks the persistent scene and then the others,
 * feeding the tree and component hashers side by side, and then hashes save, settings, clock and
 * random state one after another. Registered sources add their words to a part after the engine's
 * own and before that part is finished. The order in which words are fed decides the result, so
 * reordering any step changes the hashes and breaks comparison with recorded ones. The remaining
 * functions turn hashes and parts into text and back.
 */
#include "engine/automation/state_hash.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

namespace {

// Indexed by StatePart's value, so the order must match the enum; both directions of the name
// conversion rely on it.
constexpr std::array<const char*, kStatePartCount> kPartNames = {
    "tree", "components", "save", "settings", "clock", "random",
};

// One walk over the scenes: the tree and the components are two parts, so it feeds two hashers.
struct Walk {
    StateHasher tree;
    StateHasher components;
    // The hash of each component type's name met so far: the name is the same for every
    // instance, so it is read once per type and walk rather than once per component.
    std::vector<std::pair<const std::type_info*, std::uint64_t>> types;

    std::uint64_t TypeWord(const std::type_info& type) {
        for (const auto& [info, word] : types) {
            // Comparing addresses is enough: if one type had two type_info objects, it would get
            // two entries holding the same word, since the word comes from the name.
            if (info == &type) {
                return word;
            }
        }
        StateHasher h;
        // The mangled name: stable for a given build, and a build is what a replay checks.
        const std::uint64_t word = h.Text(type.name()).Finish();
        types.emplace_back(&type, word);
        return word;
    }

    // Objects and their components, depth first in child order.
    void Object(const GameObject& object) {
        // The child and component counts go in ahead of the contents, so that moving an object to
        // another parent changes the hash even when the walk meets the same objects in the same
        // order. With 2 children, 3 components and the active flag set, the word is 0x200000007: 2
        // in the high half, then 3 * 2 + 1.
        const Transform& t = object.transform();
        // The counts (well below 2^31) and the active flag share a word.
        const std::uint64_t counts = (std::uint64_t{object.childCount()} << 32u) |
                                     (std::uint64_t{object.components().size()} << 1u) |
                                     (object.activeSelf() ? 1u : 0u);
        const Vec3 p = t.localPosition();
        const Vec3 s = t.localScale();
        tree.Text(object.name())
            .Text(object.tag())
            .Word(counts)
            .Reals(p.x, p.y)
            .Reals(p.z, t.localYaw())
            .Reals(s.x, s.y)
            .Real(s.z);
        for (const auto& c : object.components()) {
            // The type's word with the enabled flag in its lowest bit.
            components.Word((TypeWord(typeid(*c)) & ~std::uint64_t{1}) | (c->enabled() ? 1u : 0u));
            // The component writes to the same hasher, straight after its type word, so its
            // contribution is tied to its type and its place in the walk.
            c->HashState(components);
        }
        for (size_t i = 0; i < object.childCount(); ++i) {
            Object(object.child(i));
        }
    }

    void SceneObjects(const Scene& scene) {
        tree.Text(scene.name()).Word(scene.rootCount());
        for (size_t i = 0; i < scene.rootCount(); ++i) {
            Object(scene.root(i));
        }
    }
};

}  // namespace

const char* ToString(StatePart part) {
    const auto index = static_cast<std::size_t>(part);
    // A value outside the enum gives "?"; a negative one becomes a huge index in the cast and
    // fails the same test.
    return index < kPartNames.size() ? kPartNames[index] : "?";
}

std::optional<StatePart> StatePartFromString(std::string_view name) {
    for (std::size_t i = 0; i < kPartNames.size(); ++i) {
        if (name == kPartNames[i]) {
            return static_cast<StatePart>(i);
        }
    }
    return std::nullopt;
}

std::uint64_t StateHash::combined() const {
    StateHasher h;
    for (std::uint64_t p : parts) {
        h.Word(p);
    }
    return h.Finish();
}

std::optional<StatePart> StateHash::FirstDifference(const StateHash& other) const {
    // Compares the parts alone and ignores the tick, unlike operator==, which compares both.
    for (int i = 0; i < kStatePartCount; ++i) {
        if (parts[i] != other.parts[i]) {
            return static_cast<StatePart>(i);
        }
    }
    return std::nullopt;
}

std::string StateHash::Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the last digit backwards, lowest four bits first, so leading zeros stay: 255
    // gives fourteen zeros and then "ff".
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
        value >>= 4u;
    }
    return text;
}

std::optional<std::uint64_t> StateHash::ParseHex(std::string_view text) {
    // Exactly 16 digits fill 64 bits, so the shifts below never push a digit out.
    if (text.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            // Uppercase digits are refused too, which leaves one accepted spelling for each value,
            // the one Hex writes.
            return std::nullopt;
        }
        value = (value << 4u) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

int StateHashSources::Add(StatePart part, Source source) {
    // Ids count up and are not reused after Remove, so an old id cannot take out a later source.
    const int id = nextId_++;
    entries_.push_back({id, part, std::move(source)});
    return id;
}

void StateHashSources::Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void StateHashSources::Contribute(StatePart part, StateHasher& hasher) const {
    // A source must not add or remove sources while it runs, as that would change the vector being
    // looped over.
    for (const Entry& e : entries_) {
        if (e.part == part) {
            e.source(hasher);
        }
    }
}

StateHash ComputeStateHash(Engine& engine, const StateHashOptions& options) {
    StateHash out;
    out.tick = engine.time().frameCount();
    // May be null, in which case the hash covers the engine's own state alone.
    const StateHashSources* sources = engine.FindSystem<StateHashSources>();
    auto set = [&out](StatePart part, StateHasher& h) {
        out.parts[static_cast<int>(part)] = h.Finish();
    };

    Walk walk;
    SceneManager& scenes = engine.scenes();
    const Scene* active = scenes.activeScene();
    // The active scene's name goes in first, so switching between loaded scenes shows in the tree
    // part even if no object changed.
    walk.tree.Text(active ? active->name() : std::string_view());
    walk.SceneObjects(scenes.persistentScene());
    for (const auto& s : scenes.Scenes()) {
        if (const Scene* scene = s.get()) {
            walk.SceneObjects(*scene);
        }
    }
    // Routines enter by their number, not by how far each has got.
    walk.components.Word(engine.routines().Count());
    if (sources) {
        sources->Contribute(StatePart::Tree, walk.tree);
        sources->Contribute(StatePart::Components, walk.components);
    }
    set(StatePart::Tree, walk.tree);
    set(StatePart::Components, walk.components);

    // With no source registered for it, this part is the hash of zero words, a fixed value that is
    // equal in both runs.
    StateHasher save;
    if (sources) {
        sources->Contribute(StatePart::Save, save);
    }
    set(StatePart::Save, save);

    StateHasher settings;
    const auto& values = engine.settings().values();
    settings.Word(values.size());
    for (const auto& [key, value] : values) {
        // The variant's index keeps types apart that would otherwise give the same word: the int 1
        // and the float 0.000001 both end up as the integer 1, since Real counts in millionths.
        settings.Text(key).Word(value.index());
        if (const int* i = std::get_if<int>(&value)) {
            settings.Int(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            settings.Real(*f);
        } else {
            // The last alternative is taken to be a string; std::get throws if the variant holds
            // anything else.
            settings.Text(std::get<std::string>(value));
        }
    }
    if (sources) {
        sources->Contribute(StatePart::Settings, settings);
    }
    set(StatePart::Settings, settings);

    StateHasher clock;
    const Time& time = engine.time();
    clock.Int(time.frameCount())
        .Int(time.gameMicros())
        .Int(time.realMicros())
        .Real(time.timeScale());
    // Adds two more words to the clock part, so hashes to be compared must be taken with the same
    // option.
    if (options.wallClock) {
        clock.Int(time.UtcNow().micros()).Int(time.source().LocalOffsetMicros());
    }
    set(StatePart::Clock, clock);

    StateHasher random;
    const Random& rng = engine.random();
    random.Word(rng.seed()).Word(rng.state()).Word(rng.increment());
    set(StatePart::Random, random);
    return out;
}

}  // namespace engine
