#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What an advertising event carries: the placement, and for failures an error message.
struct AdEvent {
    std::string placementId;
    std::string errorMessage;
};

// One kind of advertising event. Handlers may be added from any thread and are called on the
// thread that emits (the ad network's own thread).
class AdEventSource {
public:
    using Handler = std::function<void(const void* sender, const AdEvent& event)>;

    void Subscribe(Handler handler);
    void Emit(const void* sender, const AdEvent& event) const;
    std::size_t subscriberCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};
