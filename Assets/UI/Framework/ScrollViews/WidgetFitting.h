// Two small layout helpers: WidgetCenter keeps an object centred on its widget content relative
// to where it woke up; WidgetScaler shrinks an object so its content fits a maximum size. Both
// act when told, optionally a number of frames later.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Vector3.h"

#include <cstdint>

#define VORN_WIDGETCENTER_FIELDS(F)                                                                \
    F(bool, CenterX, ferrox::kFieldPublic)                                                         \
    F(bool, CenterY, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<OndraEngine::Transform>, _transform,                                             \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(OndraEngine::Vector3, _basePosition, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)    \
    F(std::int32_t, _recenterFrames, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class WidgetCenter final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(WidgetCenter, OndraEngine::FerroxBehaviour)
public:
    VORN_WIDGETCENTER_FIELDS(FERROX_DECLARE_FIELD)
    WidgetCenter() : CenterX(true), _basePosition{0, 0, 0} {}

    void Awake();
    void Update();
    void Recenter();
    // Recentres that many frames from now; 0 cancels a pending one.
    void ScheduleRecenter(std::int32_t frames) { _recenterFrames = frames; }
};

#define VORN_WIDGETSCALER_FIELDS(F)                                                                \
    F(std::int32_t, MaxWidth, ferrox::kFieldPublic)                                                \
    F(std::int32_t, MaxHeight, ferrox::kFieldPublic)                                               \
    F(bool, Uniform, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<OndraEngine::Transform>, _transform,                                             \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(OndraEngine::Vector3, _baseScale, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)       \
    F(std::int32_t, _recenterFrames, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class WidgetScaler final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(WidgetScaler, OndraEngine::FerroxBehaviour)
public:
    VORN_WIDGETSCALER_FIELDS(FERROX_DECLARE_FIELD)
    WidgetScaler() : Uniform(true), _baseScale{1, 1, 1} {}

    void Awake();
    void Update();
    // Content beyond MaxWidth or MaxHeight (0: no limit) is scaled down to it; content within
    // the limits gets back its base scale.
    void UpdateScale();
    void ScheduleUpdate(std::int32_t frames) { _recenterFrames = frames; }
};
