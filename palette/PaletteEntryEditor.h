#pragma once
// What a catalogue button asks of the entry editor that made it, so that neither includes the other.
#include <string>

#include "platform/core/Component.h"

class PaletteEntryEditor : public platform::Component {
public:
    // A block id was chosen in the catalogue list.
    virtual void OnClickButtonBlockId(const std::string& id) = 0;
};
