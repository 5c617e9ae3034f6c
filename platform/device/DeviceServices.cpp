/*
 * Picks the backend that each device service starts with. Sharing and opening addresses differ
 * between Android and the desktop; the other services get the same classes on both, so an Android
 * build also starts with the desktop ad and sign-in clients until Install replaces them.
 */
#include "platform/device/DeviceServices.h"

#include "platform/device/CurlWebClient.h"
#include "platform/device/DesktopAdClient.h"
#include "platform/device/DesktopSignInClient.h"
#include "platform/device/HostAppLifecycle.h"
#ifdef __ANDROID__
#include "platform/device/AndroidShareSheet.h"
#include "platform/device/AndroidUrlHandler.h"
#else
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DesktopUrlHandler.h"
#endif

namespace platform {

// The lifecycle backend keeps a reference to the scene, so it must not be used after the scene is
// gone.
DeviceServices::DeviceServices(Scene& scene)
    : SceneModule(scene),
      m_ads(std::make_unique<DesktopAdClient>()),
      m_signIn(std::make_unique<DesktopSignInClient>()),
      m_web(std::make_unique<CurlWebClient>()),
#ifdef __ANDROID__
      m_share(std::make_unique<AndroidShareSheet>()),
#else
      m_share(std::make_unique<DesktopShareSheet>()),
#endif
#ifdef __ANDROID__
      m_urls(std::make_unique<AndroidUrlHandler>()),
#else
      m_urls(std::make_unique<DesktopUrlHandler>()),
#endif
      m_lifecycle(std::make_unique<HostAppLifecycle>(scene)) {
}

DeviceServices::~DeviceServices() = default;

}  // namespace platform
