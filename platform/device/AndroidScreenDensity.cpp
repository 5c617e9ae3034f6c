#include "platform/device/AndroidScreenDensity.h"

#include <android/configuration.h>

namespace platform {

float AndroidScreenDpi(AConfiguration* configuration) {
    const int32_t density = configuration ? AConfiguration_getDensity(configuration) : ACONFIGURATION_DENSITY_DEFAULT;
    // "Default", "any" and "none" name no density: the resources' medium one stands for them.
    if (density == ACONFIGURATION_DENSITY_DEFAULT || density == ACONFIGURATION_DENSITY_ANY ||
        density == ACONFIGURATION_DENSITY_NONE || density <= 0)
        return static_cast<float>(ACONFIGURATION_DENSITY_MEDIUM);
    return static_cast<float>(density);
}

}  // namespace platform
