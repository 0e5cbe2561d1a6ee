/*
 * Turns the analytics context into stored text and back through the serializer passed in. Loading
 * falls back to CreateContext when the text is missing, does not parse or holds another class, and
 * saving is held back by the time in game gathered since the last store.
 */
#include "Services/Analytics/AnalyticsContextStore.h"

#include "ClientKit/Common/ISerializer.h"
#include "ferrox/runtime/Exception.h"

#include <exception>

namespace Vorn::Tarnwick::Services::Analytics {

ferrox::Ref<AnalyticsContext> CreateContext() {
    ferrox::Ref<AnalyticsContext> context = AnalyticsContext::New();
    // The upper bound is inclusive, so Other gets its entry too; a feature numbered above Other
    // would get none.
    for (std::int32_t feature = 0; feature <= static_cast<std::int32_t>(GameFeature::Other);
         ++feature)
        context->featureTimes->set_Item(static_cast<GameFeature>(feature), 0.0f);
    return context;
}

ferrox::Ref<AnalyticsContext> LoadContext(ClientKit::Common::ISerializer& serializer,
                                          const System::String* text) {
    if (!text || text->GetLength() == 0)
        return CreateContext();
    try {
        ferrox::ObjectRef loaded =
            serializer.DeserializeObject(text, ferrox::ClassOf<AnalyticsContextCore>());
        auto* core = dynamic_cast<AnalyticsContextCore*>(loaded.Get());
        if (!core)
            return CreateContext();
        return AnalyticsContext::New(core);
    } catch (const ferrox::ScriptException&) {
        return CreateContext();
    } catch (const std::exception&) {
        return CreateContext();
    }
}

ferrox::StringRef ContextTextToSave(AnalyticsContext& context,
                                    ClientKit::Common::ISerializer& serializer) {
    // With timeInGameInSave at 30, a call at 39.5 gives null and leaves the mark alone, while a
    // call at 40 stores.
    if (context.resetUser || context.timeInGame - context.timeInGameInSave < kSaveTimeInGamePeriod)
        return nullptr;
    context.timeInGameInSave = context.timeInGame;
    ferrox::Ref<AnalyticsContextCore> core = context.GetCore();
    return serializer.SerializeObject(core.Get());
}

} // namespace Vorn::Tarnwick::Services::Analytics
