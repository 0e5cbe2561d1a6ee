// The localization seam of reference entities: the text of a message id in a context (the
// localization unit's GetParticularString). Until localization lands, the id itself stands in;
// the start-up wiring and tests install the real lookup.
#pragma once

#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::Reference {

using ParticularStringFn = ferrox::StringRef (*)(const System::String* context,
                                                 const System::String* id);
void SetParticularStringResolver(ParticularStringFn resolver) noexcept;
ferrox::StringRef GetParticularString(const System::String* context, const System::String* id);

} // namespace Vorn::ClientKit::Reference
