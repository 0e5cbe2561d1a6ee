// Vorn.Tarnwick.Game.Play.QualityManager: the engine behaviour that picks the device's quality
// class once, when it wakes: the frame rate target is 60, the class comes from the device
// generation (and, for unknown devices, the processor count), and the class decides the
// post-processing and the master texture limit.
#pragma once

#include "Game/Model/Play/EngineDevice.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Play {

// clang-format off
#define VORN_PLAY_ENUM_QualityCategory(E)                                                          \
    E(NotSupported, 0) E(UltraLow, 1) E(Low, 2) E(Normal, 3) E(High, 4) E(UltraHigh, 5)
// clang-format on
#define VORN_PLAY_ENUM_MEMBER(name_, value_) name_ = value_,
enum class QualityCategory : std::int32_t { VORN_PLAY_ENUM_QualityCategory(VORN_PLAY_ENUM_MEMBER) };
#undef VORN_PLAY_ENUM_MEMBER
FERROX_ENUM(QualityCategory);

class IQualityManager {
    FERROX_INTERFACE(IQualityManager)
public:
    virtual ~IQualityManager() = default;
    virtual bool CanUsePostProcess() = 0;
};

#define VORN_QUALITYMANAGER_FIELDS(F)                                                              \
    F(QualityCategory, _qualityCategory, ferrox::kFieldPrivate)                                    \
    F(bool, _canUsePostProcess, ferrox::kFieldPrivate)

class QualityManager final : public OndraEngine::FerroxBehaviour, public IQualityManager {
    FERROX_CLASS(QualityManager, OndraEngine::FerroxBehaviour)
public:
    VORN_QUALITYMANAGER_FIELDS(FERROX_DECLARE_FIELD)
    QualityManager() = default;
    // _qualityCategory = Normal, _canUsePostProcess = true.
    void Ctor();

    // Frame rate 60, then ResolveDeviceType, then DefineSettings.
    void Awake();
    bool CanUsePostProcess() override { return _canUsePostProcess; }
    QualityCategory GetQualityCategory() const { return _qualityCategory; }

    // The unknown devices and iPad5Gen: their class depends on the processor count.
    static bool DependsOnProcessorCount(OndraEngine::iPhoneGeneration generation);
    // The class of a device generation and processor count.
    static QualityCategory CategoryOf(OndraEngine::iPhoneGeneration generation,
                                      std::int32_t processorCount);
    void ResolveDeviceType();
    void DefineSettings();
};

// Registers the category, the interface and the behaviour into an image registered after the
// engine's (the game's image).
void RegisterQualityClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
