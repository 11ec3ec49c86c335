/*
 * Runs one video advert at a time as a countdown: show() stores the callback and pauses the
 * application, tick() counts the time down, and finish() reports the result and resumes. The
 * stored callback doubles as the playing state. The day's count is kept in Settings beside the day
 * it belongs to.
 */
#include "engine/platform/AdService.h"

#include <ctime>

#include "engine/Application.h"
#include "engine/platform/DeviceClock.h"
#include "shared/Log.h"
#include "engine/Settings.h"

namespace engine {
namespace {

constexpr const char* kDaySetting = "AD_VIDEO_DAY";
constexpr const char* kCountSetting = "AD_VIDEO_COUNT";

// The local calendar day as yyyymmdd: the limit starts again at midnight.
int today() {
    const std::time_t now = DeviceClock::now();
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 give 20240305.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

AdService& AdService::instance() {
    static AdService service;
    return service;
}

void AdService::initialize(std::string_view gameId, bool testMode) {
    if (mbln_Initialized) return;
    mbln_Initialized = true;
    mbln_TestMode = testMode;
    logInfo(format("advert service started (game id {}{})", gameId.empty() ? "unset" : gameId,
                   testMode ? ", test mode" : ""));
}

float AdService::length() const {
    if (mf_LengthOverride >= 0) return mf_LengthOverride;
    float seconds = Settings::instance().getFloat(kLengthSetting, kDefaultLength);
    return seconds < 0 ? 0 : seconds;
}

int AdService::watchedToday() {
    Settings& settings = Settings::instance();
    // A count stored under another day reads as 0; the next write replaces it.
    return settings.getInt(kDaySetting) == today() ? settings.getInt(kCountSetting) : 0;
}

void AdService::setWatchedToday(int count) {
    Settings& settings = Settings::instance();
    settings.setInt(kDaySetting, today());
    settings.setInt(kCountSetting, count);
}

void AdService::countOne() { setWatchedToday(watchedToday() + 1); }

bool AdService::isReady(std::string_view) {
    return mbln_Initialized && mp_View && !playing() && watchedToday() < kDailyLimit;
}

bool AdService::show(std::string_view placement, std::function<void(Result)> done) {
    if (!isReady(placement) || !done) return false;
    if (mbln_RefuseNext) {
        mbln_RefuseNext = false;
        return false;
    }
    mfn_Done = std::move(done);
    // The advert takes the screen: the game goes to the background until it is over.
    Application::pause(true);
    if (mbln_FailNext) {
        // Reported on the next tick, as a service answers after the call returns.
        mbln_FailNext = false;
        mbln_Failing = true;
        return true;
    }
    // Counted at the start, so a skipped video uses up the limit too, while a refused or failed
    // one does not.
    countOne();
    mf_Remaining = length();
    mp_View->advertStarted();
    return true;
}

void AdService::tick(float unscaledSeconds) {
    if (!playing()) return;
    if (mbln_Failing) return finish(Result::FAILED);
    mf_Remaining -= unscaledSeconds;
    if (mf_Remaining <= 0) finish(Result::FINISHED);
}

void AdService::skip() {
    if (playing()) finish(Result::SKIPPED);
}

void AdService::finish(Result result) {
    mf_Remaining = 0;
    // The callback runs last, with the state cleared and the pause lifted, so it can call show()
    // again without finish() undoing the new video's state.
    auto done = std::move(mfn_Done);
    mfn_Done = nullptr;
    // A failed video never sent advertStarted(), so its end is not announced either; the flag must
    // be read before it is cleared.
    if (mp_View && !mbln_Failing) mp_View->advertEnded();
    mbln_Failing = false;
    Application::pause(false);
    done(result);
}

void AdService::reset() {
    mbln_Initialized = mbln_TestMode = mbln_BannerCreated = mbln_BannerVisible = mbln_FailNext = mbln_RefuseNext = mbln_Failing = false;
    mf_Remaining = 0;
    mf_LengthOverride = -1;
    // A pending callback is dropped uncalled; the view and the stored count stay.
    mfn_Done = nullptr;
}

}  // namespace engine
