// The game joining a room-server over loopback in a real window: the search in the menu's panel,
// the battle built from the room's welcome, the room's vehicles drawn where the room has them and
// its kill feed; and each way a search can fail, back to the menu. Every server binds 127.0.0.1
// on port 0 and is stopped by the test.
#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "ChildProcess.h"
#include "app/AppFixture.h"
#include "app/online/OnlineBattle.h"
#include "app/online/OnlineMatch.h"
#include "battle/Begin.h"
#include "battle/Game.h"
#include "battle/GameOver.h"
#include "battle/PlayerManager.h"
#include "net/TerrainSamples.h"
#include "net/client/ClientSession.h"
#include "net/desktop/WsClient.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "support/SdlEvents.h"
#include "vehicles/Gift.h"
#include "vehicles/NetPlayer.h"
#include "vehicles/Plane.h"
#include "vehicles/Player.h"

namespace {

using namespace std::chrono_literals;
using boost::asio::ip::tcp;

struct RoomProcess {
    ChildProcess process;
    std::uint16_t port = 0;

    RoomProcess(int players, int seed, int timeLimit = 100, int map = 0)
        : process(ROOM_SERVER_PATH, {"--address", "127.0.0.1", "--port", "0", "--players",
                                     std::to_string(players), "--seed", std::to_string(seed), "--time-limit",
                                     std::to_string(timeLimit), "--map", std::to_string(map)}) {
        if (const auto line = process.WaitForLine("listening on ", 30s))
            port = static_cast<std::uint16_t>(std::stoi(line->substr(13)));
    }
    ~RoomProcess() { process.Signal(SIGTERM); }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port); }
};

// A second player in the same room, on the test's side of the wire: what the room tells it is
// the truth the window is held to.
net::Hello Named(const std::string& name) {
    net::Hello hello;
    hello.name = name;
    return hello;
}

struct Observer {
    boost::asio::io_context io;
    net::WsClient client{io};
    net::ClientSession session;

    explicit Observer(std::uint16_t port) : session(client, Named("observer")) {
        client.Connect({"127.0.0.1", std::to_string(port), "/"});
    }
    void Pump() {
        if (io.stopped())
            io.restart();
        io.poll();
    }
    std::string Name(std::uint16_t seat) const {
        const auto it = session.seats().find(seat);
        return it == session.seats().end() ? "?" : it->second.name;
    }
};

// A TCP relay between the window and the room, to cut or stall the link on the way.
class Relay {
public:
    Relay(boost::asio::io_context& io, std::uint16_t target)
        : io_(io),
          acceptor_(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          target_(target) {
        Accept();
    }
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
    int accepted() const { return accepted_; }
    // Closes every connection through it; new ones are relayed again.
    void Cut() {
        for (const auto& link : links_)
            link->Close();
        links_.clear();
    }
    // While held, nothing from the room reaches the window.
    void Hold(bool held) {
        held_ = held;
        if (held)
            return;
        for (const auto& link : links_) {
            if (std::exchange(link->paused, false))
                Relay::Forward(link, true);
        }
    }

private:
    struct Link {
        explicit Link(boost::asio::io_context& io) : window(io), room(io) {}
        void Close() {
            boost::system::error_code ignored;
            window.close(ignored);
            room.close(ignored);
        }
        tcp::socket window, room;
        std::array<char, 16384> up{}, down{};
        bool paused = false;
    };

    void Accept() {
        auto link = std::make_shared<Link>(io_);
        acceptor_.async_accept(link->window, [this, link](const boost::system::error_code& ec) {
            if (ec)
                return;
            ++accepted_;
            link->room.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), target_));
            links_.push_back(link);
            Forward(link, false);
            Forward(link, true);
            Accept();
        });
    }
    // One direction: the room's bytes down to the window, or the window's up to the room.
    void Forward(const std::shared_ptr<Link>& link, bool down) {
        tcp::socket& from = down ? link->room : link->window;
        auto& buffer = down ? link->down : link->up;
        from.async_read_some(boost::asio::buffer(buffer),
                             [this, link, down](const boost::system::error_code& ec, std::size_t n) {
                                 if (ec)
                                     return link->Close();
                                 tcp::socket& to = down ? link->window : link->room;
                                 auto& data = down ? link->down : link->up;
                                 boost::asio::async_write(
                                     to, boost::asio::buffer(data, n),
                                     [this, link, down](const boost::system::error_code& wec, std::size_t) {
                                         if (wec)
                                             return link->Close();
                                         if (down && held_)
                                             link->paused = true;
                                         else
                                             Forward(link, down);
                                     });
                             });
    }

    boost::asio::io_context& io_;
    tcp::acceptor acceptor_;
    std::uint16_t target_;
    std::vector<std::shared_ptr<Link>> links_;
    int accepted_ = 0;
    bool held_ = false;
};

class OnlineClientTest : public AppFixture {
protected:
    // How far the vehicles the window draws are from where the room had them at the tick the
    // window shows: the farthest body (negative when a seat is drawn that the room does not have)
    // and the largest angle between a gun's direction and the room's.
    struct Off {
        float distance = 0.0f;
        float gunDegrees = 0.0f;
    };
    Off WorstOff(const Observer& observer, const OnlineBattle& battle) {
        const std::vector<net::VehicleState> seen = observer.session.view().At(battle.ViewTick());
        Off worst;
        for (const NetPlayer* car : app.world().FindObjectsOfType<NetPlayer>()) {
            const auto it = std::find_if(seen.begin(), seen.end(),
                                         [&](const net::VehicleState& s) { return s.seatId == car->seat; });
            if (it == seen.end())
                return {-1.0f, 0.0f};
            worst.distance =
                std::max(worst.distance, glm::length(it->position - car->transform().position()));
            if (!car->IsAlive())
                continue;  // not yet started, its gun not yet posed
            const glm::vec3 inBody{std::sin(it->gunYaw) * std::cos(it->gunPitch), std::sin(it->gunPitch),
                                   std::cos(it->gunYaw) * std::cos(it->gunPitch)};
            const glm::vec3 wanted = it->rotation * inBody;
            const float cosine = glm::dot(glm::normalize(car->GunDirection()), glm::normalize(wanted));
            worst.gunDegrees =
                std::max(worst.gunDegrees, glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))));
        }
        return worst;
    }
    void Open(const std::string& server) {
        AppOptions options;
        options.server = server;
        Start(options);
        app.capture = true;
        app.RunFrame();
        menu = app.world().FindObjectOfType<Begin>();
        ASSERT_NE(menu, nullptr);
    }
    // Runs frames until `done` holds, at most `seconds` of real time; `each` runs every frame.
    template <class Done>
    bool RunUntil(Done done, double seconds, const std::function<void()>& each = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            app.RunFrame();
            if (each)
                each();
            if (done())
                return true;
        }
        return false;
    }
    // The window on `room`, and an observer seated in it first.
    void OpenBeside(const RoomProcess& room) {
        Open(room.Url());
        observer_.emplace(room.port);
        ASSERT_TRUE(RunUntil([&] { return observer_->session.state() == net::ClientSession::State::Playing; },
                             10, [&] { observer_->Pump(); }));
    }
    void Save(const std::string& name) { app.lastFrame().SavePNG(::testing::TempDir() + name); }
    bool Waiting() const { return menu->wait_panel->activeSelf(); }

    Begin* menu = nullptr;
    std::optional<Observer> observer_;
};

TEST_F(OnlineClientTest, JoinsTheRoomAndShowsItsGroundVehiclesAndKillFeed) {
    // On the snow map, which the menu has not chosen.
    RoomProcess room(10, 3, 100, 2);
    ASSERT_NE(room.port, 0) << room.process.err();
    ASSERT_NO_FATAL_FAILURE(OpenBeside(room));
    Observer& observer = *observer_;

    Tap("Multiplayer");
    const auto pump = [&] { observer.Pump(); };
    ASSERT_TRUE(RunUntil([&] { return menu->wait_info->text.rfind("匹配中.", 0) == 0; }, 2, pump));
    ASSERT_TRUE(RunUntil([&] { return menu->wait_info->text == "匹配成功，正在进入游戏！"; }, 6, pump));
    OnlineBattle* battle = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (battle = app.world().FindObjectOfType<OnlineBattle>()) != nullptr; },
                         4, pump));
    Frames(2);

    // The ground is the room's, not one made here: every sample within the wire's centimetre.
    const TerrainData& ground = *Terrain::activeTerrain()->terrainData;
    const std::vector<float> truth = net::NormalisedHeights(observer.session.heightmap());
    const int n = ground.heightmapResolution();
    ASSERT_EQ(truth.size(), static_cast<std::size_t>(n * n));
    int same = 0;
    for (std::size_t i = 0; i < truth.size(); ++i)
        same += std::abs(ground.heightData()[i] - truth[i]) * ground.size().y < 0.01f;
    // Craters dug since the observer's copy may differ.
    EXPECT_GT(same, n * n * 99 / 100);
    EXPECT_EQ(ground.treeInstanceCount(), static_cast<int>(observer.session.welcome()->trees.size()));
    ASSERT_EQ(ground.terrainLayers().size(), 1u);
    EXPECT_EQ(ground.terrainLayers()[0].name, "snow");

    std::vector<std::string> shown, told;
    Game::onKillRow.AddListener(battle, std::function<void(const KillRow&)>([&](const KillRow& row) {
                                    shown.push_back(row.killer + ">" + row.victim);
                                }));
    std::size_t toldFrom = observer.session.events().size();
    const auto follow = [&] {
        observer.Pump();
        const auto& log = observer.session.events();
        for (; toldFrom < log.size(); ++toldFrom) {
            if (const auto* row = std::get_if<net::KillRow>(&log[toldFrom].event))
                told.push_back(observer.Name(row->killerSeat) + ">" + observer.Name(row->victimSeat));
        }
    };

    // Every vehicle the window draws stands where the room had it at the tick it shows.
    int checks = 0;
    float worst = 0.0f, worstGun = 0.0f;
    RunUntil([&] { return checks >= 20; }, 20,
             [&] {
                 follow();
                 if (app.world().clock().frameCount % 10 != 0)
                     return;
                 const std::size_t drawn = app.world().FindObjectsOfType<NetPlayer>().size();
                 if (drawn == 0)
                     return;
                 const Off off = WorstOff(observer, *battle);
                 ASSERT_GE(off.distance, 0.0f) << "a seat is drawn that the room does not have";
                 worst = std::max(worst, off.distance);
                 worstGun = std::max(worstGun, off.gunDegrees);
                 EXPECT_GE(drawn + 1, observer.session.view().At(battle->ViewTick()).size());
                 ++checks;
             });
    EXPECT_EQ(checks, 20);
    EXPECT_LT(worst, 0.5f);
    EXPECT_LT(worstGun, 2.0f);
    std::printf("vehicles drawn: %zu, worst distance from the room: %.3f units, worst gun %.2f degrees\n",
                app.world().FindObjectsOfType<NetPlayer>().size(), worst, worstGun);
    Save("online_battle.png");

    // The kill feed shows the room's rows, in its order.
    RunUntil([&] { return shown.size() >= 3; }, 30, follow);
    RunUntil([] { return false; }, 0.5, follow);
    ASSERT_FALSE(shown.empty()) << "no kill in the room for 30 s";
    const auto at = std::search(told.begin(), told.end(), shown.begin(), shown.end());
    EXPECT_NE(at, told.end()) << "the window's feed is not the room's";
    std::printf("kill feed rows: %zu shown of %zu told; first: %s\n", shown.size(), told.size(),
                shown[0].c_str());
}

// The player's own vehicle answers the keys on the next frames, and the room drives its seat the
// same way: where the room has it and where the window draws it end up together.
TEST_F(OnlineClientTest, TheOwnVehicleMovesAtOnceAndTheRoomFollows) {
    RoomProcess room(10, 3);
    ASSERT_NE(room.port, 0) << room.process.err();
    ASSERT_NO_FATAL_FAILURE(OpenBeside(room));
    Observer& observer = *observer_;
    const auto pump = [&] { observer.Pump(); };
    // A newcomer takes a seat whose robot lies dead, on the side with fewer people: join as one
    // of the other side falls, so the seat comes back as the player's within seconds.
    const int observerTeam = observer.session.welcome()->team;
    std::size_t seen = observer.session.events().size();
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto& log = observer.session.events();
            for (; seen < log.size(); ++seen) {
                const auto* death = std::get_if<net::Death>(&log[seen].event);
                if (death && observer.session.seats().at(death->seat).team != observerTeam)
                    return true;
            }
            return false;
        },
        60, pump))
        << "nobody of the other side fell for a minute";
    Tap("Multiplayer");
    OnlineBattle* battle = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (battle = app.world().FindObjectOfType<OnlineBattle>()) != nullptr; },
                         6, pump));
    Frames(2);
    Tap("choose_tank");
    ASSERT_TRUE(RunUntil([&] { return PlayerManager::instance->CurrentPlayer() != nullptr; }, 8, pump))
        << "the room never brought the player's vehicle in";
    Player& own = *PlayerManager::instance->CurrentPlayer();
    EXPECT_EQ(own.type, 1);
    const std::uint16_t seat = battle->Seat();
    const auto roomHas = [&]() -> std::optional<glm::vec3> {
        if (const auto& latest = observer.session.latest()) {
            for (const net::VehicleState& v : latest->vehicles) {
                if (v.seatId == seat)
                    return v.position;
            }
        }
        return std::nullopt;
    };
    // Landed from the spawn height.
    RunUntil([] { return false; }, 2.5, pump);
    ASSERT_TRUE(roomHas());
    const glm::vec3 startHere = own.transform().position(), startThere = *roomHas();

    SDL_Event press = Key(SDLK_w, true);
    SDL_PushEvent(&press);
    int frames = 0;
    while (frames < 10 && glm::length(own.transform().position() - startHere) < 1e-3f) {
        app.RunFrame();
        pump();
        ++frames;
    }
    EXPECT_LE(frames, 2) << "the own vehicle waited for the room";
    RunUntil([] { return false; }, 3.0, pump);
    SDL_Event release = Key(SDLK_w, false);
    SDL_PushEvent(&release);
    RunUntil([] { return false; }, 1.5, pump);
    ASSERT_TRUE(PlayerManager::instance->CurrentPlayer()) << "the vehicle died while driving";
    const glm::vec3 endHere = own.transform().position(), endThere = *roomHas();
    const float droveHere = glm::length(endHere - startHere), droveThere = glm::length(endThere - startThere);
    EXPECT_GT(droveThere, 5.0f);
    EXPECT_NEAR(droveHere, droveThere, 1.0f);
    EXPECT_LT(glm::length(endHere - endThere), 0.5f);
    const net::Samples& ack = battle->Session()->ackLatencyMs();
    std::printf(
        "own vehicle: moved %d frame(s) after the key; drove %.2f here, %.2f in the room, ends %.3f apart; "
        "input to acknowledgement p50 %.1f ms over %zu inputs\n",
        frames, droveHere, droveThere, glm::length(endHere - endThere), ack.Percentile(0.5), ack.Count());
    Save("online_own_vehicle.png");
}

// A stalled link shows the unsteady mark; a cut one comes back by itself in the same seat; ten
// seconds of silence is a lost connection, with the way back to the menu.
TEST_F(OnlineClientTest, ABadLinkIsMarkedRejoinedOnceAndFinallyLost) {
    RoomProcess room(10, 3);
    ASSERT_NE(room.port, 0) << room.process.err();
    boost::asio::io_context io;
    Relay relay(io, room.port);
    Open("ws://127.0.0.1:" + std::to_string(relay.port()));
    const auto pump = [&] { io.poll(); };
    Tap("Multiplayer");
    OnlineBattle* battle = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (battle = app.world().FindObjectOfType<OnlineBattle>()) != nullptr; },
                         6, pump));
    const auto marked = [&] { return app.world().Find("NetworkMark") != nullptr; };
    RunUntil([] { return false; }, 1.0, pump);
    EXPECT_FALSE(marked());

    relay.Hold(true);
    const auto held = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil(marked, 1.0, pump));
    EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - held).count(),
              OnlineBattle::kUnsteadySeconds);
    Save("online_unsteady.png");
    relay.Hold(false);
    EXPECT_TRUE(RunUntil([&] { return !marked(); }, 1.0, pump));

    const std::uint16_t seat = battle->Seat();
    relay.Cut();
    ASSERT_TRUE(RunUntil([&] { return relay.accepted() == 2 && battle->Session(); }, 6, pump));
    EXPECT_EQ(battle->Seat(), seat);
    EXPECT_TRUE(RunUntil([&] { return battle->Session()->snapshotCount() > 5 && !marked(); }, 2, pump));

    relay.Hold(true);
    const auto silent = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return app.world().Find("connection_lost") != nullptr; }, 12, pump));
    EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - silent).count(),
              OnlineBattle::kLostSeconds);
    Frames(2);
    Save("online_lost.png");
    Tap("lost_home");
    EXPECT_TRUE(RunUntil([&] { return app.world().activeScene() == GameScenes::Menu; }, 2, pump));
}

// Rows of the kill feed a window printed ("kill feed: KILLER [how] VICTIM (team a -> team b)"),
// as KILLER>VICTIM.
std::vector<std::string> PrintedFeed(const std::string& log) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while ((at = log.find("kill feed: ", at)) != std::string::npos) {
        const std::size_t end = log.find('\n', at);
        const std::string line = log.substr(at + 11, end - at - 11);
        const std::size_t how = line.find(" ["), victim = line.find("] "), teams = line.rfind(" (team");
        if (how != std::string::npos && victim != std::string::npos && teams != std::string::npos)
            rows.push_back(line.substr(0, how) + ">" + line.substr(victim + 2, teams - victim - 2));
        at = end;
    }
    return rows;
}

// Two game windows, one in this process and one its own program clicked through the menu by
// xdotool, and two net-bot players, in one room to its end: the second window's vehicle is drawn
// in the first where the room has it, the second's kill feed is the room's, and both show the
// room's result.
TEST_F(OnlineClientTest, TwoWindowsAndTwoBotsPlayOneRoomToItsEnd) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display for the second window and xdotool";
    RoomProcess room(10, 7, 40);
    ASSERT_NE(room.port, 0) << room.process.err();
    ASSERT_NO_FATAL_FAILURE(OpenBeside(room));
    Observer& observer = *observer_;
    const auto pump = [&] { observer.Pump(); };

    ChildProcess second(TANK_BATTLE_PATH, {"--server", room.Url(), "--size", "960x540", "--no-focus-pause"});
    std::string window;
    for (int tries = 0; tries < 100 && window.empty(); ++tries) {
        ChildProcess search("/usr/bin/xdotool", {"search", "--pid", std::to_string(second.pid())});
        search.Wait(5s);
        window = search.out().substr(0, search.out().find('\n'));
        if (window.empty())
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window.empty()) << "the second window never showed";
    RunUntil([] { return false; }, 1.0, pump);
    // Where the menu puts the multiplayer button in a 960 x 540 window (its screenshot shows it).
    const auto joined = [&] {
        second.Poll();
        return second.err().find("online: joined seat") != std::string::npos;
    };
    for (int tries = 0; tries < 5 && !joined(); ++tries) {
        ChildProcess click("/usr/bin/xdotool", {"mousemove", "--window", window, "480", "440", "click", "1"});
        click.Wait(5s);
        RunUntil(joined, 2.0, pump);
    }
    ASSERT_TRUE(joined()) << second.err();
    ChildProcess bots(NET_BOT_PATH, {"--url", room.Url(), "--players", "2", "--seconds", "45"});

    Tap("Multiplayer");
    OnlineBattle* battle = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (battle = app.world().FindObjectOfType<OnlineBattle>()) != nullptr; },
                         6, pump));
    Frames(2);
    const int team = battle->Session()->welcome()->team;
    const std::size_t seatAt = second.err().find("online: joined seat ");
    const int secondSeat = std::atoi(second.err().c_str() + seatAt + 20);

    // Until the room ends it: every vehicle drawn where the room has it, the second window's
    // among them.
    float worst = 0.0f, worstGun = 0.0f;
    int sawSecond = 0;
    std::size_t planeFrom = observer.session.events().size();
    int planes = 0, crates = 0;
    float worstPlane = 0.0f;
    std::size_t giftsSeen = 0;
    const bool ended = RunUntil(
        [&] { return app.world().activeScene() == GameScenes::Result; }, 60,
        [&] {
            pump();
            second.Poll();
            bots.Poll();
            // Each time the room tells where its plane is: how far the window's had flown from it.
            const auto& log = observer.session.events();
            for (; planeFrom < log.size(); ++planeFrom) {
                const auto* plane = std::get_if<net::Plane>(&log[planeFrom].event);
                const auto* crate = std::get_if<net::Crate>(&log[planeFrom].event);
                crates += crate && crate->state == net::CrateState::Dropped;
                const Plane* flying = app.world().FindObjectOfType<Plane>();
                if (plane && flying) {
                    worstPlane =
                        std::max(worstPlane, glm::length(flying->transform().position() - plane->position));
                    ++planes;
                }
            }
            giftsSeen = std::max(giftsSeen, app.world().FindObjectsOfType<Gift>().size());
            if (app.world().activeScene() != GameScenes::Battle || app.world().clock().frameCount % 15 != 0)
                return;
            if (OnlineBattle* b = app.world().FindObjectOfType<OnlineBattle>()) {
                const Off off = WorstOff(observer, *b);
                worst = off.distance < 0.0f ? 1e9f : std::max(worst, off.distance);
                worstGun = std::max(worstGun, off.gunDegrees);
                for (const NetPlayer* car : app.world().FindObjectsOfType<NetPlayer>())
                    sawSecond += car->seat == secondSeat;
                if (sawSecond == 1)
                    Save("online_two_windows.png");
            }
        });
    ASSERT_TRUE(ended) << "the room never ended";
    EXPECT_LT(worst, 0.5f);
    EXPECT_LT(worstGun, 2.0f);
    EXPECT_GT(sawSecond, 0) << "the second window's seat " << secondSeat << " was never drawn";
    EXPECT_GT(planes, 0) << "the room's plane never told where it was";
    EXPECT_EQ(giftsSeen, static_cast<std::size_t>(crates)) << "the crates the room dropped";
    Frames(3);
    Save("online_result.png");

    ASSERT_TRUE(observer.session.result());
    const int winner = observer.session.result()->winnerTeam;
    GameOver* result = app.world().FindObjectOfType<GameOver>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->title->text, winner == team ? "WIN" : "LOSE");
    ASSERT_TRUE(RunUntil(
        [&] {
            second.Poll();
            return second.err().find("online: battle over") != std::string::npos;
        },
        5));
    EXPECT_NE(second.err().find("online: battle over, winner team " + std::to_string(winner)),
              std::string::npos);

    // The second window's feed is a run of the room's.
    std::vector<std::string> told;
    for (const auto& logged : observer.session.events()) {
        if (const auto* row = std::get_if<net::KillRow>(&logged.event))
            told.push_back(observer.Name(row->killerSeat) + ">" + observer.Name(row->victimSeat));
    }
    const std::vector<std::string> printed = PrintedFeed(second.err());
    ASSERT_FALSE(printed.empty()) << "no kill in the second window";
    EXPECT_NE(std::search(told.begin(), told.end(), printed.begin(), printed.end()), told.end());
    std::printf(
        "two windows: %zu kill rows in the second, %zu in the room, winner team %d, worst view %.3f units, "
        "worst gun %.2f degrees; plane %.2f units from the room's at %d of its reports; %d crates\n",
        printed.size(), told.size(), winner, worst, worstGun, worstPlane, planes, crates);
    EXPECT_EQ(room.process.Wait(10s), std::optional<int>(0));
}

// A server that cannot seat the player, in each way it can fail.
enum class Fault { NobodyListens, RoomFull, NeverAnswers };

class OnlineSearchFailureTest : public OnlineClientTest, public ::testing::WithParamInterface<Fault> {};

// Each shows one line in the panel, then the menu again, as it was.
TEST_P(OnlineSearchFailureTest, SaysWhyAndReturnsToTheMenu) {
    boost::asio::io_context io;
    const auto loopback = boost::asio::ip::make_address("127.0.0.1");
    tcp::acceptor listener(io, tcp::endpoint(loopback, 0));
    tcp::socket held(io);
    std::optional<RoomProcess> room;
    std::optional<Observer> observer, second;
    std::string server = "ws://127.0.0.1:" + std::to_string(listener.local_endpoint().port());
    std::string line;
    double within = 3.0;
    switch (GetParam()) {
        case Fault::NobodyListens:
            listener.close();
            line = "无法连接服务器，请检查网络";
            break;
        case Fault::RoomFull:
            // Two seats in all, and two observers hold them.
            room.emplace(2, 5);
            ASSERT_NE(room->port, 0) << room->process.err();
            observer.emplace(room->port);
            second.emplace(room->port);
            server = room->Url();
            line = "服务器拒绝加入：房间已满或对局已结束";
            break;
        case Fault::NeverAnswers:
            listener.async_accept(held, [](const boost::system::error_code&) {});
            line = "连接服务器超时，请稍后再试";
            // The line is due at 5 s; a loaded machine's slow frames get room beyond it.
            within = OnlineMatch::kConnectSeconds + 7.0;
            break;
    }
    Open(server);
    const auto pump = [&] {
        io.poll();
        if (observer)
            observer->Pump();
        if (second)
            second->Pump();
    };
    if (observer) {
        ASSERT_TRUE(RunUntil(
            [&] {
                return observer->session.state() == net::ClientSession::State::Playing &&
                       second->session.state() == net::ClientSession::State::Playing;
            },
            10, pump));
    }
    const auto started = std::chrono::steady_clock::now();
    Tap("Multiplayer");
    ASSERT_TRUE(RunUntil([&] { return menu->wait_info->text == line; }, within, pump))
        << menu->wait_info->text;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (GetParam() == Fault::NeverAnswers) {
        EXPECT_GT(took, OnlineMatch::kConnectSeconds - 0.1);
    }
    Save("search_failed.png");
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 4, pump));
    EXPECT_EQ(app.world().activeScene(), GameScenes::Menu);
    EXPECT_EQ(app.world().FindObjectOfType<Game>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, OnlineSearchFailureTest,
                         ::testing::Values(Fault::NobodyListens, Fault::RoomFull, Fault::NeverAnswers));

// Cancel gives the search up and closes the connection.
TEST_F(OnlineClientTest, CancelClosesTheConnection) {
    boost::asio::io_context io;
    tcp::acceptor listener(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    tcp::socket held(io);
    bool accepted = false, ended = false;
    std::array<char, 4096> buffer{};
    std::function<void()> read = [&] {
        held.async_read_some(boost::asio::buffer(buffer),
                             [&](const boost::system::error_code& ec, std::size_t) {
                                 if (ec)
                                     ended = true;
                                 else
                                     read();
                             });
    };
    listener.async_accept(held, [&](const boost::system::error_code& ec) {
        accepted = !ec;
        if (accepted)
            read();
    });
    Open("ws://127.0.0.1:" + std::to_string(listener.local_endpoint().port()));
    const auto pump = [&] { io.poll(); };
    Tap("Multiplayer");
    ASSERT_TRUE(RunUntil([&] { return accepted; }, 3, pump));
    Tap("Cancel");
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(RunUntil([&] { return ended; }, 2, pump)) << "the connection stayed open";
    // Nothing comes back after the cancel: no battle, no failure line.
    RunUntil([] { return false; }, 6, pump);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(app.world().activeScene(), GameScenes::Menu);
}

}  // namespace
