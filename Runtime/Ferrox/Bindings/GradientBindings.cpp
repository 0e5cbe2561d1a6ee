// Bodies of OndraEngine.Gradient: the native gradient behind the script gradient's m_Ptr.

#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/InternalCallConventions.h"
#include "Utilities/Gradient.h"

namespace {

// From the script constructor: a new gradient with its defaults (two opaque white keys).
void Gradient_Init(ScriptingObjectPtr self) {
    if (self == nullptr)
        return;
    delete static_cast<GradientNEW*>(GetNativeRecordField(self));
    SetNativeRecordField(self, new GradientNEW());
}

// From the script finaliser. The field is cleared, so that a second call frees nothing.
void Gradient_Cleanup(ScriptingObjectPtr self) {
    auto* gradient = static_cast<GradientNEW*>(GetNativeRecordField(self));
    if (gradient == nullptr)
        return;
    SetNativeRecordField(self, nullptr);
    delete gradient;
}

const InternalCallEntry kGradientCalls[] = {
    {"OndraEngine.Gradient::Init", &Gradient_Init},
    {"OndraEngine.Gradient::Cleanup", &Gradient_Cleanup},
};

} // namespace

std::span<const InternalCallEntry> GradientBindingCalls() {
    return kGradientCalls;
}
