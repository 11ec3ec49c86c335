/*
 * Keeps one audio source per sound name on a child object of the manager, in one list for music
 * and one for effects, and plays by searching a list for that name. The template builds the
 * sources, and awake settles which instance getInstance hands out. One music track is remembered
 * as current so that the next can pause it, while effects of different names may overlap. The two
 * switches leave the sources alone and set one mixer volume each.
 */
#include "util/SoundManager.h"

#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace {

// Zero decibels is unity gain, so a switched-on group is neither raised nor lowered.
constexpr float kOnDb = 0.0f;

// Returns the first match, or null. A handle whose source is gone gives null and is skipped, so
// the lists need no tidying.
engine::AudioSource* sourceNamed(const std::vector<engine::Handle<engine::AudioSource>>& list,
                                 std::string_view name) {
    for (const auto& handle : list)
        if (engine::AudioSource* source = handle.get(); source && source->gameObject()->name() == name)
            return source;
    return nullptr;
}

}  // namespace

engine::Handle<SoundManager> SoundManager::pInstance;

// The list is built on the first call and then shared, so the returned reference stays valid.
const std::vector<std::string>& SoundManager::musicNames() {
    static const std::vector<std::string> names = {"TITLE", "INGAME", "MENU"};
    return names;
}

const std::vector<std::string>& SoundManager::effectNames() {
    static const std::vector<std::string> names = {"BUTTON",
                                                   "NEGATIVE",
                                                   "BUY",
                                                   "SELL",
                                                   "EQUIP",
                                                   "UNEQUIP",
                                                   "MERGE",
                                                   "TOUCH",
                                                   "GAMESTART",
                                                   "ITEMGET",
                                                   "DEAD",
                                                   "DEADUNIT",
                                                   "ARTEFACT",
                                                   "LEVELUPREWARD_START",
                                                   "LEVELUPREWARD_RESULT",
                                                   "OVERHIT2XON",
                                                   "OVERHIT5XON",
                                                   "OVERHITOFF",
                                                   "VOICE_START",
                                                   "VOICE_PAUSE",
                                                   "VOICE_STORE",
                                                   "VOICE_UPGRADE",
                                                   "VOICE_LEVELUP",
                                                   "VOICE_OVERHIT",
                                                   "VOICE_GAMEOVER"};
    return names;
}

void SoundManager::registerTemplate() {
    engine::Templates::add(kTemplateName, [](engine::World& world) {
        engine::GameObject* object = world.create(kTemplateName);
        auto* manager = object->addComponent<SoundManager>();
        manager->AUDIOMIXER = &engine::Mixer::instance();
        // The component has to exist first, since addSource hangs each source under the manager's
        // own object.
        for (const std::string& name : musicNames()) manager->addSource(name, true);
        for (const std::string& name : effectNames()) manager->addSource(name, false);
        return object;
    });
}

void SoundManager::awake() {
    // A later copy leaves before pInstance is touched, so the first manager and its current track
    // stay in charge after a scene change.
    if (SoundManager* first = pInstance.get(); first && first != this) {
        world().destroy(gameObject());
        return;
    }
    pInstance = this;
    world().dontDestroyOnLoad(gameObject());
}

// Names are unique per list, not across both: the same name may be once a track and once an
// effect. Lookups go by the object's name, so renaming the object would hide its sound.
engine::AudioSource* SoundManager::addSource(const std::string& name, bool blnMusic) {
    auto& list = blnMusic ? LIST_BGMS : LIST_EFFECTS;
    if (engine::AudioSource* existing = sourceNamed(list, name)) return existing;
    engine::GameObject* object = world().create(name, gameObject());
    auto* source = object->addComponent<engine::AudioSource>(
        name, blnMusic ? engine::MixerGroup::BGM : engine::MixerGroup::EFFECT, blnMusic);
    list.emplace_back(source);
    return source;
}

// The current track is paused before the search, so an unknown name leaves the music paused and
// mpt_PlayingBGM unchanged. Going from INGAME to MENU and back resumes INGAME where it was, unless
// blnReset is set.
void SoundManager::PlayBGM(std::string_view name, bool blnReset) {
    if (engine::AudioSource* playing = mpt_PlayingBGM.get()) playing->pause();
    for (const auto& handle : LIST_BGMS) {
        engine::AudioSource* source = handle.get();
        if (!source || source->gameObject()->name() != name) continue;
        mpt_PlayingBGM = source;
        if (blnReset) source->stop();
        source->play();  // a paused track resumes where it stopped
    }
}

void SoundManager::PlayEffect(std::string_view name, float delay) {
    if (delay > 0) {
        // The lambda owns a copy of the name, because the text behind the view may be gone when
        // the delay ends. The second call passes 0 and so takes the direct path.
        engine::invoke(gameObject(), delay, [this, effect = std::string(name)] { PlayEffect(effect, 0); });
        return;
    }
    for (const auto& handle : LIST_EFFECTS) {
        engine::AudioSource* source = handle.get();
        if (!source || source->gameObject()->name() != name) continue;
        source->stop();  // a repeated effect starts over
        source->play();
    }
}

// Nothing here watches GameData, so this has to be called again after either switch changes.
void SoundManager::ApplySoundState() {
    const GameData& data = GameData::getInstance();
    if (data.mbln_BGM)
        BGM_On();
    else
        BGM_Off();
    if (data.mbln_Effect)
        EFFECT_On();
    else
        EFFECT_Off();
}

void SoundManager::BGM_On() {
    setVolume("BGMVOLUME", kOnDb);
}
// Works by volume alone: the track is neither paused nor forgotten, so BGM_On needs no new
// PlayBGM.
void SoundManager::BGM_Off() {
    setVolume("BGMVOLUME", engine::Mixer::kSilentDb);
}
void SoundManager::EFFECT_On() {
    setVolume("EFFECTVOLUME", kOnDb);
}
void SoundManager::EFFECT_Off() {
    setVolume("EFFECTVOLUME", engine::Mixer::kSilentDb);
}

void SoundManager::setVolume(const char* parameter, float dB) {
    if (AUDIOMIXER) AUDIOMIXER->setFloat(parameter, dB);
}

void playEffect(std::string_view name) {
    if (SoundManager* sound = SoundManager::getInstance(); sound && !name.empty()) sound->PlayEffect(name);
}
