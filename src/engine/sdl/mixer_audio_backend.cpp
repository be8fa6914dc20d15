/*
 * Plays catalogue clips through SDL_mixer and hands out a VoiceId for each sound started. Open
 * brings up the device in steps and undoes them on failure; the destructor closes it. Play loads a
 * clip through a cache keyed by name, starts it on a free channel or the music stream, and records
 * a Voice that SetVolume, Stop and IsPlaying look up later. channelOwner_ and musicVoice_ say
 * which voice holds each output and must change together with voices_. InstallMixerAudio probes
 * for a device before opening one.
 */
#include "engine/sdl/mixer_audio_backend.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/sdl/sound_device_probe.hpp"

namespace engine::sdl {
namespace {

constexpr int kChannels = 24;

// Maps 0..1 to the mixer's 0..128, clamping first and rounding to nearest: 0.5 gives 64, 0.3 gives
// 38 (from 38.4) and 1.7 gives 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Works on the path's text alone: "sfx/hit.ogg" passes, while an empty path, an absolute one or
// one with a ".." part is refused, even "sfx/../hit.ogg".
bool SafeRelative(const std::filesystem::path& p) {
    return !p.empty() && p.is_relative() &&
           std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

}  // namespace

MixerAudioBackend::MixerAudioBackend(const AudioClipCatalog& catalog,
                                     std::filesystem::path contentDir)
    : runtime_(false), catalog_(catalog), contentDir_(std::move(contentDir)) {}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const AudioClipCatalog& catalog,
                                                           std::filesystem::path contentDir,
                                                           std::string& error) {
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend(catalog, std::move(contentDir)));
    if (!b->runtime_.ok()) {
        error = b->runtime_.error();
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // open_ is still false here, so the destructor will return early and the subsystem has to
        // be released by hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // From this point the destructor is responsible for closing the device.
    b->open_ = true;
    Mix_AllocateChannels(kChannels);
    // Sized to match the allocated channels, since channel numbers index this vector directly.
    b->channelOwner_.assign(kChannels, kNoVoice);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) {
        return;
    }
    // Playback stops before the chunks and music it reads are freed, and they are freed before the
    // mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks_) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    for (auto& [name, music] : music_) {
        if (music) {
            Mix_FreeMusic(music);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path MixerAudioBackend::ResolveFile(const AudioClipInfo& clip) const {
    std::filesystem::path rel(clip.file);
    if (!SafeRelative(rel)) {
        return {};
    }
    // With an error code, a failing file check counts as not found instead of throwing.
    std::error_code ec;
    std::filesystem::path full = contentDir_ / rel;
    if (std::filesystem::is_regular_file(full, ec)) {
        return full;
    }
    // An entry for "sfx/hit.ogg" falls back to "sfx/hit.wav" in the same folder.
    std::filesystem::path wav = full;
    wav.replace_extension(".wav");
    if (std::filesystem::is_regular_file(wav, ec)) {
        return wav;
    }
    return {};
}

void MixerAudioBackend::ReportMissing(const AudioClipInfo& clip) {
    // insert reports false for a name already present, so each clip is logged once.
    if (!reported_.insert(clip.name).second) {
        return;
    }
    if (!SafeRelative(std::filesystem::path(clip.file))) {
        Log::Error("content error: sound \"", clip.name,
                   "\" names a file outside the content folder: ", clip.file);
    } else {
        Log::Error("content error: sound \"", clip.name, "\" file ", clip.file,
                   " is missing or unreadable (run tools/audio/generate_sounds.py)");
    }
}

Mix_Chunk* MixerAudioBackend::Chunk(const AudioClipInfo& clip) {
    // A null entry counts as a hit: a clip that failed to load is neither searched for nor
    // reported again.
    if (auto it = chunks_.find(clip.name); it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = nullptr;
    if (auto file = ResolveFile(clip); !file.empty()) {
        chunk = Mix_LoadWAV(file.string().c_str());
    }
    if (!chunk) {
        ReportMissing(clip);
    }
    chunks_[clip.name] = chunk;
    return chunk;
}

Mix_Music* MixerAudioBackend::Music(const AudioClipInfo& clip) {
    if (auto it = music_.find(clip.name); it != music_.end()) {
        return it->second;
    }
    Mix_Music* music = nullptr;
    if (auto file = ResolveFile(clip); !file.empty()) {
        music = Mix_LoadMUS(file.string().c_str());
    }
    if (!music) {
        ReportMissing(clip);
    }
    // A failure is stored as null here as well; the destructor skips such entries.
    music_[clip.name] = music;
    return music;
}

void MixerAudioBackend::Apply(const Voice& voice) const {
    int v = MixVolume(voice.volume);
    if (voice.music) {
        Mix_VolumeMusic(v);
    } else {
        Mix_Volume(voice.channel, v);
    }
}

VoiceId MixerAudioBackend::Play(const std::string& name, float volume, bool loop) {
    const AudioClipInfo* clip = catalog_.Find(name);
    if (!clip) {
        return kNoVoice;
    }
    // The number is spent even if playback fails below, so a later sound does not share it.
    VoiceId id = nextVoice_++;
    Voice voice;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    voice.music = clip->music;
    if (clip->music) {
        Mix_Music* music = Music(*clip);
        // The two loop arguments count differently: music takes the number of plays, so 1 means
        // once, while a channel takes the number of repeats, so 0 means once. In both, -1 loops
        // without end.
        if (!music || Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            return kNoVoice;
        }
        // There is one music stream, so a new track displaces the old voice. Its id stops
        // resolving, and SetVolume or Stop on it then does nothing.
        if (musicVoice_ != kNoVoice) {
            voices_.erase(musicVoice_);
        }
        musicVoice_ = id;
    } else {
        Mix_Chunk* chunk = Chunk(*clip);
        if (!chunk) {
            return kNoVoice;
        }
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= static_cast<int>(channelOwner_.size())) {
            return kNoVoice;  // every channel busy: the newest sound gives way
        }
        // No callback tells when a sound runs out, so its record stays until Stop, StopAll or, as
        // here, the reuse of its channel.
        if (VoiceId previous = channelOwner_[channel]; previous != kNoVoice) {
            voices_.erase(previous);
        }
        channelOwner_[channel] = id;
        voice.channel = channel;
    }
    // Applied once the channel is known. A mixing channel keeps its last volume, so without this a
    // sound would inherit the level of the one before it.
    Apply(voice);
    voices_[id] = voice;
    return id;
}

void MixerAudioBackend::SetVolume(VoiceId id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return;
    }
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    Apply(it->second);
}

void MixerAudioBackend::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return;
    }
    // The owner entry is cleared along with the voice, so the next Play finds no previous voice to
    // erase.
    if (it->second.music) {
        Mix_HaltMusic();
        musicVoice_ = kNoVoice;
    } else {
        Mix_HaltChannel(it->second.channel);
        channelOwner_[it->second.channel] = kNoVoice;
    }
    voices_.erase(it);
}

// Loaded clips stay cached, so later plays need no file access.
void MixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    voices_.clear();
    std::fill(channelOwner_.begin(), channelOwner_.end(), kNoVoice);
    musicVoice_ = kNoVoice;
}

bool MixerAudioBackend::IsPlaying(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return false;
    }
    if (it->second.music) {
        // A record can outlive its sound, so the mixer is asked as well.
        return musicVoice_ == id && Mix_PlayingMusic() != 0;
    }
    return channelOwner_[it->second.channel] == id && Mix_Playing(it->second.channel) != 0;
}

double MixerAudioBackend::ClipLength(const std::string& clip) const {
    return catalog_.Length(clip);
}

void MixerAudioBackend::Vibrate(HapticPattern pattern) {
    // A desktop has nothing to shake; the log keeps the request visible while testing by hand.
    Log::Debug("vibration: ", ToString(pattern));
}

bool InstallMixerAudio(Engine& engine) {
    AudioSystem& audio = engine.system<AudioSystem>();
    // Asked before SDL opens anything: without a device, ALSA's own complaints would come first.
    const SoundProbe probe = ProbeSoundDevice(SoundProbeInputs::FromEnvironment());
    if (!probe.likely) {
        Log::Warn("audio: no sound device (", probe.reason, "); the game plays silently");
        return false;
    }
    std::string error;
    auto backend = MixerAudioBackend::Open(audio.catalog(), engine.paths().contentPath, error);
    if (!backend) {
        Log::Warn("audio: no sound device (", error, "); the game plays silently");
        return false;
    }
    // Reached only with an open device; the early returns leave the audio system's present backend
    // in place.
    audio.SetBackend(std::move(backend));
    Log::Info("audio: playing through SDL_mixer on ", SDL_GetCurrentAudioDriver());
    return true;
}

}  // namespace engine::sdl
