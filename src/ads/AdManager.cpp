/*
 * Starts the advertising SDK, requests interstitial, rewarded and banner adverts, and turns the
 * SDK's events into log lines and text for one status label. Start runs the sequence: subscribe,
 * initialise, request the adverts, show the banner. Each event passes through a shared Link to a
 * handler, which logs and at most queues text; ApplyQueuedStatus, called from Start and Update,
 * moves the newest text to the label. Only the instance that holds the singleton does this work,
 * and a duplicate just hands over its label when it is destroyed.
 */
#include "ads/AdManager.h"

#include <map>

#include "platform/ads/AdSdk.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"

namespace {

// The last `count` UTF-16 code units of a UTF-8 text, kept whole: a character outside the
// basic plane counts two units and is dropped whole rather than split.
std::string LastUtf16Units(const std::string& text, std::size_t count) {
    std::size_t units = 0;
    std::size_t start = text.size();
    while (start > 0) {
        std::size_t begin = start - 1;
        // Continuation bytes have the form 10xxxxxx, so this walks back to the byte that starts
        // the character.
        while (begin > 0 && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80)
            --begin;
        // A lead byte of 0xF0 or more opens a four-byte character, which UTF-16 stores as a
        // surrogate pair.
        std::size_t width = (static_cast<unsigned char>(text[begin]) >= 0xF0) ? 2 : 1;
        // With a count of 100 and 99 units taken, a two-unit character would make 101, so the
        // result stays at 99 units.
        if (units + width > count)
            break;
        units += width;
        start = begin;
    }
    return text.substr(start);
}

}  // namespace

// Copies the label and the identifiers only. The link, the mutex, the queue and the last status
// start fresh, so a copy has no subscriptions and cannot clear the original's link when it is
// destroyed.
AdManager::AdManager(const AdManager& other)
    : Cloneable<AdManager>(other),
      Singleton<AdManager>(other),
      a(other.a),
      adAppId(other.adAppId),
      adAppKey(other.adAppKey),
      mPlacementId_interstitial_all(other.mPlacementId_interstitial_all),
      mPlacementId_rewardvideo_all(other.mPlacementId_rewardvideo_all),
      mPlacementId_native_all(other.mPlacementId_native_all) {}

void AdManager::Awake() {
    Claim(this);
}

void AdManager::Start() {
    // A copy that lost the claim is on its way out and does nothing.
    if (instance.Get() != this)
        return;
    InitSdk();
    LoadInterstitialAd();
    LoadRewardAd();
    LoadBannerdAd();
    showBannerAd();
    // The load calls above have queued their own texts by now, and only the newest is shown: with
    // no events in between, the label reads "b".
    ApplyQueuedStatus();
}

void AdManager::Update() {
    ApplyQueuedStatus();
}

void AdManager::OnDestroy() {
    // A copy made by a later menu dies at once, but its status label is the one now on screen:
    // the surviving manager mirrors its events there from now on.
    if (instance && instance.Get() != this && a) {
        instance->a = a;
        // Needed because Update writes to the label only when something new is queued; without it
        // the new label would keep its own text until the next event.
        instance->ShowLastStatus();
    }
    // The link exists only once Start has reached AddListener, so a duplicate that lost the claim
    // leaves here.
    if (!link_)
        return;
    // Waits for a handler that is still running on the SDK's thread. Once self is null, later
    // events find no manager and do nothing.
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->self = nullptr;
}

void AdManager::InitSdk() {
    // Subscribing comes first so that events raised during Init already have a handler.
    AddListener();
    AdSdk::Instance().Init(adAppId, adAppKey);
}

template <class Handler>
void AdManager::Subscribe(AdEventSource& source, Handler handler) {
    // The callback owns a share of the link instead of capturing this, so the mutex stays valid
    // after the manager is gone. The lock is held for the whole handler call, which keeps
    // OnDestroy from finishing halfway through one. The mutex is not recursive, so a handler must
    // not destroy the manager on its own thread.
    source.Subscribe([link = link_, handler](const void* sender, const AdEvent& e) {
        std::lock_guard<std::mutex> lock(link->mutex);
        if (link->self)
            (link->self->*handler)(sender, e);
    });
}

// Creates the link before any subscription, since Subscribe copies link_ into each callback. The
// three advert formats share the load, load-failure and click handlers, so the placement id in the
// log line is what tells them apart.
void AdManager::AddListener() {
    link_ = std::make_shared<Link>();
    link_->self = this;
    AdSdk& sdk = AdSdk::Instance();
    InterstitialAutoLoader& i = sdk.Interstitial();
    Subscribe(i.onLoad, &AdManager::onAdLoad);
    Subscribe(i.onLoadFail, &AdManager::onAdLoadFail);
    Subscribe(i.onShow, &AdManager::onShow);
    Subscribe(i.onClick, &AdManager::onAdClick);
    Subscribe(i.onClose, &AdManager::onAdClose);
    Subscribe(i.onShowFail, &AdManager::onAdShowFail);
    Subscribe(i.onVideoStart, &AdManager::startVideoPlayback);
    Subscribe(i.onVideoEnd, &AdManager::endVideoPlayback);
    Subscribe(i.onVideoFail, &AdManager::failVideoPlayback);
    RewardedVideoAutoLoader& r = sdk.RewardedVideo();
    Subscribe(r.onLoad, &AdManager::onAdLoad);
    Subscribe(r.onLoadFail, &AdManager::onAdLoadFail);
    Subscribe(r.onVideoStart, &AdManager::onAdVideoStartEvent);
    Subscribe(r.onVideoEnd, &AdManager::onAdVideoEndEvent);
    Subscribe(r.onVideoFail, &AdManager::onAdVideoPlayFail);
    Subscribe(r.onClick, &AdManager::onAdClick);
    Subscribe(r.onReward, &AdManager::onReward);
    Subscribe(r.onClose, &AdManager::onAdVideoClosedEvent);
    BannerAd& b = sdk.Banner();
    Subscribe(b.onLoad, &AdManager::onAdLoad);
    Subscribe(b.onLoadFail, &AdManager::onAdLoadFail);
    Subscribe(b.onImpress, &AdManager::onAdImpress);
    Subscribe(b.onAutoRefresh, &AdManager::onAdAutoRefresh);
    Subscribe(b.onAutoRefreshFail, &AdManager::onAdAutoRefreshFail);
    Subscribe(b.onClick, &AdManager::onAdClick);
    Subscribe(b.onClose, &AdManager::onAdCloseButtonTapped);
}

void AdManager::LoadInterstitialAd() {
    AdSdk::Instance().Interstitial().AddAutoLoadPlacements({mPlacementId_interstitial_all});
    SetStatus("a");
}

void AdManager::LoadRewardAd() {
    AdSdk::Instance().RewardedVideo().AddAutoLoadPlacements({mPlacementId_rewardvideo_all});
    SetStatus("b");
}

void AdManager::LoadBannerdAd() {
    // The width is taken once, at the time of the request: a screen 1080 wide asks for a banner
    // 540 wide.
    std::map<std::string, BannerSize> extras{{kBannerAdSizeKey, BannerSize{Screen::width() / 2, 100, true}}};
    AdSdk::Instance().Banner().LoadBanner(mPlacementId_native_all, extras);
}

void AdManager::showBannerAd() {
    AdSdk::Instance().Banner().ShowBanner(mPlacementId_native_all, BannerPosition::Top);
}

void AdManager::ShowInterstitialAd() {
    InterstitialAutoLoader& loader = AdSdk::Instance().Interstitial();
    // When nothing is ready the call does nothing: the request is not remembered for later, and
    // the caller is not told.
    if (loader.IsReady(mPlacementId_interstitial_all))
        loader.Show(mPlacementId_interstitial_all);
}

void AdManager::ShowRewardAd() {
    RewardedVideoAutoLoader& loader = AdSdk::Instance().RewardedVideo();
    if (loader.IsReady(mPlacementId_rewardvideo_all))
        loader.Show(mPlacementId_rewardvideo_all);
}

// May be called from any thread, as it touches only the queue. Event handlers already hold the
// link's mutex when they take this one, so code holding statusMutex_ must not go on to lock the
// link.
void AdManager::SetStatus(std::string text) {
    std::lock_guard<std::mutex> lock(statusMutex_);
    queuedStatus_.push_back(std::move(text));
}

// Main thread only, since it writes lastStatus_ and the label. Swapping the queue out keeps the
// lock short, so the SDK's thread never waits on the label.
void AdManager::ApplyQueuedStatus() {
    std::vector<std::string> queued;
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        queued.swap(queuedStatus_);
    }
    // Only the newest text survives: "x" then "y" leaves "y". It is stored even when there is no
    // label, so that ShowLastStatus can put it on one handed over later.
    if (!queued.empty())
        lastStatus_ = queued.back();
    if (!queued.empty() && a)
        a->text = lastStatus_;
}

void AdManager::ShowLastStatus() {
    if (a && !lastStatus_.empty())
        a->text = lastStatus_;
}

// The log line is written at once on the calling thread, while the label text waits for the next
// ApplyQueuedStatus.
void AdManager::Report(const std::string& line, bool show) {
    Log::Write(line);
    if (show)
        SetStatus(line);
}

void AdManager::onAdLoad(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdLoad :" + e.placementId, true);
}

void AdManager::onAdLoadFail(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdLoadFail :" + e.placementId, false);
    // The label gets the tail of the error message, at most 100 UTF-16 units, while the log line
    // above carries the placement id.
    SetStatus(LastUtf16Units(e.errorMessage, 100));
}

void AdManager::onShow(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdShow :" + e.placementId, true);
}

void AdManager::onAdClick(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdClick :" + e.placementId, true);
}

void AdManager::onAdClose(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdClose :" + e.placementId, true);
}

void AdManager::onAdShowFail(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdFailedToShow :" + e.placementId, true);
}

void AdManager::startVideoPlayback(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdStartPlayingVideo :" + e.placementId, true);
}

void AdManager::endVideoPlayback(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdEndPlayingVideo :" + e.placementId, true);
}

void AdManager::failVideoPlayback(const void*, const AdEvent& e) {
    Report("Developer callback onInterstitialAdFailedToPlayVideo :" + e.placementId, false);
    SetStatus("eveloper callback onInterstitialAdFailedToPlayVideo :" + e.placementId);
}

void AdManager::onAdVideoStartEvent(const void*, const AdEvent& e) {
    Report("Developer onAdVideoStartEvent------->" + e.placementId, false);
}

void AdManager::onAdVideoEndEvent(const void*, const AdEvent& e) {
    Report("Developer onAdVideoEndEvent------->" + e.placementId, false);
}

void AdManager::onAdVideoPlayFail(const void*, const AdEvent& e) {
    // Logs the SDK's error text alone, without the placement id.
    Report(e.errorMessage, false);
}

void AdManager::onReward(const void*, const AdEvent& e) {
    Report("Developer onReward------->" + e.placementId, false);
}

void AdManager::onAdVideoClosedEvent(const void*, const AdEvent& e) {
    Report("Developer onAdVideoClosedEvent------->" + e.placementId, false);
}

void AdManager::onAdImpress(const void*, const AdEvent& e) {
    Report("Developer callback onAdImpress :" + e.placementId, false);
}

void AdManager::onAdAutoRefresh(const void*, const AdEvent& e) {
    Report("Developer callback onAdAutoRefresh :" + e.placementId, false);
}

void AdManager::onAdAutoRefreshFail(const void*, const AdEvent& e) {
    Report("Developer callback onAdAutoRefreshFail : " + e.placementId, false);
}

void AdManager::onAdCloseButtonTapped(const void*, const AdEvent& e) {
    Report("Developer callback onAdCloseButtonTapped :" + e.placementId, false);
}
