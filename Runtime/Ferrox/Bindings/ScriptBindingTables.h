#pragma once
// The table of each binding source (internal to the bindings library).

#include "Ferrox/InternalCallRegistration.h"

#include <span>

std::span<const InternalCallEntry> ObjectBindingCalls();
std::span<const InternalCallEntry> ComponentBindingCalls();
std::span<const InternalCallEntry> GameObjectBindingCalls();
std::span<const InternalCallEntry> TransformBindingCalls();
std::span<const InternalCallEntry> BehaviourBindingCalls();
std::span<const InternalCallEntry> FerroxBehaviourBindingCalls();
std::span<const InternalCallEntry> TimeBindingCalls();
std::span<const InternalCallEntry> RandomBindingCalls();
std::span<const InternalCallEntry> DebugBindingCalls();
std::span<const InternalCallEntry> MathsBindingCalls();
std::span<const InternalCallEntry> ResourceBindingCalls();
std::span<const InternalCallEntry> GradientBindingCalls();
std::span<const InternalCallEntry> WebBindingCalls();
std::span<const InternalCallEntry> AssetBundleBindingCalls();
std::span<const InternalCallEntry> ApplicationBindingCalls();
std::span<const InternalCallEntry> InputBindingCalls();
std::span<const InternalCallEntry> PlayerPrefsBindingCalls();
std::span<const InternalCallEntry> ScreenBindingCalls();
std::span<const InternalCallEntry> DeviceBindingCalls();
std::span<const InternalCallEntry> NotificationBindingCalls();
std::span<const InternalCallEntry> SocialBindingCalls();
