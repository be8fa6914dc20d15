#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TextAssets;

struct AudioClipInfo {
    std::string name;
    double length = 0;   // seconds
    std::string file;    // sound file relative to the content folder ("Audio/sfx/coin.ogg")
    bool music = false;  // streamed as music rather than loaded as an effect
};

// The game's sound clips, read from the shipped document "Audio/clips".
class AudioClipCatalog {
public:
    AudioClipCatalog() = default;

    // Reads "Audio/clips"; a missing or malformed document gives an empty catalogue and an error
    // in the log (sounds then play as nothing rather than stopping the game).
    static AudioClipCatalog Load(const TextAssets& assets);
    // Parses a catalogue document; throws std::runtime_error naming what is wrong.
    static AudioClipCatalog Parse(std::string_view json);

    void Add(AudioClipInfo clip);
    const AudioClipInfo* Find(const std::string& name) const;
    // Seconds; 0 when the clip is unknown.
    double Length(const std::string& name) const;
    std::size_t size() const { return clips_.size(); }
    const std::map<std::string, AudioClipInfo, std::less<>>& clips() const { return clips_; }

private:
    std::map<std::string, AudioClipInfo, std::less<>> clips_;
};

}  // namespace engine
