/*
 * Describes the script-visible input types to the engine's script image in one pass.
 * RegisterInputClasses hands over enumerations first, then value types with their fields, then the
 * classes, all under a single namespace name. The enumerations, records and classes come from the
 * included headers; nothing is kept here between calls.
 */
#include "engine-api/Input/InputRegistration.h"

#include "engine-api/Input/Handheld.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "engine-api/Input/WebCamDevice.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterInputClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<TouchPhase>(image, ns);
    ferrox::RegisterEnum<IMECompositionMode>(image, ns);
    // The constant table that follows repeats the KeyCode enumerators of Input.h by hand, so a key
    // added there needs a matching pair here to be in the table.
    ferrox::RegisterEnum<KeyCode>(image, ns);
    // Key codes print by name (event texts); the named members of the enumeration.
    ferrox::corlib::SetEnumConstants(
        ferrox::ClassOf<KeyCode>(),
        {{"None", 0},         {"Backspace", 8},        {"Tab", 9},       {"Return", 13},
         {"Escape", 27},      {"Space", 32},           {"Alpha0", 48},   {"A", 97},
         {"Z", 122},          {"Delete", 127},         {"UpArrow", 273}, {"DownArrow", 274},
         {"RightArrow", 275}, {"LeftArrow", 276},      {"Mouse0", 323},  {"Mouse1", 324},
         {"Mouse2", 325},     {"Mouse3", 326},         {"Mouse4", 327},  {"Mouse5", 328},
         {"Mouse6", 329},     {"JoystickButton0", 330}});
    ferrox::RegisterEnum<TouchScreenKeyboardType>(image, ns);
    ferrox::RegisterEnum<FullScreenMovieControlMode>(image, ns);
    ferrox::RegisterEnum<FullScreenMovieScalingMode>(image, ns);
    ferrox::RegisterEnum<iPhoneGeneration>(image, ns);
    // The field lambda names each member once, in declaration order. The sizes 4 + 8 + 8 + 8 + 4 +
    // 4 + 4 add up to the 40 bytes asserted beside the struct, so a field added to Touch must be
    // added here and in that assertion.
    ferrox::RegisterValueType<Touch>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Touch, m_FingerId)
        FERROX_VALUE_FIELD(b, Touch, m_Position)
        FERROX_VALUE_FIELD(b, Touch, m_RawPosition)
        FERROX_VALUE_FIELD(b, Touch, m_PositionDelta)
        FERROX_VALUE_FIELD(b, Touch, m_TimeDelta)
        FERROX_VALUE_FIELD(b, Touch, m_TapCount)
        FERROX_VALUE_FIELD(b, Touch, m_Phase)
    });
    ferrox::RegisterValueType<WebCamDevice>(
        image, ns, [](ClassBuilder& b) { FERROX_VALUE_FIELD(b, WebCamDevice, m_Flags) });
    using Arguments = TouchScreenKeyboard_InternalConstructorHelperArguments;
    // All five members are 32-bit words, the switches included, because the record is copied byte
    // for byte into the native KeyboardArguments.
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
