/*
 * Sorts the device into a quality category and derives the graphics settings from it. Awake drives
 * the work: it sets the frame rate, stores the category from the device generation and, for some
 * generations, the processor count, then applies the texture limit and the post-process flag.
 * Engine access goes through EngineDeviceSlot, so a test can supply its own device facts.
 */
#include "Game/Model/Play/QualityManager.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Play {

FERROX_DESCRIBE(IQualityManager) {}

FERROX_DESCRIBE(QualityManager) {
    VORN_QUALITYMANAGER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IQualityManager>());
    builder.Constructor<&QualityManager::Ctor>();
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, CanUsePostProcess);
    FERROX_METHOD(builder, ResolveDeviceType);
    FERROX_METHOD(builder, DefineSettings);
}

// These values hold until Awake replaces them.
void QualityManager::Ctor() {
    _qualityCategory = QualityCategory::Normal;
    _canUsePostProcess = true;
}

// The order matters: DefineSettings reads the category that ResolveDeviceType stores.
void QualityManager::Awake() {
    EngineDeviceSlot().Get().SetTargetFrameRate(60);
    ResolveDeviceType();
    DefineSettings();
}

// CategoryOf and ResolveDeviceType share this test, so the count is read exactly when it is used.
bool QualityManager::DependsOnProcessorCount(OndraEngine::iPhoneGeneration generation) {
    using G = OndraEngine::iPhoneGeneration;
    return generation == G::Unknown || generation == G::iPad5Gen ||
           generation == G::iPhoneUnknown || generation == G::iPadUnknown ||
           generation == G::iPodTouchUnknown;
}

QualityCategory QualityManager::CategoryOf(OndraEngine::iPhoneGeneration generation,
                                           std::int32_t processorCount) {
    using G = OndraEngine::iPhoneGeneration;
    switch (generation) {
    case G::iPad1Gen:
    case G::iPodTouch4Gen:
        return QualityCategory::NotSupported;
    case G::iPhone4:
        return QualityCategory::UltraLow;
    case G::iPad2Gen:
    case G::iPhone4S:
    case G::iPodTouch5Gen:
    case G::iPadMini1Gen:
        return QualityCategory::Normal;
    case G::iPad3Gen:
    case G::iPad4Gen:
        return QualityCategory::High;
    default:
        // Without an engine the generation is Unknown and the count 0, which gives Low; a count of
        // 2 gives UltraHigh.
        if (DependsOnProcessorCount(generation))
            return processorCount > 1 ? QualityCategory::UltraHigh : QualityCategory::Low;
        // The older and the newer devices, and any generation not listed.
        return QualityCategory::UltraHigh;
    }
}

// The 1 passed for other generations has no effect on their category.
void QualityManager::ResolveDeviceType() {
    EngineDevice& device = EngineDeviceSlot().Get();
    const OndraEngine::iPhoneGeneration generation = device.Generation();
    // The processor count is read only for the devices whose class depends on it.
    _qualityCategory =
        CategoryOf(generation, DependsOnProcessorCount(generation) ? device.ProcessorCount() : 1);
}

// Low and UltraLow share the texture limit of 1 and differ in post-processing.
void QualityManager::DefineSettings() {
    EngineDevice& device = EngineDeviceSlot().Get();
    switch (_qualityCategory) {
    case QualityCategory::NotSupported:
    case QualityCategory::UltraLow:
        _canUsePostProcess = false;
        device.SetMasterTextureLimit(1);
        break;
    case QualityCategory::Low:
    case QualityCategory::Normal:
        _canUsePostProcess = true;
        device.SetMasterTextureLimit(1);
        break;
    case QualityCategory::High:
    case QualityCategory::UltraHigh:
        _canUsePostProcess = true;
        device.SetMasterTextureLimit(0);
        break;
    }
}

void RegisterQualityClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Play";
    ferrox::RegisterEnum<QualityCategory>(image, ns);
// Turns each listed constant into a pair of its name as text and its value, so the registered
// names follow the enum's list.
#define VORN_PLAY_CONSTANT(name_, value_) {#name_, value_},
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<QualityCategory>(),
                                     {VORN_PLAY_ENUM_QualityCategory(VORN_PLAY_CONSTANT)});
#undef VORN_PLAY_CONSTANT
    ferrox::RegisterInterface<IQualityManager>(image, ns);
    ferrox::RegisterClass<QualityManager>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Play
