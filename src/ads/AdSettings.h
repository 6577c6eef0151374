#pragma once

#include <string>

// The five strings that identify the game at the ad network.
struct AdSettings {
    std::string appId;
    std::string appKey;
    std::string interstitialPlacement;
    std::string rewardedPlacement;
    std::string bannerPlacement;

    // The settings this build was configured with.
    static AdSettings FromBuild();
    // Empty when every string has its form; else a message naming each bad setting (never its value).
    std::string Problems() const;
};
