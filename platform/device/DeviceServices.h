#pragma once
// The device's services that are neither screen nor input: advertising, anonymous sign-in, web
// requests, the share sheet, opening web addresses and quitting. Each is an interface (AdClient.h,
// SignInClient.h, WebClient.h, ShareSheet.h, UrlHandler.h, AppLifecycle.h) with a backend per
// platform in a file of its own; the platform's backends serve unless a host or a test installs others.
#include <memory>

#include "platform/core/Scene.h"
#include "platform/device/AdClient.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/SignInClient.h"
#include "platform/device/UrlHandler.h"
#include "platform/device/WebClient.h"

namespace platform {

class DeviceServices : public SceneModule {
public:
    explicit DeviceServices(Scene& scene);
    ~DeviceServices() override;

    // The backends look after what they started (on the desktop: viewers and browsers that ended).
    void OnEndOfFrame() override {
        m_share->Poll();
        m_urls->Poll();
    }

    AdClient& Ads() { return *m_ads; }
    SignInClient& SignIn() { return *m_signIn; }
    WebClient& Web() { return *m_web; }
    ShareSheet& Share() { return *m_share; }
    UrlHandler& Urls() { return *m_urls; }
    AppLifecycle& Lifecycle() { return *m_lifecycle; }

    // Installs another backend in place of the current one, which is released; returns the new one.
    template <typename T>
    T& Install(std::unique_ptr<T> backend) {
        T& installed = *backend;
        Replace(std::move(backend));
        return installed;
    }

private:
    void Replace(std::unique_ptr<AdClient> ads) { m_ads = std::move(ads); }
    void Replace(std::unique_ptr<SignInClient> signIn) { m_signIn = std::move(signIn); }
    void Replace(std::unique_ptr<WebClient> web) { m_web = std::move(web); }
    void Replace(std::unique_ptr<ShareSheet> share) { m_share = std::move(share); }
    void Replace(std::unique_ptr<UrlHandler> urls) { m_urls = std::move(urls); }
    void Replace(std::unique_ptr<AppLifecycle> lifecycle) { m_lifecycle = std::move(lifecycle); }

    std::unique_ptr<AdClient> m_ads;
    std::unique_ptr<SignInClient> m_signIn;
    std::unique_ptr<WebClient> m_web;
    std::unique_ptr<ShareSheet> m_share;
    std::unique_ptr<UrlHandler> m_urls;
    std::unique_ptr<AppLifecycle> m_lifecycle;
};

}  // namespace platform
