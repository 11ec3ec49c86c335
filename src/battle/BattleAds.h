#pragma once

// The adverts the battle starts and stops: the rewarded-video service made ready, and the banner at the
// bottom of the battle screen, hidden while a menu holds the battle. The game's advert manager implements
// it; without one no advert is asked for.
class BattleAds {
public:
    virtual ~BattleAds() = default;
    virtual void initialize_VideoAds() = 0;
    virtual void Initialize_Banner() = 0;
    virtual void Show_Banner() = 0;
    virtual void Hide_Banner() = 0;

    static BattleAds* get() { return sp_Current; }
    // Not owned; pass nullptr before it goes.
    static void set(BattleAds* ads) { sp_Current = ads; }

private:
    static inline BattleAds* sp_Current = nullptr;
};
