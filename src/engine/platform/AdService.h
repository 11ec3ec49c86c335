#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The desktop stand-in of the rewarded-video and banner advert services. A video is a short, clearly
// labelled advert that a view (an in-game panel) plays for a set length and that reports finished, or
// skipped when the player closes it early. Like the real services the stand-in keeps its own daily limit
// and answers "no video ready" past it. While a video plays the application counts as being in the
// background, as it does on a phone when the advert takes the screen.
class AdService {
public:
    enum class Result { FAILED, SKIPPED, FINISHED };
    static constexpr int kDailyLimit = 25;
    // Settings: the length of one advert in seconds (5 when unset; tests use 0), and the day's count.
    static constexpr const char* kLengthSetting = "AD_VIDEO_SECONDS";
    static constexpr float kDefaultLength = 5;

    // What plays the advert on screen. It calls tick() every frame while the video plays and skip() when the
    // player closes it; it is told when a video starts and when it is over.
    class View {
    public:
        virtual ~View() = default;
        virtual void advertStarted() = 0;
        virtual void advertEnded() = 0;
    };

    static AdService& instance();

    // ---- Rewarded video ----
    void initialize(std::string_view gameId, bool testMode);
    bool initialized() const { return mbln_Initialized; }
    // Started, a view to play on, nothing playing and the day's limit not reached.
    bool isReady(std::string_view placement);
    // False when no video is ready; otherwise the video starts and `done` is called once with its result.
    bool show(std::string_view placement, std::function<void(Result)> done);
    bool playing() const { return static_cast<bool>(mfn_Done); }
    float remaining() const { return mf_Remaining; }
    float length() const;
    void tick(float unscaledSeconds);
    void skip();
    int watchedToday();

    void setView(View* view) { mp_View = view; }
    void clearView(View* view) {
        if (mp_View == view) mp_View = nullptr;
    }

    // ---- Banner ----
    void createBanner() { mbln_BannerCreated = true; }
    bool bannerCreated() const { return mbln_BannerCreated; }
    void showBanner() { mbln_BannerVisible = mbln_BannerCreated; }
    void hideBanner() { mbln_BannerVisible = false; }
    bool bannerVisible() const { return mbln_BannerVisible; }

    // ---- Tests ----
    void setLength(float seconds) { mf_LengthOverride = seconds; }
    // The next video fails to load and reports FAILED on the next tick.
    void failNext() { mbln_FailNext = true; }
    // The next video, though ready, does not start: show() answers false.
    void refuseNext() { mbln_RefuseNext = true; }
    void setWatchedToday(int count);
    // Not started, no banner, nothing playing (a new process).
    void reset();

private:
    void finish(Result result);
    void countOne();

    bool mbln_Initialized = false;
    bool mbln_TestMode = false;
    bool mbln_BannerCreated = false;
    bool mbln_BannerVisible = false;
    bool mbln_FailNext = false;
    bool mbln_RefuseNext = false;
    bool mbln_Failing = false;  // the video in hand failed to load
    float mf_Remaining = 0;
    float mf_LengthOverride = -1;
    View* mp_View = nullptr;
    std::function<void(Result)> mfn_Done;
};

}  // namespace engine
