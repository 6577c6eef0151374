#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdEventSource.h"
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Text.h"

// The game's one front to the advertising SDK: loads and shows adverts, logs the SDK's events.
// Event handlers run on the SDK's thread; their writes to the status label are queued and
// applied on the main thread each frame.
class AdManager : public Cloneable<AdManager>, public Singleton<AdManager> {
public:
    Ref<Text> a;
    std::string adAppId;
    std::string adAppKey;
    std::string mPlacementId_interstitial_all;
    std::string mPlacementId_rewardvideo_all;
    std::string mPlacementId_native_all;

    AdManager() = default;
    AdManager(const AdManager& other);

    void ShowInterstitialAd();
    void ShowRewardAd();
    void showBannerAd();
    void LoadInterstitialAd();
    void LoadRewardAd();
    void LoadBannerdAd();

    void onAdLoad(const void* sender, const AdEvent& e);
    void onAdLoadFail(const void* sender, const AdEvent& e);
    void onShow(const void* sender, const AdEvent& e);
    void onAdClick(const void* sender, const AdEvent& e);
    void onAdClose(const void* sender, const AdEvent& e);
    void onAdShowFail(const void* sender, const AdEvent& e);
    void startVideoPlayback(const void* sender, const AdEvent& e);
    void endVideoPlayback(const void* sender, const AdEvent& e);
    void failVideoPlayback(const void* sender, const AdEvent& e);
    void onAdVideoStartEvent(const void* sender, const AdEvent& e);
    void onAdVideoEndEvent(const void* sender, const AdEvent& e);
    void onAdVideoPlayFail(const void* sender, const AdEvent& e);
    void onReward(const void* sender, const AdEvent& e);
    void onAdVideoClosedEvent(const void* sender, const AdEvent& e);
    void onAdImpress(const void* sender, const AdEvent& e);
    void onAdAutoRefresh(const void* sender, const AdEvent& e);
    void onAdAutoRefreshFail(const void* sender, const AdEvent& e);
    void onAdCloseButtonTapped(const void* sender, const AdEvent& e);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitSdk();
    void AddListener();
    void Report(const std::string& line, bool showOnLabel);
    void SetStatus(std::string text);
    void ApplyQueuedStatus();
    void ShowLastStatus();

    // Shared with the subscriptions, which outlive this object inside the SDK: they reach the
    // manager only while it is alive, under the link's lock.
    struct Link {
        std::mutex mutex;
        AdManager* self = nullptr;
    };
    template <class Handler>
    void Subscribe(AdEventSource& source, Handler handler);

    std::shared_ptr<Link> link_;
    std::mutex statusMutex_;
    std::vector<std::string> queuedStatus_;
    // The status the label shows, for a label handed over by a later menu (main thread only).
    std::string lastStatus_;
};
