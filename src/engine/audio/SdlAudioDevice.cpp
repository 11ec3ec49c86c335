/*
 * Plays SoundBank clips through SDL_mixer, turning each clip's mono samples into a cached stereo
 * chunk and each started sound into a voice id that names a mixer channel and its current
 * generation. Opening the device fills the cache; starting a sound takes a chunk from it, picks a
 * channel and raises that channel's generation. Pausing, resuming, stopping and volume changes
 * first turn the id back into a channel and do nothing when it is stale.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "shared/Log.h"
#include "engine/audio/SoundBank.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn(std::string("audio: no sound (") + SDL_GetError() + ")");
        return nullptr;
    }
    // No allowed changes: SDL converts to the card's format, so our 16-bit stereo chunks play as made.
    if (Mix_OpenAudioDevice(SoundBank::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        logWarn(std::string("audio: no sound (") + Mix_GetError() + ")");
        // No device object exists yet whose destructor would undo the init, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Loops (the music) keep channels of their own, so a storm of effects never silences a track;
    // effects take the rest and, when all are busy, the oldest effect gives way.
    Mix_ReserveChannels(kLoopChannels);
    // Channels 6 to 31; the group lets start() look for the oldest among effects alone.
    Mix_GroupChannels(kLoopChannels, kChannels - 1, kEffectGroup);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    // Made now rather than on first play so no sound stalls a frame of the battle.
    for (const std::string& name : SoundBank::knownNames()) device->chunk(name);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    // Frees only the chunk structs; the sample buffers belong to the map's vectors, which outlive
    // this body.
    for (auto& [name, entry] : mdic_Chunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunk(std::string_view clip) {
    auto it = mdic_Chunks.find(clip);
    if (it != mdic_Chunks.end()) return it->second.second;
    const std::vector<int16_t>& mono = SoundBank::instance().samples(clip);
    std::vector<int16_t> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    auto& entry = mdic_Chunks[std::string(clip)];
    // Stored before its address is taken: the chunk points into this buffer without copying it, so
    // the vector must not be resized or replaced afterwards.
    entry.first = std::move(stereo);
    entry.second = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.first.data()),
                                     static_cast<Uint32>(entry.first.size() * sizeof(int16_t)));
    return entry.second;
}

int SdlAudioDevice::channelOf(Voice voice) const {
    if (voice < 0) return -1;
    const int channel = voice % kChannels;
    // With 32 channels, voice 35 is channel 3, generation 1; once channel 3 is started again its
    // voice is 67, and 35 yields -1.
    return mlst_Generation[channel] == voice / kChannels ? channel : -1;
}

AudioDevice::Voice SdlAudioDevice::start(std::string_view clip, bool loop, float gain) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return kNoVoice;
    int channel = -1;
    if (loop) {
        // A paused loop still counts as playing and keeps its channel; with all six taken, a new
        // loop gets kNoVoice.
        for (int ch = 0; ch < kLoopChannels && channel < 0; ++ch)
            if (!Mix_Playing(ch)) channel = Mix_PlayChannel(ch, c, -1);
    } else {
        channel = Mix_PlayChannel(-1, c, 0);
        if (channel < 0) {
            const int oldest = Mix_GroupOldest(kEffectGroup);
            if (oldest >= 0) {
                Mix_HaltChannel(oldest);
                channel = Mix_PlayChannel(oldest, c, 0);
            }
        }
    }
    if (channel < 0 || channel >= kChannels) return kNoVoice;
    // A channel keeps its last volume, so each start sets it anew; a gain of 0.5 becomes 64 of
    // 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
    return ++mlst_Generation[channel] * kChannels + channel;
}

void SdlAudioDevice::pause(Voice voice) {
    if (const int ch = channelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioDevice::resume(Voice voice) {
    if (const int ch = channelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioDevice::stop(Voice voice) {
    if (const int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudioDevice::setGain(Voice voice, float gain) {
    if (const int ch = channelOf(voice); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace engine
