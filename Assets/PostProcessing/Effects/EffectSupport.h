#pragma once
// What the effects' sources share beyond PostEffect.h: the checked settings conversion.

#include "PostProcessing/PostEffect.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Ref.h"

namespace PostProcessing {

// The settings as the effect's own class: none raises the null reference, another class the
// invalid cast (the run time's errors).
template <class T> T& SettingsAs(PostEffectSettings* settings) {
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    auto* typed = dynamic_cast<T*>(settings);
    if (typed == nullptr)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return *typed;
}

} // namespace PostProcessing
