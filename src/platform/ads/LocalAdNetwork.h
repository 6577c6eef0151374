#pragma once

#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/ads/TimedTaskThread.h"

// An ad network that lives inside the game: it "loads" adverts on its own thread after a
// latency, fails a share of the loads, reports every event on that thread, and shows its
// adverts as overlays that the interface draws (full-screen for interstitials and rewarded
// videos, a strip for the banner).
class LocalAdNetwork : public AdSdk {
public:
    struct Settings {
        double latencySeconds = 0.5;
        double failureRate = 0.0;
        double rewardCountdownSeconds = 5.0;
        double bannerRefreshSeconds = 30.0;
        unsigned seed = 1;
    };

    enum class OverlayKind { None, Interstitial, RewardedVideo };
    struct Overlay {
        OverlayKind kind = OverlayKind::None;
        std::string placementId;
        bool closable = false;
        double secondsLeft = 0.0;  // of a rewarded video's countdown
    };
    struct BannerView {
        bool visible = false;
        std::string placementId;
        BannerSize size;
        BannerPosition position = BannerPosition::Top;
    };

    LocalAdNetwork();
    explicit LocalAdNetwork(Settings settings);
    ~LocalAdNetwork() override;

    void Init(const std::string& appId, const std::string& appKey) override;
    InterstitialAutoLoader& Interstitial() override;
    RewardedVideoAutoLoader& RewardedVideo() override;
    BannerAd& Banner() override;

    bool initialised() const;
    int initCount() const;
    Overlay CurrentOverlay() const;
    // The banner as shown now: a banner keeps the share of the screen's width it was requested
    // at, so after a resize it is as wide, relative to the screen, as when it was loaded, and its
    // height in points: a page that draws at fewer pixels per point shows it as tall as before.
    BannerView CurrentBanner() const;
    // The screen the adverts are shown on: its width in pixels and its pixels per point (the
    // window's or the page's own unit); the app reports every change.
    void SetScreen(int width, float pixelsPerPoint);
    // The overlay's close control.
    void CloseOverlay();
    // A tap on the advert itself.
    void ClickOverlay();
    // Waits for every event due by now (tests).
    void Drain() { thread_.Drain(); }
    bool OnNetworkThread() const { return thread_.OnWorker(); }

private:
    class InterstitialLoader;
    class RewardedLoader;
    class BannerLoader;

    void ScheduleLoad(bool rewarded, const std::string& placementId, double delay);
    bool DrawFailure();

    Settings settings_;
    mutable std::mutex mutex_;
    std::mt19937 random_;
    int initCount_ = 0;
    std::set<std::string> readyInterstitials_, readyRewarded_;
    Overlay overlay_;
    BannerView banner_;
    int screenWidth_ = 0;
    float pixelsPerPoint_ = 1.0f;
    // The screen's width and pixels per point when the banner was requested (0: unknown, the
    // size is kept as asked).
    int bannerScreenWidth_ = 0;
    float bannerPixelsPerPoint_ = 0.0f;
    std::unique_ptr<InterstitialLoader> interstitial_;
    std::unique_ptr<RewardedLoader> rewarded_;
    std::unique_ptr<BannerLoader> bannerAd_;
    TimedTaskThread thread_;  // last: stops before the state it touches goes
};
