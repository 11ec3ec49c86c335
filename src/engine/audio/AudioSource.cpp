/*
 * Tracks the play state and position of one clip on its own clock and mirrors play, pause and stop
 * to a voice of the current device. play() takes a voice, update() moves the position and sends
 * gain changes, and stop() gives the voice back. When the device grants no voice, state and
 * position advance all the same.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/audio/SoundBank.h"

namespace engine {

AudioSource::AudioSource(std::string clip, MixerGroup group, bool loop)
    : mstr_Clip(std::move(clip)), m_Group(group), mbln_Loop(loop) {
    if (!mstr_Clip.empty()) mf_Length = SoundBank::instance().length(mstr_Clip);
}

AudioSource::~AudioSource() {
    releaseVoice();
}

void AudioSource::setClip(std::string clip) {
    // The voice still plays the old clip, so it has to go before the name and length change.
    stop();
    mstr_Clip = std::move(clip);
    mf_Length = mstr_Clip.empty() ? 0.f : SoundBank::instance().length(mstr_Clip);
}

void AudioSource::setVolume(float volume) {
    mf_Volume = std::clamp(volume, 0.f, 1.f);
}

float AudioSource::gain() const {
    return mf_Volume * Mixer::instance().groupGain(m_Group);
}

void AudioSource::releaseVoice() {
    if (mn_Voice != AudioDevice::kNoVoice) AudioDevice::current().stop(mn_Voice);
    mn_Voice = AudioDevice::kNoVoice;
}

void AudioSource::play() {
    if (mstr_Clip.empty()) return;
    // Resuming keeps voice and position; a paused source does not reach the restart below.
    if (mbln_Playing && mbln_Paused) {
        mbln_Paused = false;
        if (mn_Voice != AudioDevice::kNoVoice) AudioDevice::current().resume(mn_Voice);
        return;
    }
    // Playing again restarts the sound: a quickly repeated effect cuts itself off.
    releaseVoice();
    mbln_Playing = true;
    mbln_Paused = false;
    mf_Time = 0;
    mf_SentGain = gain();
    mn_Voice = AudioDevice::current().start(mstr_Clip, mbln_Loop, mf_SentGain);
}

void AudioSource::pause() {
    if (!mbln_Playing || mbln_Paused) return;
    mbln_Paused = true;
    if (mn_Voice != AudioDevice::kNoVoice) AudioDevice::current().pause(mn_Voice);
}

void AudioSource::stop() {
    releaseVoice();
    mbln_Playing = mbln_Paused = false;
    mf_Time = 0;
}

void AudioSource::update() {
    if (!isPlaying()) return;
    mf_Time += Time::unscaledDeltaTime();
    if (mf_Time >= mf_Length) {
        if (!mbln_Loop) {
            stop();
            return;
        }
        // The overshoot carries over: at length 2, a position of 2.5 becomes 0.5. A zero length
        // skips fmod, which would give NaN.
        mf_Time = mf_Length > 0 ? std::fmod(mf_Time, mf_Length) : 0.f;
    }
    // A mixer volume changed since the last frame reaches the voice here.
    const float g = gain();
    if (g != mf_SentGain && mn_Voice != AudioDevice::kNoVoice) AudioDevice::current().setGain(mn_Voice, g);
    mf_SentGain = g;
}

}  // namespace engine
