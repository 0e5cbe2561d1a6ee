// Script fields of type GUIStyle (a skin's styles, a behaviour's style fields): serialized as
// the native style the wrapper points to, in the native style's own form.
#include "engine-api/IMGUI/IMGUIRegistration.h"

#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "IMGUI/GUIStyle.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

#include <new>

namespace OndraEngine {

namespace StyleFieldParts {
// Placement new builds the style in storage the caller supplies, so that storage must be large
// enough and aligned for a ::GUIStyle. Destroy has to run before the storage is released or
// reused.
void Construct(void* value) {
    new (value)::GUIStyle();
}
// Ends the style's lifetime only; the memory itself stays with its owner.
void Destroy(void* value) {
    static_cast<::GUIStyle*>(value)->~GUIStyle();
}
// Assigns rather than constructs, so `to` must already hold a live style, such as one made by
// Construct.
void Copy(void* to, const void* from) {
    *static_cast<::GUIStyle*>(to) = *static_cast<const ::GUIStyle*>(from);
}
void Write(StreamedBinaryWrite& transfer, const void* value) {
    ::GUIStyle copy = *static_cast<const ::GUIStyle*>(value);
    // The value arrives as const, so the transfer runs on a local copy and the caller's style
    // stays untouched.
    copy.Transfer(transfer);
}
void Read(StreamedBinaryRead& transfer, void* value) {
    static_cast<::GUIStyle*>(value)->Transfer(transfer);
}
// The value is ignored: a default-constructed style describes the layout, so no instance is
// needed.
void TypeTree(TypeTreeBuilder& transfer, const void*) {
    ::GUIStyle style;
    style.Transfer(transfer);
}
void Remap(RemapPPtrTransfer& transfer, void* value) {
    static_cast<::GUIStyle*>(value)->Transfer(transfer);
}

const EngineStructOps kOps{::GUIStyle::GetTypeString(),
                           sizeof(::GUIStyle),
                           &Construct,
                           &Destroy,
                           &Copy,
                           &Write,
                           &Read,
                           &TypeTree,
                           &Remap,
                           nullptr};
} // namespace StyleFieldParts

void RegisterGUIStyleFieldOps() {
    RegisterEngineStructOps(ScriptFieldKind::GUIStyle, &StyleFieldParts::kOps);
}

} // namespace OndraEngine
