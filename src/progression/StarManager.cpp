/*
 * Keeps the stage table and the player's place in it, and works out when the accumulated gold
 * reaches its cap. Construction loads the table and picks the start stage, so a saved stage has to
 * be applied through setLevel afterwards. Amount and notification delay then follow from the
 * current row and the time since mn_StarTime.
 */
#include "progression/StarManager.h"

#include "shared/DataLoader.h"
#include "data/GameData.h"
#include "engine/platform/LocalNotifications.h"
#include "util/TavLocal.h"

StarManager& StarManager::getInstance() {
    static StarManager instance;
    return instance;
}

StarManager::StarManager() { load(); }

void StarManager::load() {
    std::vector<StarItem> rows;
    DataLoader::readTable("Datas/qark_stars", rows);
    setStars(std::move(rows));
}

// Replacing the rows ends any reference getCurrent handed out. With no flagged row the stage stays
// 0; with several, the first wins.
void StarManager::setStars(std::vector<StarItem> stars) {
    mlst_Stars = std::move(stars);
    // The stage flagged as the start, not necessarily the first row.
    msv_Level.set(0);
    for (size_t i = 0; i < mlst_Stars.size(); ++i)
        if (mlst_Stars[i].mbln_Start) {
            msv_Level.set(static_cast<int>(i));
            break;
        }
}

const StarItem& StarManager::getCurrent() const {
    const int level = getLevel();
    return level >= 0 && level < static_cast<int>(mlst_Stars.size()) ? mlst_Stars[static_cast<size_t>(level)] : m_Empty;
}

bool StarManager::canLevelUP() const { return getLevel() + 1 < static_cast<int>(mlst_Stars.size()); }

// The price sits in the row being developed to: at stage 2 it is row 3's. At the last stage 0
// means there is no next one, not a free one.
uint64_t StarManager::getLevelUpPrice() const {
    return canLevelUP() ? mlst_Stars[static_cast<size_t>(getLevel() + 1)].mn_BuyPrice.get() : 0;
}

void StarManager::doLevelUp() {
    if (canLevelUP()) msv_Level.add(1);
}

bool StarManager::setLevel(int nLevel) {
    if (nLevel < 0 || nLevel >= static_cast<int>(mlst_Stars.size())) return false;
    msv_Level.set(nLevel);
    return true;
}

// Without a stamp from the server nothing has accumulated yet.
int64_t StarManager::getElapsed() const {
    if (mn_StarTime <= 0) return 0;
    return std::max<int64_t>(0, GameData::getInstance().getTime() - mn_StarTime);
}

void StarManager::restartAccumulation() { mn_StarTime = GameData::getInstance().getTime(); }

double StarManager::getPushDelay() const {
    if (mn_StarTime <= 0 || !mbln_Notification) return -1;
    const StarItem& star = getCurrent();
    const auto cap = static_cast<float>(star.mn_GoldMax.get());
    const auto rate = static_cast<float>(star.mn_GoldPerTime.get());
    // Both are divisors below.
    if (cap <= 0 || rate <= 0) return -1;
    const auto amount = static_cast<float>(getCurrentAmount());
    // Hours for a whole fill, times the share still missing, in seconds: cap 1000, rate 100 and
    // amount 250 give 10 * 0.75 * 3600 = 27000.
    const float seconds = (cap / rate) * (1 - amount / cap) * 3600;
    return seconds > 3 ? seconds : -1;
}

void StarManager::setLocalPush() const {
    const double seconds = getPushDelay();
    if (seconds < 0) return;
    engine::LocalNotifications::instance().schedule(
        NOTIID, TavLocal::get("카르벨"), TavLocal::get("행성발전으로 생성된 골드가 가득 찼습니다. 바로 회수해 주세요"), seconds);
}

// Does nothing once the switch is off, so a pending notification has to be cancelled before
// mbln_Notification is cleared.
void StarManager::resetLocalPush() const {
    if (mbln_Notification) engine::LocalNotifications::instance().cancelAll();
}
