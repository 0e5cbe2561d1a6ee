// SampleOverlay: the sample level's on-screen caption. Its OnGUI draws a tinted box and a label
// over the picture with the default skin's font.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"

namespace ferrox {
class Image;
}

namespace Vorn::ClientKit::Common {

class SampleOverlay : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(SampleOverlay, OndraEngine::FerroxBehaviour)
public:
    SampleOverlay() = default;
    void Ctor() { OndraEngine::FerroxBehaviour::Ctor(); }
    void OnGUI();
};

// Registers SampleOverlay ("Vorn.ClientKit.Common") into an image registered after the engine's.
void RegisterSampleOverlay(ferrox::Image& image);

} // namespace Vorn::ClientKit::Common
