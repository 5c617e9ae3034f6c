#pragma once
// The desktop's advertising client. The desktop build has no ad network: each ad says in the log what
// a phone would show, and then waits for an answer that only a test (or another driver) gives: an ad
// arrives or none does, and the user closes the interstitial.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/AdClient.h"

namespace platform {

class DesktopAdClient : public AdClient {
public:
    enum class Kind { Banner, Interstitial };
    // One ad that exists now.
    struct AdState {
        Kind kind = Kind::Banner;
        std::string adUnitId;
        bool loadRequested = false;
        bool loaded = false;
        bool shown = false;
    };

    DesktopAdClient();
    ~DesktopAdClient() override;

    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;

    // Every ad not yet destroyed, oldest first.
    std::vector<AdState> LiveAds() const;
    // The network answers every load still waiting: with an ad (`filled`) or with none. A banner that
    // gets an ad shows itself; an interstitial raises its loaded event.
    void AnswerLoads(bool filled);
    // The user closes every interstitial that is showing; each raises its closed event.
    void CloseInterstitials();

    struct Registry;

private:
    std::shared_ptr<Registry> m_registry;
};

}  // namespace platform
