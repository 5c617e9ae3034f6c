#pragma once
// The 32 named layers. A name gets its bit the first time it is used, in order of first use.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr LayerMask Everything = 0xffffffffu;

    // Index of a named layer; defines it when unknown. Asserts when all 32 are taken.
    static int FromName(std::string_view name);
    // -1 when no layer has that name.
    static int Find(std::string_view name);
    static const std::string& Name(int layer);
    static LayerMask Mask(std::initializer_list<std::string_view> names);
    static LayerMask Bit(int layer) { return 1u << layer; }
};

}  // namespace platform
