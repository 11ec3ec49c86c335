#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/Settings.h"
#include "engine/platform/AdService.h"
#include "engine/platform/DeviceClock.h"

using engine::AdService;
using engine::DeviceClock;

// The day's count of adverts belongs to the device's calendar day: a device clock moved on a day (as a
// balance run moves it between its days) starts the count afresh, and moved back finds it again.
TEST(DeviceClock, TheAdvertCountStartsAgainOnTheDevicesNextDay) {
    TempDir home;
    engine::Settings::useFolder(home.path());
    AdService& ads = AdService::instance();
    ads.setWatchedToday(AdService::kDailyLimit);
    EXPECT_EQ(ads.watchedToday(), AdService::kDailyLimit);
    DeviceClock::shift(24 * 3600);
    EXPECT_EQ(ads.watchedToday(), 0);
    DeviceClock::reset();
    EXPECT_EQ(ads.watchedToday(), AdService::kDailyLimit);
}
