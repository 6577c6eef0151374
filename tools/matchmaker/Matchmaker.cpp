/*
 * Moves tickets from waiting to matched or expired and answers the clients that wait on them. Open
 * books a ticket and calls Ask, whose callback records the seat or the reason for none; Tick,
 * rearmed with kRetry after each run, expires tickets, asks again and answers the waits that have
 * run out. The book, the reasons and the waiters are shared without a lock, so calls and callbacks
 * must not run at the same time.
 */
#include "Matchmaker.h"

#include <iterator>
#include <utility>

Matchmaker::Matchmaker(boost::asio::io_context& io, Allocator& allocator,
                       TicketBook::Clock::duration lifetime)
    : allocator_(allocator), book_(lifetime), lifetime_(lifetime), timer_(io) {
    Tick();
}

std::string Matchmaker::Open(const std::string& name, int map) {
    TicketBook::Ticket& ticket = book_.Open(name, map, TicketBook::Clock::now());
    const std::string id = ticket.id;
    Ask(ticket);
    return id;
}

// The callback keeps the id, not the ticket, because Expire may have erased the ticket before the
// allocator answers. The flag is set before the call so that Tick sends no second request
// meanwhile.
void Matchmaker::Ask(TicketBook::Ticket& ticket) {
    ticket.asking = true;
    allocator_.Allocate({ticket.map, ticket.token},
                        [this, id = ticket.id](std::optional<SeatGrant> grant, const std::string& why) {
                            TicketBook::Ticket* t = book_.Find(id);
                            if (!t)
                                return;
                            t->asking = false;
                            if (t->status != TicketBook::Status::Waiting)
                                return;
                            if (grant) {
                                t->status = TicketBook::Status::Matched;
                                t->seat = std::move(grant);
                                ++matched_;
                                // The old refusal must go before the waiters are answered, or
                                // AnswerFor would put it in the message of a matched ticket.
                                lastWhy_.erase(id);
                                AnswerWaiters(&id);
                            } else {
                                lastWhy_[id] = why;
                            }
                        });
}

// On false, reply is not called. A settled ticket or a wait of zero is answered inside this call;
// other deadlines are checked by Tick, so a 1000 ms wait can end about 200 ms late.
bool Matchmaker::Wait(const std::string& id, std::chrono::milliseconds upTo, Reply reply) {
    const TicketBook::Ticket* ticket = book_.Find(id);
    if (!ticket)
        return false;
    if (ticket->status != TicketBook::Status::Waiting || upTo.count() <= 0) {
        reply(AnswerFor(*ticket));
        return true;
    }
    waiters_.emplace(id, Waiter{std::chrono::steady_clock::now() + upTo, std::move(reply)});
    return true;
}

void Matchmaker::Tick() {
    const int expired = book_.Expire(TicketBook::Clock::now());
    expired_ += expired;
    // A reason stays as long as the book knows its ticket, since the answer for an expired ticket
    // still quotes it.
    for (auto at = lastWhy_.begin(); at != lastWhy_.end();)
        at = book_.Find(at->first) ? std::next(at) : lastWhy_.erase(at);
    book_.ForEachWaiting([this](TicketBook::Ticket& t) {
        if (!t.asking)
            Ask(t);
    });
    AnswerWaiters(nullptr);
    timer_.expires_after(kRetry);
    timer_.async_wait([this](boost::system::error_code ec) {
        if (!ec)
            Tick();
    });
}

void Matchmaker::AnswerWaiters(const std::string* onlyTicket) {
    const auto now = std::chrono::steady_clock::now();
    // Several clients may wait on one ticket, so the bounds enclose all the waiters with that id.
    // Erasing from a multimap leaves the end iterator valid.
    auto at = onlyTicket ? waiters_.lower_bound(*onlyTicket) : waiters_.begin();
    const auto end = onlyTicket ? waiters_.upper_bound(*onlyTicket) : waiters_.end();
    std::vector<std::pair<Reply, Answer>> due;
    while (at != end) {
        const TicketBook::Ticket* t = book_.Find(at->first);
        const bool settled = !t || t->status != TicketBook::Status::Waiting;
        if (settled || now >= at->second.until) {
            Answer answer;
            if (t)
                answer = AnswerFor(*t);
            else
                answer.status = TicketBook::Status::Expired;
            due.emplace_back(std::move(at->second.reply), std::move(answer));
            at = waiters_.erase(at);
        } else {
            ++at;
        }
    }
    // Replies may open tickets or wait again: call them once the waiters are consistent.
    for (auto& [reply, answer] : due)
        reply(answer);
}

Matchmaker::Answer Matchmaker::AnswerFor(const TicketBook::Ticket& ticket) const {
    Answer a;
    a.status = ticket.status;
    if (ticket.seat) {
        a.room = ticket.seat->address;
        a.token = ticket.token;
    }
    auto why = lastWhy_.find(ticket.id);
    // With a lifetime of 30 s and a last refusal of "every room is full", the message reads "no
    // room was free within 30 s: every room is full".
    if (ticket.status == TicketBook::Status::Expired)
        a.message = "no room was free within " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(lifetime_).count()) +
                    " s" + (why == lastWhy_.end() ? "" : ": " + why->second);
    else if (why != lastWhy_.end())
        a.message = why->second;
    return a;
}
