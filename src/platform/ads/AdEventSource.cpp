/*
 * Keeps handlers in subscription order and calls a copy of the list with the mutex released, so a
 * handler may subscribe another, which first hears the next event.
 */
#include "platform/ads/AdEventSource.h"

void AdEventSource::Subscribe(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.push_back(std::move(handler));
}

void AdEventSource::Emit(const void* sender, const AdEvent& event) const {
    std::vector<Handler> handlers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers = handlers_;
    }
    for (const Handler& h : handlers)
        h(sender, event);
}

std::size_t AdEventSource::subscriberCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handlers_.size();
}
