#pragma once
#include <string>

#include "battle/BattleAds.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// The game's side of the advert services: the rewarded video that callers ask for with a receiver and two
// handler names, and the banner at the bottom of the battle screen. Nothing is asked of the services while
// the player has removed adverts, except hiding the banner. The limit of videos a day is the service's.
class TavAdManager : public BattleAds {
public:
    static TavAdManager& getInstance();

    static inline std::string VIDEOADS_ID;  // the rewarded-video service's game id: the setting "VIDEOADS_ID"
    static inline bool VIDEOADS_DEBUG = false;
    static inline bool BANNER_DEBUG = false;
    static constexpr const char* kPlacement = "rewardedVideo";

    engine::Handle<engine::GameObject> mp_Receiver;
    std::string mstr_VideoAdSuccessMethod;
    std::string mstr_VideoAdFailMethod;
    bool mbln_ReadyVideoAd = false;
    bool mbln_ShowVideoAd = false;

    void initialize_VideoAds() override;
    bool can_VideoAds() const;
    bool doing_VideoAds() const { return mbln_ShowVideoAd; }
    // False when no video is ready; true, and nothing else, while one is playing.
    bool show_VideoAds(engine::GameObject* receiver, const std::string& strSuccessMethod,
                       const std::string& strFailMethod);

    void Initialize_Banner() override;
    void Show_Banner() override;
    void Hide_Banner() override;

    // A new process (tests).
    void reset();

private:
    TavAdManager() = default;
    void VideoAds_Result(int result);
};
