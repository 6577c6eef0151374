/*
 * Plays an ad network out of timers and random draws: loads, shows, taps and closes post tasks to
 * thread_, and the events come from those tasks, not from inside the call that caused them. A
 * successful load marks its placement ready, Show takes that mark and puts up the overlay, and
 * CloseOverlay takes the overlay down and schedules the next load. The banner has no ready mark;
 * it runs its own chain of refreshes. mutex_ guards the state shared by the game and the tasks,
 * and it is released before an event is emitted, so a handler can call back into the network.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Random.h"

class LocalAdNetwork::InterstitialLoader : public InterstitialAutoLoader {
public:
    explicit InterstitialLoader(LocalAdNetwork& net) : net_(net) {}

    // Starts just the first load of each placement. Later ones come from ScheduleLoad after a
    // failure and from CloseOverlay after a showing.
    void AddAutoLoadPlacements(const std::vector<std::string>& placementIds) override {
        for (const auto& id : placementIds)
            net_.ScheduleLoad(false, id, net_.settings_.latencySeconds);
    }
    bool IsReady(const std::string& placementId) const override {
        std::lock_guard<std::mutex> lock(net_.mutex_);
        return net_.readyInterstitials_.count(placementId) != 0;
    }
    void Show(const std::string& placementId) override {
        {
            std::lock_guard<std::mutex> lock(net_.mutex_);
            // erase tests and takes the ready mark in one step under the lock, so two calls cannot
            // both show the same loaded advert.
            if (net_.readyInterstitials_.erase(placementId) == 0 || net_.overlay_.kind != OverlayKind::None) {
                net_.thread_.Post(0, [this, placementId] {
                    onShowFail.Emit(this, {placementId, "not ready"});
                });
                return;
            }
            // Set under the same lock as the check above, which keeps a single overlay up across
            // both kinds. An interstitial can be closed from the start.
            net_.overlay_ = Overlay{OverlayKind::Interstitial, placementId, true, 0.0};
        }
        // One task for both events keeps onShow ahead of onVideoStart. The matching onVideoEnd
        // comes from CloseOverlay, as nothing times an interstitial's video.
        net_.thread_.Post(0, [this, placementId] {
            onShow.Emit(this, {placementId, {}});
            onVideoStart.Emit(this, {placementId, {}});
        });
    }

private:
    LocalAdNetwork& net_;
};

class LocalAdNetwork::RewardedLoader : public RewardedVideoAutoLoader {
public:
    explicit RewardedLoader(LocalAdNetwork& net) : net_(net) {}

    void AddAutoLoadPlacements(const std::vector<std::string>& placementIds) override {
        for (const auto& id : placementIds)
            net_.ScheduleLoad(true, id, net_.settings_.latencySeconds);
    }
    bool IsReady(const std::string& placementId) const override {
        std::lock_guard<std::mutex> lock(net_.mutex_);
        return net_.readyRewarded_.count(placementId) != 0;
    }
    void Show(const std::string& placementId) override {
        const double countdown = net_.settings_.rewardCountdownSeconds;
        {
            std::lock_guard<std::mutex> lock(net_.mutex_);
            if (net_.readyRewarded_.erase(placementId) == 0 || net_.overlay_.kind != OverlayKind::None) {
                net_.thread_.Post(0, [this, placementId] {
                    onVideoFail.Emit(this, {placementId, "not ready"});
                });
                return;
            }
            // Not closable yet: CloseOverlay does nothing until the countdown's last task below
            // allows it.
            net_.overlay_ = Overlay{OverlayKind::RewardedVideo, placementId, false, countdown};
        }
        net_.thread_.Post(0, [this, placementId] { onVideoStart.Emit(this, {placementId, {}}); });
        // The countdown ticks once a second; the reward comes when it reaches zero.
        for (int s = 1; s <= static_cast<int>(countdown); ++s) {
            // A countdown of 5 shows 4, 3, 2, 1, 0. One of 2.5 ticks at 1 and 2 seconds, showing
            // 1.5 and 0.5, and the task posted after the loop brings it to zero.
            net_.thread_.Post(s, [this, countdown, s] {
                std::lock_guard<std::mutex> lock(net_.mutex_);
                if (net_.overlay_.kind == OverlayKind::RewardedVideo) {
                    net_.overlay_.secondsLeft = std::max(0.0, countdown - s);
                }
            });
        }
        net_.thread_.Post(countdown, [this, placementId] {
            {
                std::lock_guard<std::mutex> lock(net_.mutex_);
                if (net_.overlay_.kind != OverlayKind::RewardedVideo)
                    return;
                net_.overlay_.secondsLeft = 0.0;
                // Closable before the events go out, so a handler of onReward may already call
                // CloseOverlay; the onClose that follows is a task of its own.
                net_.overlay_.closable = true;
            }
            onVideoEnd.Emit(this, {placementId, {}});
            onReward.Emit(this, {placementId, {}});
        });
    }

private:
    LocalAdNetwork& net_;
};

class LocalAdNetwork::BannerLoader : public BannerAd {
public:
    explicit BannerLoader(LocalAdNetwork& net) : net_(net) {}

    void LoadBanner(const std::string& placementId,
                    const std::map<std::string, BannerSize>& extras) override {
        auto size = extras.find(kBannerAdSizeKey);
        BannerSize requested = size == extras.end() ? BannerSize{320, 50, true} : size->second;
        {
            std::lock_guard<std::mutex> lock(net_.mutex_);
            net_.banner_.placementId = placementId;
            net_.banner_.size = requested;
            // The screen as it was at the request is kept beside the requested size. CurrentBanner
            // scales from this pair each time, so rounding does not build up over several resizes.
            net_.bannerScreenWidth_ = net_.screenWidth_;
            net_.bannerPixelsPerPoint_ = net_.pixelsPerPoint_;
            // A new load outdates the refresh chain of the one before it: after a second load the
            // chain holding 1 finds 2 and stops.
            ++generation_;
        }
        int generation = generation_;
        // A failed banner load is reported once, with no retry and no refreshes, unlike the
        // automatic loaders.
        net_.thread_.Post(net_.settings_.latencySeconds, [this, placementId, generation] {
            if (net_.DrawFailure()) {
                onLoadFail.Emit(this, {placementId, "banner could not be filled"});
                return;
            }
            {
                std::lock_guard<std::mutex> lock(net_.mutex_);
                loaded_ = true;
            }
            onLoad.Emit(this, {placementId, {}});
            ScheduleRefresh(placementId, generation);
        });
    }
    void ShowBanner(const std::string& placementId, BannerPosition position) override {
        {
            std::lock_guard<std::mutex> lock(net_.mutex_);
            net_.banner_.visible = true;
            net_.banner_.placementId = placementId;
            net_.banner_.position = position;
        }
        // Shown as soon as it has loaded; the impression is reported from the network's thread.
        net_.thread_.Post(net_.settings_.latencySeconds, [this, placementId] {
            // Load and show wait for the same latency and tasks run in time order, so a load
            // requested just before has been decided by now. Without a successful load no
            // impression is reported.
            bool loaded;
            {
                std::lock_guard<std::mutex> lock(net_.mutex_);
                loaded = loaded_;
            }
            if (loaded)
                onImpress.Emit(this, {placementId, {}});
        });
    }

private:
    // Each run posts the next one, after a failed refresh too; only a newer generation ends the
    // chain.
    void ScheduleRefresh(const std::string& placementId, int generation) {
        net_.thread_.Post(net_.settings_.bannerRefreshSeconds, [this, placementId, generation] {
            if (generation != generation_)
                return;
            if (net_.DrawFailure()) {
                onAutoRefreshFail.Emit(this, {placementId, "refresh could not be filled"});
            } else {
                onAutoRefresh.Emit(this, {placementId, {}});
            }
            ScheduleRefresh(placementId, generation);
        });
    }

    LocalAdNetwork& net_;
    // Atomic because the refresh task compares it without holding mutex_.
    std::atomic<int> generation_{0};
    bool loaded_ = false;
};

LocalAdNetwork::LocalAdNetwork() : LocalAdNetwork(Settings{}) {}

// The loaders receive a network that is still being built, and thread_ is constructed after them,
// so their constructors may only store the reference.
LocalAdNetwork::LocalAdNetwork(Settings settings)
    : settings_(settings),
      random_(settings.seed),
      interstitial_(std::make_unique<InterstitialLoader>(*this)),
      rewarded_(std::make_unique<RewardedLoader>(*this)),
      bannerAd_(std::make_unique<BannerLoader>(*this)) {}

// Defined here, where the loader classes are complete, as destroying their unique_ptrs requires.
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Init(const std::string&, const std::string&) {
    // The id and key only identify the game's account; a local network needs neither.
    std::lock_guard<std::mutex> lock(mutex_);
    ++initCount_;
}

InterstitialAutoLoader& LocalAdNetwork::Interstitial() {
    return *interstitial_;
}
RewardedVideoAutoLoader& LocalAdNetwork::RewardedVideo() {
    return *rewarded_;
}
BannerAd& LocalAdNetwork::Banner() {
    return *bannerAd_;
}

bool LocalAdNetwork::initialised() const {
    return initCount() > 0;
}

int LocalAdNetwork::initCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initCount_;
}

LocalAdNetwork::Overlay LocalAdNetwork::CurrentOverlay() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return overlay_;
}

LocalAdNetwork::BannerView LocalAdNetwork::CurrentBanner() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the copy is scaled; banner_ keeps the size as requested.
    BannerView view = banner_;
    if (bannerScreenWidth_ > 0 && screenWidth_ > 0 && screenWidth_ != bannerScreenWidth_) {
        const long long scaled = static_cast<long long>(banner_.size.width) * screenWidth_;
        // Adding half the divisor rounds to the nearest pixel. A width of 320 requested on a
        // screen of 1080 and shown on 1920 gives (1228800 + 1080) / 2160 = 569. The product is
        // taken as long long so that it cannot overflow an int.
        view.size.width = static_cast<int>((2 * scaled + bannerScreenWidth_) / (2 * bannerScreenWidth_));
    }
    // A height of 50 requested at 2 pixels per point becomes 75 at 3.
    if (bannerPixelsPerPoint_ > 0.0f && pixelsPerPoint_ != bannerPixelsPerPoint_)
        view.size.height = static_cast<int>(
            std::lround(static_cast<float>(banner_.size.height) * pixelsPerPoint_ / bannerPixelsPerPoint_));
    return view;
}

void LocalAdNetwork::SetScreen(int width, float pixelsPerPoint) {
    std::lock_guard<std::mutex> lock(mutex_);
    screenWidth_ = width;
    // A scale of zero or less is ignored and the last good one stays, while the width is taken as
    // given; a width of 0 turns off the banner's width scaling.
    if (pixelsPerPoint > 0.0f)
        pixelsPerPoint_ = pixelsPerPoint;
}

// Takes mutex_ itself, because each draw advances random_, so a caller must not already hold it.
bool LocalAdNetwork::DrawFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return Random::Fraction(random_) < settings_.failureRate;
}

// The flag picks both the ready set and the loader that reports. Failures repeat without limit:
// with a latency of 0.5 and two failed draws, the advert is ready after about 1.5 seconds.
void LocalAdNetwork::ScheduleLoad(bool rewarded, const std::string& placementId, double delay) {
    thread_.Post(delay, [this, rewarded, placementId] {
        if (DrawFailure()) {
            AdEvent failure{placementId,
                            "no fill for placement " + placementId + ": the network had no advert"};
            if (rewarded) {
                rewarded_->onLoadFail.Emit(rewarded_.get(), failure);
            } else {
                interstitial_->onLoadFail.Emit(interstitial_.get(), failure);
            }
            ScheduleLoad(rewarded, placementId, settings_.latencySeconds);  // automatic loading retries
            return;
        }
        {
            // Marked ready before onLoad is emitted, so a handler can show the advert straight
            // away.
            std::lock_guard<std::mutex> lock(mutex_);
            (rewarded ? readyRewarded_ : readyInterstitials_).insert(placementId);
        }
        if (rewarded) {
            rewarded_->onLoad.Emit(rewarded_.get(), {placementId, {}});
        } else {
            interstitial_->onLoad.Emit(interstitial_.get(), {placementId, {}});
        }
    });
}

void LocalAdNetwork::CloseOverlay() {
    Overlay closing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Checking and clearing under one lock means a double press on the close control yields
        // one onClose and one new load.
        if (overlay_.kind == OverlayKind::None || !overlay_.closable)
            return;
        closing = overlay_;
        overlay_ = Overlay{};
    }
    bool rewarded = closing.kind == OverlayKind::RewardedVideo;
    thread_.Post(0, [this, closing, rewarded] {
        if (rewarded) {
            rewarded_->onClose.Emit(rewarded_.get(), {closing.placementId, {}});
        } else {
            // Closing is what ends an interstitial's video; a rewarded video reported its end when
            // the countdown ran out.
            interstitial_->onVideoEnd.Emit(interstitial_.get(), {closing.placementId, {}});
            interstitial_->onClose.Emit(interstitial_.get(), {closing.placementId, {}});
        }
    });
    // The next advert of that placement loads on its own.
    ScheduleLoad(rewarded, closing.placementId, settings_.latencySeconds);
}

void LocalAdNetwork::ClickOverlay() {
    // Works on a copy, so the click names the advert that was up at the tap even if it is closed
    // before the task runs.
    Overlay current = CurrentOverlay();
    if (current.kind == OverlayKind::None)
        return;
    thread_.Post(0, [this, current] {
        if (current.kind == OverlayKind::RewardedVideo) {
            rewarded_->onClick.Emit(rewarded_.get(), {current.placementId, {}});
        } else {
            interstitial_->onClick.Emit(interstitial_.get(), {current.placementId, {}});
        }
    });
}
