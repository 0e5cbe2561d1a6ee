/*
 * Moves one circle across the panel and restarts it on the left, while a blink timer places a
 * second circle where the first one is. OnEnable sets the starting state; Update passes the frame
 * time to Advance, which does both the movement and the blink.
 */
#include "UI/Shell/Views/Marquee.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Marquee {

FERROX_DESCRIBE(Marquee) {
    VORN_MARQUEE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, MoveToVeryLeft);
}

namespace {
template <class T> T& Required(const ferrox::Ref<T>& component) {
    if (!OndraEngine::IsAlive(component))
        ferrox::RaiseNullReference();
    return *component;
}
} // namespace

void Marquee::OnEnable() {
    Required(MovingCircle).get_gameObject()->SetActive(true);
    // Hidden until the first blink gives it a position.
    Required(StationaryCircle).get_gameObject()->SetActive(false);
    MoveToVeryLeft();
    _blinkTime = 0.0f;
}

void Marquee::MoveToVeryLeft() {
    const OndraEngine::Vector4 clip = Required(Panel).get_finalClipRegion();
    UIWidget& moving = Required(MovingCircle);
    // clip.x is the centre and clip.z the width: with centre 0, width 400 and a circle 40 wide, x
    // is -200 - 20 = -220.
    const float x = clip.x - clip.z / 2.0f - static_cast<float>(moving.get_width()) / 2.0f;
    moving.get_transform()->set_localPosition(OndraEngine::Vector3(x, 0.0f, 0.0f));
}

void Marquee::Update() {
    Advance(OndraEngine::Time::get_deltaTime());
}

void Marquee::Advance(float dt) {
    UIWidget& moving = Required(MovingCircle);
    ferrox::Ref<OndraEngine::Transform> movingTransform = moving.get_transform();
    const float x = movingTransform->get_localPosition().x + Speed * dt;
    movingTransform->set_localPosition(OndraEngine::Vector3(x, 0.0f, 0.0f));
    const OndraEngine::Vector4 clip = Required(Panel).get_finalClipRegion();
    // With the same numbers the circle restarts once x passes 220, when its left edge is beyond
    // 200.
    if (x - static_cast<float>(moving.get_width()) / 2.0f > clip.x + clip.z / 2.0f)
        MoveToVeryLeft();
    _blinkTime += dt;
    if (_blinkTime > BlinkPeriod) {
        // Keeps the remainder so that the blinks do not drift: with a period of 1, a time of 1.03
        // leaves 0.03.
        _blinkTime -= BlinkPeriod;
        UIWidget& stationary = Required(StationaryCircle);
        // Reads the position again instead of using x, which is out of date if MoveToVeryLeft has
        // just run.
        stationary.get_transform()->set_localPosition(movingTransform->get_localPosition());
        stationary.get_gameObject()->SetActive(true);
    }
}

void RegisterMarqueeClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Marquee>(image, kMarqueeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Marquee
