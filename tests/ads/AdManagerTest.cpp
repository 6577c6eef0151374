/*
 * Checks the advert manager against a recording SDK and against the local advert network, and then
 * that network and the build settings by themselves. In the fixture tests a scene load builds the
 * menu with its manager and label, a Step lets the manager start, and the test then emits SDK
 * events by hand and reads the log and the label. Handlers log when the event arrives, but the
 * label changes only in a later Step, so a test must step the world before it reads the label. The
 * network tests use real threads and call Drain before they check counts.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace {

// Records what the manager asks of the SDK; events are emitted by the tests themselves.
class RecordingSdk : public AdSdk {
public:
    struct Interstitial : InterstitialAutoLoader {
        std::vector<std::string> registered;
        std::vector<std::string> shown;
        // Off at first, so a test can ask for an advert before and after it becomes available.
        bool ready = false;
        void AddAutoLoadPlacements(const std::vector<std::string>& ids) override {
            registered.insert(registered.end(), ids.begin(), ids.end());
        }
        bool IsReady(const std::string&) const override { return ready; }
        void Show(const std::string& id) override { shown.push_back(id); }
    } interstitial;
    struct Rewarded : RewardedVideoAutoLoader {
        std::vector<std::string> registered;
        std::vector<std::string> shown;
        void AddAutoLoadPlacements(const std::vector<std::string>& ids) override {
            registered.insert(registered.end(), ids.begin(), ids.end());
        }
        // Rewarded adverts are ready from the start, unlike the interstitial above.
        bool IsReady(const std::string&) const override { return true; }
        void Show(const std::string& id) override { shown.push_back(id); }
    } rewarded;
    struct Banner : BannerAd {
        std::vector<BannerSize> requested;
        std::vector<std::string> shownAtTop;
        void LoadBanner(const std::string&, const std::map<std::string, BannerSize>& extras) override {
            // at() throws when the size entry is missing, so a banner requested without a size
            // fails the test.
            requested.push_back(extras.at(kBannerAdSizeKey));
        }
        void ShowBanner(const std::string& id, BannerPosition position) override {
            // A banner shown at another position isn't recorded, which leaves the list empty and
            // fails the start-up test.
            if (position == BannerPosition::Top)
                shownAtTop.push_back(id);
        }
    } banner;
    int inits = 0;

    void Init(const std::string&, const std::string&) override { ++inits; }
    InterstitialAutoLoader& Interstitial() override { return interstitial; }
    RewardedVideoAutoLoader& RewardedVideo() override { return rewarded; }
    BannerAd& Banner() override { return banner; }
};

// The SDK is declared before the world and so outlives it, as members are destroyed in reverse
// order. It must be installed before any scene is loaded, because the manager looks for it when it
// starts.
class AdManagerTest : public ::testing::Test {
protected:
    RecordingSdk sdk;
    World world;
    InputSystem input;
    // Points to the label of the menu built last; MakeMenu replaces it at each menu load.
    Ref<Text> label;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        AdSdk::Install(&sdk);
        world.AddSystem(&input);
        // Scene 0 is the menu with an advert manager of its own, scene 1 a battle without one.
        // Going from 1 back to 0 therefore builds another manager beside the one already there.
        world.RegisterScene(0, [this](World& w) { MakeMenu(w); });
        world.RegisterScene(1, [](World& w) { w.CreateObject("battle"); });
    }
    void TearDown() override { AdSdk::Install(nullptr); }

    // The manager's fields are filled in after AddComponent but before the next Step, in which it
    // starts and uses them.
    void MakeMenu(World& w) {
        Text* text = w.CreateObject("status")->AddComponent<Text>();
        label = text;
        AdSettings settings = AdSettings::FromBuild();
        auto* ads = w.CreateObject("AdManager")->AddComponent<AdManager>();
        ads->a = text;
        ads->adAppId = settings.appId;
        ads->adAppKey = settings.appKey;
        ads->mPlacementId_interstitial_all = settings.interstitialPlacement;
        ads->mPlacementId_rewardvideo_all = settings.rewardedPlacement;
        ads->mPlacementId_native_all = settings.bannerPlacement;
    }
    // Valid only once a menu has been loaded, since the instance is dereferenced without a check.
    AdManager& Ads() { return *AdManager::instance; }
};

TEST_F(AdManagerTest, StartUpInitialisesRegistersAndShowsTheBanner) {
    world.LoadSceneNow(0);
    world.Step(0.01f);
    AdSettings settings = AdSettings::FromBuild();
    EXPECT_EQ(sdk.inits, 1);
    EXPECT_EQ(sdk.interstitial.registered, std::vector<std::string>{settings.interstitialPlacement});
    EXPECT_EQ(sdk.rewarded.registered, std::vector<std::string>{settings.rewardedPlacement});
    EXPECT_EQ(sdk.banner.shownAtTop, std::vector<std::string>{settings.bannerPlacement});
    EXPECT_EQ(label->text, "b");
    // The three sources stand for the three kinds of advert; HandlerTextsAndLabelRules goes
    // through all the events.
    for (auto* source : {&sdk.interstitial.onLoad, &sdk.rewarded.onLoad, &sdk.banner.onLoad}) {
        EXPECT_EQ(source->subscriberCount(), 1u);
    }
}

TEST_F(AdManagerTest, BannerIsHalfTheScreenWideAndHundredHigh) {
    // The odd width pins down the rounding: half of 1081 is 540.5, and the expected 540 means the
    // fraction is dropped.
    for (int width : {1080, 1081}) {
        sdk.banner.requested.clear();
        input.SetScreenSize(width, 600);
        // A new world for each width gives a new manager, which asks for its banner again. It is
        // destroyed at the end of the pass, before the next one is built.
        World local;
        local.AddSystem(&input);
        local.RegisterScene(0, [this](World& w) { MakeMenu(w); });
        local.LoadSceneNow(0);
        local.Step(0.01f);
        ASSERT_EQ(sdk.banner.requested.size(), 1u);
        EXPECT_EQ(sdk.banner.requested[0].width, 540) << width;
        EXPECT_EQ(sdk.banner.requested[0].height, 100);
        EXPECT_TRUE(sdk.banner.requested[0].inPixels);
    }
}

TEST_F(AdManagerTest, SecondMenuLoadKeepsOneManagerAndOneSetOfSubscriptions) {
    world.LoadSceneNow(0);
    world.Step(0.01f);
    AdManager* first = &Ads();
    // Leaves the menu and comes back twice, so two further managers are built while the first is
    // still alive.
    for (int scene : {1, 0, 1, 0}) {
        world.LoadScene(scene);
        world.Step(0.01f);
        world.Step(0.01f);
    }
    // The same address shows that the first manager outlived the scene changes, rather than being
    // replaced by an equal one.
    EXPECT_EQ(&Ads(), first);
    EXPECT_EQ(world.FindObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(sdk.inits, 1);
    // A second manager that had subscribed before it was removed would raise these counts above
    // one.
    EXPECT_EQ(sdk.banner.onClose.subscriberCount(), 1u);
    EXPECT_EQ(sdk.rewarded.onReward.subscriberCount(), 1u);
}

TEST_F(AdManagerTest, ShowsOnlyAdvertsThatAreReady) {
    world.LoadSceneNow(0);
    world.Step(0.01f);
    Log::Clear();
    Ads().ShowInterstitialAd();
    EXPECT_TRUE(sdk.interstitial.shown.empty());
    // Asking for an advert that isn't ready must leave no trace: nothing shown and nothing logged.
    EXPECT_TRUE(Log::Lines().empty());
    sdk.interstitial.ready = true;
    Ads().ShowInterstitialAd();
    Ads().ShowRewardAd();
    EXPECT_EQ(sdk.interstitial.shown.size(), 1u);
    EXPECT_EQ(sdk.rewarded.shown.size(), 1u);
}

TEST_F(AdManagerTest, HandlersLogAndMirrorOnTheLabelFromAnotherThread) {
    world.LoadSceneNow(0);
    world.Step(0.01f);
    const std::string banner = Ads().mPlacementId_native_all;
    // 250 characters in all, of which the label may show only the last 100. The x part comes
    // first, so a label that kept the start or the whole text would contain an x.
    std::string error(150, 'x');
    error += std::string(100, 'y');
    std::thread network([&] {
        sdk.banner.onLoad.Emit(&sdk.banner, {banner, {}});
        sdk.interstitial.onLoadFail.Emit(&sdk.interstitial, {"p", error});
    });
    // Both events have been emitted once the thread is joined, so an unchanged label below shows
    // that the text waits for a frame and not that the thread was slow.
    network.join();
    EXPECT_EQ(label->text, "b");  // written on the main thread only, at the next frame
    world.Step(0.01f);
    EXPECT_TRUE(Log::Contains("Developer callback onInterstitialAdLoad :" + banner));
    EXPECT_TRUE(Log::Contains("Developer callback onInterstitialAdLoadFail :p"));
    // Both events reach the label in the same Step and the later one stays, so the error's tail is
    // what remains.
    EXPECT_EQ(label->text, std::string(100, 'y'));
}

// Every one of the 24 subscriptions: the right handler on each event, its log text, and whether
// it mirrors on the label.
TEST_F(AdManagerTest, HandlerTextsAndLabelRules) {
    world.LoadSceneNow(0);
    world.Step(0.01f);
    // A marker, never a real label text; the comparison at the end of the loop replaces it with
    // the case's log line.
    const std::string same = "=";  // the label shows the log line
    auto& i = sdk.interstitial;
    auto& r = sdk.rewarded;
    auto& b = sdk.banner;
    struct Case {
        AdEventSource* source;
        std::string log;
        std::string label;  // empty: the label stays as it was
    } cases[] = {
        {&i.onLoad, "Developer callback onInterstitialAdLoad :q", same},
        {&i.onLoadFail, "Developer callback onInterstitialAdLoadFail :q", "boom"},
        {&i.onShow, "Developer callback onInterstitialAdShow :q", same},
        {&i.onClick, "Developer callback onInterstitialAdClick :q", same},
        {&i.onClose, "Developer callback onInterstitialAdClose :q", same},
        {&i.onShowFail, "Developer callback onInterstitialAdFailedToShow :q", same},
        {&i.onVideoStart, "Developer callback onInterstitialAdStartPlayingVideo :q", same},
        {&i.onVideoEnd, "Developer callback onInterstitialAdEndPlayingVideo :q", same},
        {&i.onVideoFail, "Developer callback onInterstitialAdFailedToPlayVideo :q",
         "eveloper callback onInterstitialAdFailedToPlayVideo :q"},
        {&r.onLoad, "Developer callback onInterstitialAdLoad :q", same},
        {&r.onLoadFail, "Developer callback onInterstitialAdLoadFail :q", "boom"},
        {&r.onVideoStart, "Developer onAdVideoStartEvent------->q", ""},
        {&r.onVideoEnd, "Developer onAdVideoEndEvent------->q", ""},
        {&r.onVideoFail, "boom", ""},
        {&r.onClick, "Developer callback onInterstitialAdClick :q", same},
        {&r.onReward, "Developer onReward------->q", ""},
        {&r.onClose, "Developer onAdVideoClosedEvent------->q", ""},
        {&b.onLoad, "Developer callback onInterstitialAdLoad :q", same},
        {&b.onLoadFail, "Developer callback onInterstitialAdLoadFail :q", "boom"},
        {&b.onImpress, "Developer callback onAdImpress :q", ""},
        {&b.onAutoRefresh, "Developer callback onAdAutoRefresh :q", ""},
        {&b.onAutoRefreshFail, "Developer callback onAdAutoRefreshFail : q", ""},
        {&b.onClick, "Developer callback onInterstitialAdClick :q", same},
        {&b.onClose, "Developer callback onAdCloseButtonTapped :q", ""},
    };
    // Keeps the table complete: dropping or adding a row without changing the number stops the
    // test here.
    ASSERT_EQ(std::size(cases), 24u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        EXPECT_EQ(c.source->subscriberCount(), 1u);
        // A known text, so a handler that should leave the label alone can be told from one that
        // writes to it.
        label->text = "before";
        Log::Clear();
        // Every event carries both a placement and an error, so each handler has to pick the right
        // one. "boom" is shorter than the label's limit and appears whole.
        c.source->Emit(nullptr, {"q", "boom"});
        world.Step(0.01f);
        // Exactly one line means that one handler ran for the event and logged once.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0], c.log);
        // An empty expectation means the label still reads "before", the marker means it equals
        // the log line, and anything else is compared as written.
        EXPECT_EQ(label->text, c.label.empty() ? "before" : c.label == same ? c.log : c.label);
    }
}

// After a return to the menu the label on screen is the new menu's: events show there.
TEST_F(AdManagerTest, EveryMenuBuiltMirrorsTheEvents) {
    world.LoadSceneNow(0);
    world.Step(0.01f);
    std::string shown = "b";
    // The second round starts from a label that was itself a replacement, so the manager has to
    // follow more than one change.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A Ref turns false once its object is gone, which is how the check below can tell that
        // the old label was destroyed.
        const Ref<Text> before = label;
        for (int scene : {1, 0}) {
            world.LoadScene(scene);
            world.Step(0.01f);
            world.Step(0.01f);
        }
        ASSERT_TRUE(label);
        ASSERT_FALSE(before);           // the first menu's label went with its scene
        EXPECT_EQ(label->text, shown);  // the status so far, on the new label
        // The round number makes each text different, so the text left by the previous round can't
        // satisfy the check.
        sdk.banner.onClick.Emit(nullptr, {"p" + std::to_string(round), {}});
        world.Step(0.01f);
        shown = "Developer callback onInterstitialAdClick :p" + std::to_string(round);
        EXPECT_EQ(label->text, shown);
    }
}

TEST_F(AdManagerTest, ErrorTailCountsSixteenBitUnits) {
    world.LoadSceneNow(0);
    world.Step(0.01f);
    std::string chinese;
    for (int i = 0; i < 120; ++i)
        chinese += "错";  // one unit each, three bytes each
    sdk.banner.onLoadFail.Emit(nullptr, {"p", chinese});
    world.Step(0.01f);
    // The 120 characters take 360 bytes. The last 100 units are 100 whole characters of three
    // bytes, hence 300; a cut that counted bytes would leave 100.
    EXPECT_EQ(label->text.size(), 300u);
}

// Runs the manager for a while against a network that emits from its own thread, with frames,
// shows and closes going on at the same time.
TEST(AdManagerNetworkTest, EventsFromTheNetworkThreadWhileFramesRun) {
    Log::SetEcho(false);
    // Loads that fail half the time and a banner refreshing every 5 ms keep events streaming.
    LocalAdNetwork net(LocalAdNetwork::Settings{0.001, 0.5, 1.0, 0.005, 3});
    AdSdk::Install(&net);
    {
        // The inner block destroys the world and its manager while the network is still installed
        // and running, so the manager's removal is exercised with events still arriving.
        World world;
        Text* text = world.CreateObject("status")->AddComponent<Text>();
        auto* ads = world.CreateObject("AdManager")->AddComponent<AdManager>();
        ads->a = text;
        ads->mPlacementId_interstitial_all = "i";
        ads->mPlacementId_rewardvideo_all = "r";
        ads->mPlacementId_native_all = "n";
        // Bounded by real time and not by a frame count, because the network works at its own pace
        // on its own thread.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until) {
            world.Step(0.01f);
            // Asked for in every frame; it has no effect until an interstitial is ready. Closing
            // the overlay right after makes room for the next one and produces the close events
            // checked below.
            ads->ShowInterstitialAd();
            net.CloseOverlay();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(Log::Contains("Developer callback onInterstitialAdLoad :"));
        EXPECT_TRUE(Log::Contains("Developer callback onInterstitialAdLoadFail :"));
        EXPECT_TRUE(Log::Contains("Developer callback onInterstitialAdClose :i"));
    }
    // Lets the network finish what is pending after the manager has gone, and only then takes it
    // out of use.
    net.Drain();
    AdSdk::Install(nullptr);
}

TEST(AdSettingsTest, BuildSettingsHaveTheirFormAndBadOnesAreNamedWithoutTheirValue) {
    EXPECT_EQ(AdSettings::FromBuild().Problems(), "");
    AdSettings bad = AdSettings::FromBuild();
    // Both values have the wrong form, but only the key holds a word that can be searched for to
    // show that the report doesn't repeat it.
    bad.appKey = "SECRET-KEY";
    bad.bannerPlacement = "abc";
    std::string problems = bad.Problems();
    EXPECT_NE(problems.find("TB_AD_APP_KEY"), std::string::npos);
    EXPECT_NE(problems.find("TB_AD_BANNER_PLACEMENT"), std::string::npos);
    EXPECT_EQ(problems.find("SECRET"), std::string::npos);
    // The app id was left as the build set it, so the report must not mention it.
    EXPECT_EQ(problems.find("TB_AD_APP_ID"), std::string::npos);
}

TEST(LocalAdNetworkTest, LoadsShowsAndRewardsOnItsOwnThread) {
    LocalAdNetwork net(LocalAdNetwork::Settings{0.0, 0.0, 1.0, 30.0, 1});
    // Atomic because the handlers add to them on the network thread while the test reads them
    // here.
    std::atomic<int> offThread{0}, loads{0}, rewards{0};
    // Makes a handler that counts its event in n and also counts it in offThread when it runs on
    // the network thread. The atomics are held by reference, so all the handlers share them.
    auto count = [&](std::atomic<int>& n) {
        return [&net, &n, &offThread](const void*, const AdEvent&) {
            ++n;
            if (net.OnNetworkThread())
                ++offThread;
        };
    };
    net.RewardedVideo().onLoad.Subscribe(count(loads));
    net.RewardedVideo().onReward.Subscribe(count(rewards));
    net.RewardedVideo().AddAutoLoadPlacements({"r"});
    // Waits for the first load, so that the advert is ready for the check that follows.
    net.Drain();
    ASSERT_TRUE(net.RewardedVideo().IsReady("r"));
    net.RewardedVideo().Show("r");
    EXPECT_EQ(net.CurrentOverlay().kind, LocalAdNetwork::OverlayKind::RewardedVideo);
    EXPECT_FALSE(net.CurrentOverlay().closable);
    net.CloseOverlay();  // the close control only appears after the countdown
    EXPECT_EQ(net.CurrentOverlay().kind, LocalAdNetwork::OverlayKind::RewardedVideo);
    // Polls until the countdown is over, since the close control has no event to wait for here.
    while (!net.CurrentOverlay().closable)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The reward is delivered on the other thread, so the count is read only after a drain.
    net.Drain();
    EXPECT_EQ(rewards.load(), 1);
    net.CloseOverlay();
    EXPECT_EQ(net.CurrentOverlay().kind, LocalAdNetwork::OverlayKind::None);
    net.Drain();
    EXPECT_EQ(loads.load(), 2);  // the next advert loaded on its own
    // Equal totals mean that each counted load and reward arrived on the network thread: 2 loads
    // and 1 reward make 3.
    EXPECT_EQ(offThread.load(), loads.load() + rewards.load());
}

// A phone page 844 points wide that draws at fewer pixels per point while frames come slowly:
// the banner asked for at 3 pixels a point stays half the width and 100 / 3 points high.
TEST(LocalAdNetworkTest, BannerKeepsItsSizeInPointsWhenThePixelsPerPointChange) {
    LocalAdNetwork net(LocalAdNetwork::Settings{0.0, 0.0, 1.0, 30.0, 1});
    // 2532 pixels at 3 per point make the 844 points of the page, and the 1266 pixels requested
    // below are half of that.
    net.SetScreen(2532, 3.0f);
    net.Banner().LoadBanner("b", {{kBannerAdSizeKey, BannerSize{1266, 100, true}}});
    net.Banner().ShowBanner("b", BannerPosition::Top);
    net.Drain();
    ASSERT_TRUE(net.CurrentBanner().visible);
    // The sizes follow from 422 by 33.33 points. At 2 pixels a point that is 844 by 66.67, rounded
    // to 67, and at 1 it is 422 by 33.
    struct Case {
        float pixelsPerPoint;
        int width, height;
    };
    for (const Case c :
         {Case{3.0f, 1266, 100}, Case{2.0f, 844, 67}, Case{1.5f, 633, 50}, Case{1.0f, 422, 33}}) {
        // The page stays 844 points wide while its pixel width changes: at 1.5 it is 1266 pixels,
        // and the banner takes 633 of them.
        net.SetScreen(static_cast<int>(844 * c.pixelsPerPoint), c.pixelsPerPoint);
        const BannerSize size = net.CurrentBanner().size;
        EXPECT_EQ(size.width, c.width) << c.pixelsPerPoint;
        EXPECT_EQ(size.height, c.height) << c.pixelsPerPoint;
    }
}

}  // namespace
