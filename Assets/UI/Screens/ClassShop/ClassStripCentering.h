// Keeps one child of a scrolled strip in the middle of the strip's clip region: CenterOn moves
// the scroll view's content so that the child's centre lies on the region's centre and
// remembers the child; Recenter picks the child nearest that centre (after a drag).
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

#define VORN_CLASSSTRIPCENTERING_FIELDS(F)                                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, centeredObject, ferrox::kFieldPrivate)

// Sits on the strip's parent of the children (below the scroll view's object).
class ClassStripCentering final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(ClassStripCentering, OndraEngine::FerroxBehaviour)
public:
    VORN_CLASSSTRIPCENTERING_FIELDS(FERROX_DECLARE_FIELD)
    ClassStripCentering() = default;
    // Null: nothing moves.
    void CenterOn(ferrox::Ref<OndraEngine::Transform> target);
    // The child nearest the clip region's centre, centred; nothing without children.
    void Recenter();
    ferrox::Ref<OndraEngine::GameObject> get_centeredObject() const { return centeredObject; }

private:
    ferrox::Ref<UIScrollView> ScrollView();
};

void RegisterClassStripCenteringClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
