#pragma once

#include "SampleArtCanvas.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sample_content {

// A small pictogram the sample atlas packs beside its own sprites (drawn without a border).
struct AtlasIcon {
    const char* name;
    int32_t width, height;
    std::function<void(art::Canvas&)> draw;
};

// The region map's status icons: one per state a marker names (a field mission, a special
// assignment and a secret operation each new, under way and done; any of them locked).
const std::vector<AtlasIcon>& MapStatusIcons();

// The markers' pins in their badges' colours, a mission's ("MapPinField": a crosshair) and a
// secret operation's ("MapPinSecret": a keyhole): a pin stuck in the marker's building, so that
// the map reads as a map of places to go.
const std::vector<AtlasIcon>& MapMarkerPins();

} // namespace sample_content
