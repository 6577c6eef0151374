#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads/AdEventSource.h"

// The advertising SDK as the game sees it: initialisation, automatic loaders for interstitial
// and rewarded-video placements, a banner, and event sources. Events may arrive on any thread.

struct BannerSize {
    int width = 0;
    int height = 0;
    bool inPixels = true;
};

// The loading-extras key under which a banner's size is given.
inline constexpr const char* kBannerAdSizeKey = "banner_ad_size";

enum class BannerPosition { Top, Bottom };

class InterstitialAutoLoader {
public:
    virtual ~InterstitialAutoLoader() = default;
    virtual void AddAutoLoadPlacements(const std::vector<std::string>& placementIds) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;

    AdEventSource onLoad, onLoadFail, onShow, onClick, onClose, onShowFail, onVideoStart, onVideoEnd,
        onVideoFail;
};

class RewardedVideoAutoLoader {
public:
    virtual ~RewardedVideoAutoLoader() = default;
    virtual void AddAutoLoadPlacements(const std::vector<std::string>& placementIds) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;

    AdEventSource onLoad, onLoadFail, onVideoStart, onVideoEnd, onVideoFail, onClick, onReward, onClose;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void LoadBanner(const std::string& placementId,
                            const std::map<std::string, BannerSize>& extras) = 0;
    virtual void ShowBanner(const std::string& placementId, BannerPosition position) = 0;

    AdEventSource onLoad, onLoadFail, onImpress, onAutoRefresh, onAutoRefreshFail, onClick, onClose;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void Init(const std::string& appId, const std::string& appKey) = 0;
    virtual InterstitialAutoLoader& Interstitial() = 0;
    virtual RewardedVideoAutoLoader& RewardedVideo() = 0;
    virtual BannerAd& Banner() = 0;

    // The SDK the game talks to; a local ad network unless one was installed.
    static AdSdk& Instance();
    // Installs `sdk` (not owned; null restores the default).
    static void Install(AdSdk* sdk);
};
