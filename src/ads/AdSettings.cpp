/*
 * Collects the ad identifiers compiled into the build and checks each one's length and characters.
 */
#include "ads/AdSettings.h"

#include <AdBuildConfig.h>

namespace {

bool HasForm(const std::string& value, std::size_t length) {
    if (value.size() != length)
        return false;
    for (char c : value) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void Check(std::string& problems, const std::string& value, std::size_t length, const char* setting) {
    if (HasForm(value, length))
        return;
    // A 12-character app id reads "TB_AD_APP_ID must be 14 ... (it has 12 characters)"; a wrong
    // character at the right length is reported too. The newline goes only between problems.
    problems += std::string(problems.empty() ? "" : "\n") + setting + " must be " + std::to_string(length) +
                " lower-case letters and digits (it has " + std::to_string(value.size()) + " characters)";
}

}  // namespace

AdSettings AdSettings::FromBuild() {
    // The order must match the struct's fields: all are strings, so a swapped pair would still
    // compile.
    return {AdBuildConfig::kAppId, AdBuildConfig::kAppKey, AdBuildConfig::kInterstitialPlacement,
            AdBuildConfig::kRewardedPlacement, AdBuildConfig::kBannerPlacement};
}

std::string AdSettings::Problems() const {
    std::string problems;
    Check(problems, appId, 14, "TB_AD_APP_ID");
    Check(problems, appKey, 33, "TB_AD_APP_KEY");
    Check(problems, interstitialPlacement, 14, "TB_AD_INTERSTITIAL_PLACEMENT");
    Check(problems, rewardedPlacement, 14, "TB_AD_REWARDED_PLACEMENT");
    Check(problems, bannerPlacement, 14, "TB_AD_BANNER_PLACEMENT");
    return problems;
}
