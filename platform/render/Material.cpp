/*
 * Copies a material for one object; both copies share the main texture.
 */
#include "platform/render/Material.h"

namespace platform {

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->m_Name += kInstanceSuffix;
    return copy;
}

}  // namespace platform
