/*
 * Holds the installed SDK in an atomic pointer; the local network is built only when Instance()
 * finds none.
 */
#include "platform/ads/AdSdk.h"

#include <atomic>
#include <memory>

#include "platform/ads/LocalAdNetwork.h"

namespace {
std::atomic<AdSdk*> installed{nullptr};
}

AdSdk& AdSdk::Instance() {
    if (AdSdk* sdk = installed.load())
        return *sdk;
    static LocalAdNetwork fallback;
    return fallback;
}

void AdSdk::Install(AdSdk* sdk) {
    installed.store(sdk);
}
