/*
 * Keeps one connection at a time and turns its session's state into the status the menu polls.
 * Connect builds a channel and a session and sets Searching, and Poll then settles on Found or
 * Failed. Drop tears the pair down, and each path that ends or replaces a connection goes through
 * it. After Found, the session stays alive for the battle until Finish or Rejoin.
 */
#include "app/online/OnlineMatch.h"

#include "platform/core/Log.h"

namespace {
// The name a player goes by in a room (the room makes it unique).
const char* const kPlayerName = "玩家";
}  // namespace

OnlineMatch::OnlineMatch(std::unique_ptr<OnlineTransport> transport) : transport_(std::move(transport)) {}

OnlineMatch::~OnlineMatch() {
    // Runs in the destructor body, while transport_ still exists, because Drop pumps it.
    Drop("the game closed");
}

void OnlineMatch::Start() {
    Drop("a new search");
    failure_.clear();
    Connect("");
}

void OnlineMatch::Connect(const std::string& token) {
    channel_ = transport_->NewChannel();
    net::Hello hello;
    hello.name = kPlayerName;
    hello.token = token;
    session_ = std::make_unique<net::ClientSession>(*channel_, hello);
    transport_->Connect(*channel_);
    status_ = Status::Searching;
    startedAt_ = net::ClientSession::Now();
}

MatchFinder::Status OnlineMatch::Poll() {
    // A settled status is returned without pumping or touching the session, which is null after a
    // failure.
    if (status_ != Status::Searching)
        return status_;
    Pump();
    using State = net::ClientSession::State;
    const State state = session_->state();
    if (state == State::Playing) {
        status_ = Status::Found;
        Log::Write("online: joined seat " + std::to_string(session_->welcome()->seatId) + " on team " +
                   std::to_string(session_->welcome()->team));
    } else if (state == State::Ended) {
        // The reason is read and logged before Drop, which destroys the session holding it.
        failure_ = FailureLine(session_->endReason());
        Log::Write("online: no battle: " + session_->endReason());
        Drop("search ended");
        status_ = Status::Failed;
    } else if (net::ClientSession::Now() - startedAt_ > kConnectSeconds) {
        failure_ = "连接服务器超时，请稍后再试";
        Log::Write("online: no welcome within " + std::to_string(kConnectSeconds) + " s");
        Drop("timed out");
        status_ = Status::Failed;
    }
    return status_;
}

void OnlineMatch::Cancel() {
    Drop("cancelled");
    status_ = Status::Failed;
}

void OnlineMatch::Finish() {
    pumpedByBattle = false;
    if (session_ && session_->state() != net::ClientSession::State::Ended)
        session_->Leave();
    Drop("battle left");
    status_ = Status::Failed;
}

bool OnlineMatch::Rejoin() {
    if (!session_ || !session_->welcome())
        return false;
    // The token is copied out first because Drop destroys the welcome. Connect then sets
    // Searching, so session() gives null until a later Poll sees Playing.
    const std::string token = session_->welcome()->token;
    Drop("rejoining");
    Connect(token);
    return true;
}

void OnlineMatch::Drop(const std::string& why) {
    if (channel_)
        channel_->Close(why);
    // What the closed connection still has queued runs now, before the session goes.
    Pump();
    session_.reset();
    channel_.reset();
}

void OnlineMatch::Pump() {
    transport_->Pump();
}

std::string OnlineMatch::FailureLine(const std::string& reason) {
    // Tested before the prefixes, so "refused: version 3" asks for an update rather than reporting
    // a full room.
    if (reason.find("version") != std::string::npos)
        return "服务器的游戏版本与本机不同，请更新游戏";
    if (reason.rfind("refused: ", 0) == 0)
        return "服务器拒绝加入：房间已满或对局已结束";
    if (reason.rfind("bad message", 0) == 0)
        return "与服务器的连接出错，请稍后再试";
    return "无法连接服务器，请检查网络";
}
