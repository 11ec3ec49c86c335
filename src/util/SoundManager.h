#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

#include <string>
#include <string_view>
#include <vector>

// Plays the music tracks and sound effects by name and applies the player's two sound switches.
// Every sound is an audio source of the scene found by its object name; the game's code only names them.
// Survives scene changes: the first instance is the one, any later copy destroys itself.
class SoundManager : public engine::Component {
  public:
    static constexpr const char* kTemplateName = "SoundManager";
    static const std::vector<std::string>& musicNames();
    static const std::vector<std::string>& effectNames();

    // Registers the template kTemplateName: the manager with one source per name above, on the mixer.
    static void registerTemplate();

    // Null before the first scene has made one.
    static SoundManager* getInstance() { return pInstance.get(); }

    void awake() override;

    // Adds a source named `name` (or returns the one that exists) under the manager: the template's
    // names, and the firing and hit sounds that the cannon tables name.
    engine::AudioSource* addSource(const std::string& name, bool blnMusic);

    void PlayBGM(std::string_view name, bool blnReset = false);
    void PlayEffect(std::string_view name, float delay = 0);
    void ApplySoundState();
    void BGM_On();
    void BGM_Off();
    void EFFECT_On();
    void EFFECT_Off();

    std::vector<engine::Handle<engine::AudioSource>> LIST_BGMS;
    std::vector<engine::Handle<engine::AudioSource>> LIST_EFFECTS;
    engine::Mixer* AUDIOMIXER = nullptr;  // may be absent: the switches then do nothing
    engine::Handle<engine::AudioSource> mpt_PlayingBGM;

  private:
    void setVolume(const char* parameter, float dB);

    static engine::Handle<SoundManager> pInstance;
};

// The effect `name` through the manager, once a scene has made one; an empty name (a table row
// without a sound) plays nothing.
void playEffect(std::string_view name);
