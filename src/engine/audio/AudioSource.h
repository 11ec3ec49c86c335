#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

// A named sound in the scene: one clip of the SoundBank on one mixer group. play() starts the clip from its
// beginning, or resumes it where it was paused; stop() rewinds. The position runs on unscaled time, so
// sounds go on while the game is paused; a clip that does not loop stops at its end.
// The state is the same with or without a sound card: the device only makes it heard.
class AudioSource : public Component {
  public:
    explicit AudioSource(std::string clip = {}, MixerGroup group = MixerGroup::EFFECT, bool loop = false);
    ~AudioSource() override;

    const std::string& clip() const { return mstr_Clip; }
    void setClip(std::string clip);  // stops what played
    MixerGroup group() const { return m_Group; }
    void setGroup(MixerGroup group) { m_Group = group; }
    bool loop() const { return mbln_Loop; }
    void setLoop(bool loop) { mbln_Loop = loop; }
    float volume() const { return mf_Volume; }
    void setVolume(float volume);

    void play();
    void pause();
    void stop();
    bool isPlaying() const { return mbln_Playing && !mbln_Paused; }
    bool isPaused() const { return mbln_Paused; }
    float time() const { return mf_Time; }
    float length() const { return mf_Length; }
    // The loudness it is heard at now: its volume × its group's mixer volume.
    float gain() const;

    void update() override;
    void onDisable() override { stop(); }

  private:
    void releaseVoice();

    std::string mstr_Clip;
    MixerGroup m_Group;
    bool mbln_Loop;
    float mf_Volume = 1;
    float mf_Length = 0;
    float mf_Time = 0;
    bool mbln_Playing = false;
    bool mbln_Paused = false;
    AudioDevice::Voice mn_Voice = AudioDevice::kNoVoice;
    float mf_SentGain = -1;
};

}  // namespace engine
