#include "engine-api/Input/InputRegistration.h"

#include "engine-api/Input/Handheld.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterInputClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<TouchPhase>(image, ns);
    ferrox::RegisterEnum<IMECompositionMode>(image, ns);
    ferrox::RegisterEnum<KeyCode>(image, ns);
    ferrox::RegisterEnum<TouchScreenKeyboardType>(image, ns);
    ferrox::RegisterEnum<FullScreenMovieControlMode>(image, ns);
    ferrox::RegisterEnum<FullScreenMovieScalingMode>(image, ns);
    ferrox::RegisterEnum<iPhoneGeneration>(image, ns);
    ferrox::RegisterValueType<Touch>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Touch, m_FingerId)
        FERROX_VALUE_FIELD(b, Touch, m_Position)
        FERROX_VALUE_FIELD(b, Touch, m_RawPosition)
        FERROX_VALUE_FIELD(b, Touch, m_PositionDelta)
        FERROX_VALUE_FIELD(b, Touch, m_TimeDelta)
        FERROX_VALUE_FIELD(b, Touch, m_TapCount)
        FERROX_VALUE_FIELD(b, Touch, m_Phase)
    });
    using Arguments = TouchScreenKeyboard_InternalConstructorHelperArguments;
    ferrox::RegisterValueType<Arguments>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Arguments, keyboardType)
        FERROX_VALUE_FIELD(b, Arguments, autocorrection)
        FERROX_VALUE_FIELD(b, Arguments, multiline)
        FERROX_VALUE_FIELD(b, Arguments, secure)
        FERROX_VALUE_FIELD(b, Arguments, alert)
    });
    ferrox::RegisterClass<Input>(image, ns);
    ferrox::RegisterClass<TouchScreenKeyboard>(image, ns);
    ferrox::RegisterClass<Handheld>(image, ns);
    ferrox::RegisterClass<iPhone>(image, ns);
}

} // namespace OndraEngine
