#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/SVInt.h"
#include "shared/StarItem.h"

// The planet: its stages from "Datas/qark_stars", the stage the player has developed it to, and the
// moment (server time) from which its gold accumulates. The server stamps that moment and owns the
// stage; the game reads both at login and after a collection, and keeps the stage and the
// notification switch in the local save. Loaded on first use; lives as long as the process.
class StarManager {
public:
    static StarManager& getInstance();

    static constexpr int NOTIID = 10;  // the full-planet notification's id

    std::vector<StarItem> mlst_Stars;
    SVInt msv_Level = 0;
    bool mbln_Notification = true;
    int64_t mn_StarTime = 0;  // server seconds; 0 until the server has sent one

    void load();
    // The stages in table order; the stage becomes the one flagged as the start.
    void setStars(std::vector<StarItem> stars);
    // The stage shown when the table could not be read: no gold, no development.
    const StarItem& getCurrent() const;
    bool canLevelUP() const;
    uint64_t getLevelUpPrice() const;
    void doLevelUp();
    int getLevel() const { return msv_Level.get(); }
    // A stage the table does not have (an old save, a changed table) is ignored and false.
    bool setLevel(int nLevel);

    // Seconds of accumulation by the server clock, 0 while the start lies ahead of it.
    int64_t getElapsed() const;
    uint64_t getCurrentAmount() const { return getCurrent().getAmount(getElapsed()); }
    // The collection restarts the accumulation now: until the server's own stamp arrives the game
    // counts from its reading of the server clock, so nothing collected can be paid again.
    void restartAccumulation();

    void setLocalPush() const;
    void resetLocalPush() const;
    // Seconds until the current stage is full; below 0 when no notification is due (no start time, the
    // switch off, a planet already full or filling within 3 seconds).
    double getPushDelay() const;

    // The local save's two keys.
    static constexpr const char* kNotificationKey = "STARNOTIFICATION";
    static constexpr const char* kLevelKey = "STARSLEVEL";

private:
    StarManager();
    StarItem m_Empty;
};
