/*
 * Plays the ad network without one: ads log what a phone would do and keep their state in a
 * registry shared by the client and its ads. Creating an ad adds its entry, LoadAd marks it as
 * requested, and destroying the ad erases it. AnswerLoads then acts as the network and
 * CloseInterstitials as the user, changing the entries and raising the handlers. Until AnswerLoads
 * is called with true, no ad becomes loaded.
 */
#include "platform/device/DesktopAdClient.h"

#include <map>

#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr const char* kNoNetwork = "; the desktop build has no ad network, so none arrives";

// Says only that the identifier is absent; the identifier itself stays out of the log.
std::string UnitNote(const std::string& adUnitId) {
    return adUnitId.empty() ? " (this build has no identifier for the ad unit)" : "";
}
}  // namespace

// The ads alive now, by creation number. Ads hold it too, so either may go first.
struct DesktopAdClient::Registry {
    struct Entry {
        AdState state;
        InterstitialAd* interstitial = nullptr;  // none for a banner
    };
    std::map<int, Entry> ads;
    // Numbers are not reused, so one remembered from a destroyed ad can't lead to a newer ad.
    int next = 1;

    int Add(Kind kind, const std::string& adUnitId, InterstitialAd* interstitial) {
        Entry entry;
        entry.state.kind = kind;
        entry.state.adUnitId = adUnitId;
        entry.interstitial = interstitial;
        ads.emplace(next, entry);
        return next++;
    }
    AdState* State(int id) {
        auto it = ads.find(id);
        return it == ads.end() ? nullptr : &it->second.state;
    }
};

namespace {

// An ad's entry in the registry, for as long as the ad lives.
class RegisteredAd {
public:
    RegisteredAd(std::shared_ptr<DesktopAdClient::Registry> registry, DesktopAdClient::Kind kind,
                 const std::string& adUnitId, InterstitialAd* interstitial, const char* what)
        : m_registry(std::move(registry)), m_id(m_registry->Add(kind, adUnitId, interstitial)), m_what(what) {}
    ~RegisteredAd() {
        // Read before the erase, as State() needs the entry. An ad that never loaded goes
        // silently, having had nothing to remove.
        if (State().loaded) Log::Info(std::string("Ads: the ") + m_what + " is removed");
        m_registry->ads.erase(m_id);
    }
    RegisteredAd(const RegisteredAd&) = delete;
    RegisteredAd& operator=(const RegisteredAd&) = delete;

    // The entry exists from the constructor until the destructor erases it, so the lookup is
    // dereferenced without a check.
    DesktopAdClient::AdState& State() const { return *m_registry->State(m_id); }
    void RequestLoad(const std::string& wouldLoad) {
        State().loadRequested = true;
        Log::Info("Ads: a phone would now load " + wouldLoad + UnitNote(State().adUnitId) + kNoNetwork);
    }

private:
    // Must stay declared before m_id, whose initializer calls Add through it.
    std::shared_ptr<DesktopAdClient::Registry> m_registry;
    int m_id;
    const char* m_what;
};

class DesktopBanner : public BannerView {
public:
    DesktopBanner(std::shared_ptr<DesktopAdClient::Registry> registry, const std::string& adUnitId)
        : m_ad(std::move(registry), DesktopAdClient::Kind::Banner, adUnitId, nullptr, "banner") {}
    void LoadAd(const AdRequest&) override {
        m_ad.RequestLoad("a standard banner (320 x 50) for the top of the screen");
    }

private:
    RegisteredAd m_ad;
};

class DesktopInterstitial : public InterstitialAd {
public:
    DesktopInterstitial(std::shared_ptr<DesktopAdClient::Registry> registry, const std::string& adUnitId)
        : m_ad(std::move(registry), DesktopAdClient::Kind::Interstitial, adUnitId, this, "interstitial") {}
    void LoadAd(const AdRequest&) override { m_ad.RequestLoad("a full-screen interstitial"); }
    bool IsLoaded() const override { return m_ad.State().loaded; }
    // Does nothing before an ad has loaded or while it is already up.
    void Show() override {
        DesktopAdClient::AdState& state = m_ad.State();
        if (!state.loaded || state.shown) return;
        state.shown = true;
        Log::Info("Ads: the interstitial would now cover the whole screen");
    }

private:
    // Destroyed before the base class and its handlers, so the registry's pointer to this ad is
    // gone before they are.
    RegisteredAd m_ad;
};

// Raises an ad's event through a copy of the handler, so that the handler may destroy the ad.
void Raise(const std::function<void()>& event) {
    if (!event) return;
    std::function<void()> handler = event;
    handler();
}

}  // namespace

DesktopAdClient::DesktopAdClient() : m_registry(std::make_shared<Registry>()) {}
DesktopAdClient::~DesktopAdClient() = default;

std::unique_ptr<BannerView> DesktopAdClient::CreateBanner(const std::string& adUnitId, AdSize, AdPosition) {
    return std::make_unique<DesktopBanner>(m_registry, adUnitId);
}

std::unique_ptr<InterstitialAd> DesktopAdClient::CreateInterstitial(const std::string& adUnitId) {
    return std::make_unique<DesktopInterstitial>(m_registry, adUnitId);
}

// Returns copies in order of creation, which later changes to the ads don't touch.
std::vector<DesktopAdClient::AdState> DesktopAdClient::LiveAds() const {
    std::vector<AdState> out;
    for (const auto& [id, entry] : m_registry->ads) out.push_back(entry.state);
    return out;
}

void DesktopAdClient::AnswerLoads(bool filled) {
    // Handlers may create and destroy ads, so walk the numbers as they stood and look each one up again.
    std::vector<int> ids;
    for (const auto& [id, entry] : m_registry->ads) ids.push_back(id);
    // With ads 1, 2 and 3, if the handler of 1 destroys 2 and creates 4, then 2 is skipped, 3 is
    // answered and 4 waits for the next call.
    for (int id : ids) {
        auto it = m_registry->ads.find(id);
        if (it == m_registry->ads.end()) continue;
        AdState& state = it->second.state;
        // Passes over ads that asked for nothing and those already loaded, so OnAdLoaded is not
        // raised twice for one ad.
        if (!state.loadRequested || state.loaded) continue;
        if (!filled) {
            // A load that fails shows nothing and raises nothing; the ad may be asked to load again.
            state.loadRequested = false;
            continue;
        }
        // Set before the event, so a handler that checks IsLoaded or calls Show finds the ad
        // ready.
        state.loaded = true;
        if (state.kind == Kind::Banner) {
            state.shown = true;
            Log::Info("Ads: the banner would now show at the top of the screen");
        } else {
            // Has to be the last use of the entry in this pass: the handler may destroy the ad,
            // leaving state and it dangling.
            Raise(it->second.interstitial->OnAdLoaded);
        }
    }
}

// Gathers the interstitials on show first and raises the events afterwards, since a handler may
// change the registry during the walk.
void DesktopAdClient::CloseInterstitials() {
    std::vector<int> ids;
    for (const auto& [id, entry] : m_registry->ads)
        if (entry.state.kind == Kind::Interstitial && entry.state.shown) ids.push_back(id);
    for (int id : ids) {
        auto it = m_registry->ads.find(id);
        if (it == m_registry->ads.end()) continue;
        // Cleared before the event, so the handler already sees the ad as closed; afterwards the
        // entry may no longer exist.
        it->second.state.shown = false;
        Log::Info("Ads: the user closed the interstitial");
        Raise(it->second.interstitial->OnAdClosed);
    }
}

}  // namespace platform
