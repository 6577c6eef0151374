/*
 * Runs a group of bots against one room from a single io_context and prints their network figures.
 * The constructor connects the bots and starts two clocks: the input loop, whose ticks report new
 * welcomes and drive the bots, and a stop timer for the length of the run. Whichever ends the run
 * first goes through the same finishing step, which acts once. The bots stay allocated afterwards,
 * so the report can still read their sessions.
 */
#include "BotFleet.h"

#include <chrono>

BotFleet::BotFleet(boost::asio::io_context& io, const Options& options)
    : options_(options),
      inputs_(io, std::chrono::nanoseconds(1'000'000'000 / kInputsPerSecond), [this] { return Tick(); }),
      stopTimer_(io) {
    for (int i = 0; i < options.players; ++i) {
        net::Hello hello;
        hello.wantedTeam = options.wantedTeam;
        hello.name = options.namePrefix + "_" + std::to_string(i + 1);
        if (i == 0)
            hello.token = options.token;
        // The index modulo 3 picks the kind, so five players get 0, 1, 2, 0, 1.
        bots_.push_back(std::make_unique<NetBot>(io, options.url, hello, i % 3));
    }
    announced_.assign(bots_.size(), false);
    inputs_.Start();
    stopTimer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.seconds)));
    stopTimer_.async_wait([this](const boost::system::error_code& ec) {
        if (!ec)
            Finish();
    });
}

bool BotFleet::Tick() {
    bool anyLeft = false;
    for (std::size_t i = 0; i < bots_.size(); ++i) {
        NetBot* bot = bots_[i].get();
        if (!announced_[i] && bot->session().welcome()) {
            announced_[i] = true;
            if (onJoined)
                onJoined(i, *bot->session().welcome());
        }
        bot->Drive();
        // Only Ended counts as gone, so a bot that is still connecting keeps the run alive.
        anyLeft = anyLeft || bot->session().state() != net::ClientSession::State::Ended;
    }
    if (!anyLeft)
        Finish();
    return !done_;
}

void BotFleet::Finish() {
    if (done_)
        return;
    // Set before anything else, so that a second call, such as from a stop timer handler that was
    // already queued, returns at once.
    done_ = true;
    stopTimer_.cancel();
    inputs_.Stop();
    for (auto& bot : bots_)
        bot->Leave();
    if (onDone)
        onDone();
}

void BotFleet::Report(std::FILE* out) const {
    for (std::size_t i = 0; i < bots_.size(); ++i) {
        const NetBot& bot = *bots_[i];
        const net::ClientSession& s = bot.session();
        const double seconds = bot.PlayedSeconds();
        // A bot that never played, or was driven only once, has zero seconds; its rates print as 0
        // instead of dividing by zero.
        const double down =
            seconds > 0.0 ? static_cast<double>(bot.channel().WireBytesReceived()) / seconds : 0.0;
        const double up = seconds > 0.0 ? static_cast<double>(bot.channel().WireBytesSent()) / seconds : 0.0;
        std::fprintf(out,
                     "client %zu seat %d: snapshots %ld, gaps p50 %.1f p99 %.1f max %.1f ms, "
                     "input->ack p50 %.1f p99 %.1f ms, down %.0f B/s, up %.0f B/s, kills %d, deaths %d, "
                     "ended: %s\n",
                     i + 1, s.welcome() ? s.welcome()->seatId : -1, s.snapshotCount(),
                     s.snapshotGapsMs().Percentile(0.5), s.snapshotGapsMs().Percentile(0.99),
                     s.snapshotGapsMs().Max(), s.ackLatencyMs().Percentile(0.5),
                     s.ackLatencyMs().Percentile(0.99), down, up, bot.Kills(), bot.Deaths(),
                     s.endReason().empty() ? "-" : s.endReason().c_str());
    }
}
