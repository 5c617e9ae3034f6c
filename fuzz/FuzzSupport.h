#pragma once
// What the fuzz targets share: the catalogue's block ids and a quiet log. A broken promise stops the
// run through PLATFORM_ASSERT, and libFuzzer keeps the input that caused it.
#include <string>

#include "app/setup/BlockTemplates.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace fuzz_support {

// Whether `id` names one of the catalogue's templates, as the editor's own check says.
inline bool KnownBlockId(const std::string& id) {
    for (BlockShape shape : {BlockShape::Cube, BlockShape::Cylinder, BlockShape::Prism, BlockShape::Triangle,
                             BlockShape::Sphere})
        if (id == BlockTemplateId(shape)) return true;
    return false;
}

// Every rejected input logs a line; thousands a second would only slow the run down.
inline void QuietLog() {
    static const bool quiet = (platform::Log::SetQuiet(true), true);
    (void)quiet;
}

}  // namespace fuzz_support
