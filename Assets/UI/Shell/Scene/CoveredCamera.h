// Switches a camera off while a camera drawn after it covers the whole of its picture with an
// opaque widget (a screen's full-window backdrop): what the covered camera would draw is never
// seen, so the frame skips its clear, its scene and its post-processing. Once the cover goes
// (moved, faded, hidden, gone), the camera is switched on again before the next frame draws.
//
// A cover is a drawn sprite widget of the later camera's layers whose one quad (as its panel
// fills it this frame) has opaque vertex colours, in a panel of full alpha that does not clip;
// the texels its quad can sample on the atlas (its picture region and one texel round it, for
// filtering) are all opaque (read once per region and kept), and the quad contains the covered
// camera's whole pixel rectangle on the screen. The later camera must be enabled, draw after
// the covered one (a greater depth) into the same target and see at least that rectangle.
//
// The switch only gives back what it took: it switches the camera on again only when it was the
// one that switched it off, and forgets that when someone else switched it on meanwhile (the
// dialogs' blur does both while its frozen picture shows).
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

#define VORN_COVEREDCAMERA_FIELDS(F)                                                               \
    F(ferrox::Ref<OndraEngine::Camera>, covered, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::Camera>, over, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::Transform>, widgets, ferrox::kFieldPublic)                          \
    F(bool, _switchedOff, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class CoveredCamera final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(CoveredCamera, OndraEngine::FerroxBehaviour)
public:
    VORN_COVEREDCAMERA_FIELDS(FERROX_DECLARE_FIELD)
    CoveredCamera() = default;

    // After the frame's updates, before it draws: the camera off under a cover, on without one.
    void LateUpdate();
    // The camera goes back on when the switch had it off.
    void OnDisable();

    // Whether `widget` covers the covered camera's picture now (see above); false while a
    // reference is missing.
    bool Covers(UIWidget* widget);
    // The first cover below `widgets` (active objects only, depth first), or null.
    ferrox::Ref<UIWidget> FindCover();
    // Whether the switch has the camera off.
    bool SwitchedOff() const { return _switchedOff; }

private:
    bool OpaqueRegion(OndraEngine::Texture2D* texture, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height);
    ferrox::Ref<UIWidget> FindBelow(OndraEngine::Transform* parent, System::Type* spriteType);

    // The cover found last; checked first on the next frame.
    ferrox::WeakRef<UIWidget> m_Cover;
    // Texel regions read so far and whether each was opaque.
    struct Region {
        ferrox::WeakRef<OndraEngine::Texture2D> texture;
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        bool opaque = false;
    };
    std::vector<Region> m_Regions;
};

void RegisterCoveredCameraClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
