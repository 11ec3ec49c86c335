/*
 * Passes the game's rewarded-video and banner requests to the platform's AdService. One video
 * request is held at a time: show_VideoAds stores the receiver and two handler names, and
 * VideoAds_Result later sends that receiver one of the two commands. The playing flag spans the
 * time between them. The banner methods keep no state here and go straight to the service.
 */
#include "ui/TavAdManager.h"

#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "engine/Commands.h"
#include "engine/Settings.h"
#include "engine/platform/AdService.h"

using engine::AdService;

TavAdManager& TavAdManager::getInstance() {
    // Built on first use and kept for the process, so the `this` captured by the advert callback
    // stays valid.
    static TavAdManager manager;
    return manager;
}

void TavAdManager::initialize_VideoAds() {
    if (GameData::getInstance().getRemoveAds() || mbln_ReadyVideoAd) return;
    // An id assigned beforehand wins over the setting.
    if (VIDEOADS_ID.empty()) VIDEOADS_ID = engine::Settings::instance().getString("VIDEOADS_ID");
    AdService::instance().initialize(VIDEOADS_ID, VIDEOADS_DEBUG);
    mbln_ReadyVideoAd = true;
}

bool TavAdManager::can_VideoAds() const { return AdService::instance().isReady(kPlacement); }

bool TavAdManager::show_VideoAds(engine::GameObject* receiver, const std::string& strSuccessMethod,
                                 const std::string& strFailMethod) {
    if (mbln_ShowVideoAd) return true;  // the second caller is dropped: its handlers never run
    if (!can_VideoAds()) return false;
    // The advert takes the application to the background; its return must not log in again.
    SceneGame* scene = SceneGame::getInstance();
    const RESUMEMODE before = scene ? scene->m_ResumeMode : RESUMEMODE_NORMAL;
    if (scene) scene->setResumeMode(RESUMEMODE_VIDEOAD);
    mp_Receiver = receiver;
    mstr_VideoAdSuccessMethod = strSuccessMethod;
    mstr_VideoAdFailMethod = strFailMethod;
    // Set before show(), like the receiver and names, so a result reported during that call finds
    // them; set afterwards, the flag would stay on and block later videos.
    mbln_ShowVideoAd = true;
    const bool started = AdService::instance().show(
        kPlacement, [this](AdService::Result result) { VideoAds_Result(static_cast<int>(result)); });
    if (started) return true;
    // No advert comes, so no pause of the application is the advert's; the caller tells the player.
    mbln_ShowVideoAd = false;
    mp_Receiver = {};
    mstr_VideoAdSuccessMethod.clear();
    mstr_VideoAdFailMethod.clear();
    // Back to the mode found on entry, which need not be RESUMEMODE_NORMAL.
    if (scene) scene->setResumeMode(before);
    return false;
}

void TavAdManager::VideoAds_Result(int result) {
    const auto r = static_cast<AdService::Result>(result);
    if (r != AdService::Result::FAILED && r != AdService::Result::SKIPPED && r != AdService::Result::FINISHED) return;
    // Cleared before the command goes out, so a handler can ask for another video at once.
    mbln_ShowVideoAd = false;
    // A skipped video counts as a failure: only FINISHED sends the success command.
    engine::sendCommand(mp_Receiver, r == AdService::Result::FINISHED ? mstr_VideoAdSuccessMethod : mstr_VideoAdFailMethod);
}

void TavAdManager::Initialize_Banner() {
    AdService& service = AdService::instance();
    if (service.bannerCreated() || BANNER_DEBUG || GameData::getInstance().getRemoveAds()) return;
    service.createBanner();
}

void TavAdManager::Show_Banner() {
    if (BANNER_DEBUG || GameData::getInstance().getRemoveAds()) return;
    AdService::instance().showBanner();
}

void TavAdManager::Hide_Banner() {
    // Removed adverts are not checked, so a banner already on screen can still be taken down.
    if (!BANNER_DEBUG) AdService::instance().hideBanner();
}

void TavAdManager::reset() {
    mp_Receiver.reset();
    mstr_VideoAdSuccessMethod.clear();
    mstr_VideoAdFailMethod.clear();
    mbln_ReadyVideoAd = mbln_ShowVideoAd = false;
}
