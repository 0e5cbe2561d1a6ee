// The reads behind the manifests' context accessors (private to the library).
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Reference/IReference.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::Manifests {

// The context's value under key as T (DynamicProcessorContext.As).
template <class T> T Read(const ManifestTypes::ContextRef& context, const char* key) {
    return context->As<T>(ferrox::NewString(key));
}

// The reference data under key: none when absent, an invalid cast when the object stored there
// is no IReference.
ClientKit::Reference::IReference* ReadReference(const ManifestTypes::ContextRef& context,
                                                const char* key);

} // namespace Vorn::Manifests
