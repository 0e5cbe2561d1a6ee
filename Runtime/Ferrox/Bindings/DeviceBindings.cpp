// Bodies of OndraEngine.iPhone, Handheld and TouchScreenKeyboard: the device generation,
// advertising identifier, full-screen movie and on-screen keyboard from the application layer,
// and the backup-exclusion mark of files.

#include "Core/Files/BackupExclusion.h"
#include "Core/Math/Color.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/OnScreenKeyboard.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <string>

namespace {

using ferrox::ObjectRef;

// The services are fetched from the slot on each call and no reference to them is kept here.
std::int32_t iPhone_get_generation() {
    return ScriptPlatformServicesSlot().Get().GetDeviceGeneration();
}

// The mark is best effort: a path the file system refuses is left as it is.
void iPhone_SetNoBackupFlag(ScriptingObjectPtr path) {
    // The path is converted inside CallBody together with the call that uses it. Nothing is
    // returned, so the script does not learn whether the mark was set.
    ferrox::CallBody([&] { SetExcludedFromBackup(ScriptingStringArgument(path)); });
}
void iPhone_ResetNoBackupFlag(ScriptingObjectPtr path) {
    ferrox::CallBody([&] { ClearExcludedFromBackup(ScriptingStringArgument(path)); });
}

// The string behind c_str() lives at least until the end of the full expression, so
// NewScriptString has finished reading it before a temporary would be destroyed.
ObjectRef iPhone_get_advertisingIdentifier() {
    return ferrox::CallBody([] {
        return NewScriptString(
            ScriptPlatformServicesSlot().Get().GetAdvertisingIdentifier().c_str());
    });
}

// Below 0 gives 0, above 1 gives 255, else the nearest byte.
std::uint8_t ColorComponentByte(float component) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 instead of
    // reaching the conversion below.
    if (!(component > 0.0f))
        return 0;
    // Catches large values and infinity before the cast, since converting a float that does not
    // fit the byte is undefined.
    if (component > 1.0f)
        return 255;
    // Adding 0.5 before truncation rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 0.2 gives
    // 51.5, cut to 51.
    return static_cast<std::uint8_t>(component * 255.0f + 0.5f);
}

// Starts the movie and answers true whatever becomes of it.
bool Handheld_INTERNAL_CALL_PlayFullScreenMovie(ScriptingObjectPtr path,
                                                const ColorRGBAf* background,
                                                std::int32_t controlMode,
                                                std::int32_t scalingMode) {
    // The bytes are in red, green, blue, alpha order, so opaque black is 0, 0, 0, 255. The array
    // ends with this function, so a player that needs the colour later must have its own copy.
    const std::uint8_t color[4] = {
        ColorComponentByte(background->r), ColorComponentByte(background->g),
        ColorComponentByte(background->b), ColorComponentByte(background->a)};
    ferrox::CallBody([&] {
        ScriptPlatformServicesSlot().Get().PlayFullScreenMovie(ScriptingStringArgument(path), color,
                                                               controlMode, scalingMode);
    });
    return true;
}

// ---- TouchScreenKeyboard ----

OnScreenKeyboard* Handle(ScriptingObjectPtr self) {
    // Null for a null object and for one whose record was destroyed; the bodies below test for it.
    return static_cast<OnScreenKeyboard*>(GetNativeRecordField(self));
}

void TouchScreenKeyboard_InternalConstructorHelper(ScriptingObjectPtr self,
                                                   const KeyboardArguments* arguments,
                                                   ScriptingObjectPtr text,
                                                   ScriptingObjectPtr placeholder) {
    ferrox::CallBody([&] {
        auto* record = new OnScreenKeyboard;
        // The option flags arrive as integers, and a value other than 0 means on.
        record->Create(ScriptingStringArgument(text), static_cast<int>(arguments->keyboardType),
                       arguments->autocorrection != 0, arguments->multiline != 0,
                       arguments->secure != 0, arguments->alert != 0,
                       ScriptingStringArgument(placeholder));
        // A second construction of the same object frees the first record, never leaks it.
        delete Handle(self);
        // Storing comes last, after Create has succeeded and the earlier record is gone, so the
        // field does not keep a pointer to a deleted record.
        SetNativeRecordField(self, record);
    });
}
// From the finaliser: frees the record; whether the keyboard is shown does not change.
void TouchScreenKeyboard_Destroy(ScriptingObjectPtr self) {
    OnScreenKeyboard* record = Handle(self);
    if (record == nullptr)
        return;
    // The field is cleared before the record goes, so a second Destroy returns early and later
    // property reads find no record.
    SetNativeRecordField(self, nullptr);
    record->Destroy();
    delete record;
}
ObjectRef TouchScreenKeyboard_get_text(ScriptingObjectPtr self) {
    return ferrox::CallBody([&] {
        const OnScreenKeyboard* record = Handle(self);
        // A keyboard without a record reads as empty text, not as null, so scripts can use the
        // result directly.
        return NewScriptString(record != nullptr ? record->GetText().c_str() : "");
    });
}
// Without a record the new text is dropped silently.
void TouchScreenKeyboard_set_text(ScriptingObjectPtr self, ScriptingObjectPtr text) {
    if (const OnScreenKeyboard* record = Handle(self))
        ferrox::CallBody([&] { record->SetText(ScriptingStringArgument(text)); });
}
// The setting belongs to the class and not to one keyboard, which is why there is no receiver.
void TouchScreenKeyboard_set_hideInput(std::int32_t hidden) {
    OnScreenKeyboard::SetHideInput(ScriptingBoolArgument(hidden));
}
// Without a record active, done and wasCanceled are all false, so a false answer to one of them
// does not imply that another is true.
bool TouchScreenKeyboard_get_active(ScriptingObjectPtr self) {
    const OnScreenKeyboard* record = Handle(self);
    return record != nullptr && record->IsActive();
}
// On: opens the keyboard again with the stored configuration and no text; off: hides it.
void TouchScreenKeyboard_set_active(ScriptingObjectPtr self, std::int32_t active) {
    const OnScreenKeyboard* record = Handle(self);
    if (record == nullptr)
        return;
    // Opening again can do real work in the keyboard layer, so it runs inside CallBody, unlike the
    // plain state queries.
    ferrox::CallBody([&] { record->SetActive(ScriptingBoolArgument(active)); });
}
bool TouchScreenKeyboard_get_done(ScriptingObjectPtr self) {
    const OnScreenKeyboard* record = Handle(self);
    return record != nullptr && record->IsDone();
}
bool TouchScreenKeyboard_get_wasCanceled(ScriptingObjectPtr self) {
    const OnScreenKeyboard* record = Handle(self);
    return record != nullptr && record->WasCanceled();
}

// The constructor helper's name repeats the class name because that is the method's own name on
// the script side. set_hideInput is the one keyboard entry whose body takes no receiver.
const InternalCallEntry kDeviceCalls[] = {
    {"OndraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
     &TouchScreenKeyboard_InternalConstructorHelper},
    {"OndraEngine.TouchScreenKeyboard::Destroy", &TouchScreenKeyboard_Destroy},
    {"OndraEngine.TouchScreenKeyboard::get_text", &TouchScreenKeyboard_get_text},
    {"OndraEngine.TouchScreenKeyboard::set_text", &TouchScreenKeyboard_set_text},
    {"OndraEngine.TouchScreenKeyboard::set_hideInput", &TouchScreenKeyboard_set_hideInput},
    {"OndraEngine.TouchScreenKeyboard::get_active", &TouchScreenKeyboard_get_active},
    {"OndraEngine.TouchScreenKeyboard::set_active", &TouchScreenKeyboard_set_active},
    {"OndraEngine.TouchScreenKeyboard::get_done", &TouchScreenKeyboard_get_done},
    {"OndraEngine.TouchScreenKeyboard::get_wasCanceled", &TouchScreenKeyboard_get_wasCanceled},
    {"OndraEngine.Handheld::INTERNAL_CALL_PlayFullScreenMovie",
     &Handheld_INTERNAL_CALL_PlayFullScreenMovie},
    {"OndraEngine.iPhone::get_generation", &iPhone_get_generation},
    {"OndraEngine.iPhone::SetNoBackupFlag", &iPhone_SetNoBackupFlag},
    {"OndraEngine.iPhone::ResetNoBackupFlag", &iPhone_ResetNoBackupFlag},
    {"OndraEngine.iPhone::get_advertisingIdentifier", &iPhone_get_advertisingIdentifier},
};

} // namespace

std::span<const InternalCallEntry> DeviceBindingCalls() {
    return kDeviceCalls;
}
