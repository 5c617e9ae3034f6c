#pragma once
// A mobile advertising client: banner views and full-screen interstitials for ad units of the
// advertising network. Ad unit identifiers are the build's settings: backends never log them.
//
// Events are raised on the frame loop's thread (a backend whose SDK calls back elsewhere queues them
// for the frame loop). A handler may destroy the ad that raised the event.
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The network's standard banner, 320 x 50 density-independent pixels.
enum class AdSize { Banner };
enum class AdPosition { Top };

// A request for an ad. The editor asks for plain ads: no targeting and no extras.
struct AdRequest {};

// Destroying the view removes the banner from the screen.
class BannerView {
public:
    virtual ~BannerView() = default;
    // The banner shows itself once an ad has loaded; a failed load shows nothing.
    virtual void LoadAd(const AdRequest& request) = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Covers the whole screen until the user closes it.
    virtual void Show() = 0;

    // Raised when an ad has loaded, and when the user has closed the shown ad.
    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdClosed;
};

class AdClient {
public:
    virtual ~AdClient() = default;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace platform
