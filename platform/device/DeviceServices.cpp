#include "platform/device/DeviceServices.h"

#include "platform/device/CurlWebClient.h"
#include "platform/device/DesktopAdClient.h"
#include "platform/device/DesktopSignInClient.h"

namespace platform {

DeviceServices::DeviceServices(Scene& scene)
    : SceneModule(scene),
      m_ads(std::make_unique<DesktopAdClient>()),
      m_signIn(std::make_unique<DesktopSignInClient>()),
      m_web(std::make_unique<CurlWebClient>()) {}

DeviceServices::~DeviceServices() = default;

}  // namespace platform
