// The stored form of the analytics context: the core as JSON text through the game's serializer
// (whose polymorphic classes include MissionContext's subclasses, so a stored mission comes back
// as its own kind). Reading and writing the file itself is the tracker's.
#pragma once

#include "Services/Analytics/AnalyticsContext.h"
#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::Common {
class ISerializer;
}

namespace Vorn::Tarnwick::Services::Analytics {

// Seconds of time in game between two stores of the context.
inline constexpr float kSaveTimeInGamePeriod = 10.0f;

// A fresh context whose feature times hold 0 seconds for every game feature.
ferrox::Ref<AnalyticsContext> CreateContext();

// The context over the stored core in `text`; a fresh one when there is no text or it does not
// read as a core (a damaged file loses the old figures, never the start).
ferrox::Ref<AnalyticsContext> LoadContext(ClientKit::Common::ISerializer& serializer,
                                          const System::String* text);

// The core's text to store now, with timeInGameInSave moved to the current time in game; null
// when nothing is due: after a user reset, or less than kSaveTimeInGamePeriod seconds of time in
// game since the last store.
ferrox::StringRef ContextTextToSave(AnalyticsContext& context,
                                    ClientKit::Common::ISerializer& serializer);

} // namespace Vorn::Tarnwick::Services::Analytics
