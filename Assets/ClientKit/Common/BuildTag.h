// BuildTag: the scene behaviour that marks the build on screen; its one field is the screen
// rectangle it is drawn in, set by its constructor.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Values/ValueTypes.h"

namespace ferrox {
class Image;
}

namespace Vorn::ClientKit::Common {

class BuildTag : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(BuildTag, OndraEngine::FerroxBehaviour)
public:
#define VORN_BUILD_TAG_FIELDS(F) F(::OndraEngine::Rect, rect, ::ferrox::kFieldPrivate)
    VORN_BUILD_TAG_FIELDS(FERROX_DECLARE_FIELD)

    BuildTag() = default;
    // rect = (x 5, y 20, width 400, height 20).
    void Ctor();
    const OndraEngine::Rect& GetRect() const noexcept {
        return rect;
    }
};

// Registers BuildTag ("Vorn.ClientKit.Common") into an image registered after the engine's.
void RegisterBuildTag(ferrox::Image& image);

} // namespace Vorn::ClientKit::Common
