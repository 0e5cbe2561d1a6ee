/*
 * Gives the effects tests a started run time, a JSON serializer, a reference registry and effect
 * stacks built from short specs. StartRuntime comes first, because the other helpers create
 * run-time objects and JsonSerializer opens the image registered there. LoadRecords then turns
 * record text into a registry, and MakeStack looks its effects up in that registry by id. RollOf
 * and SeedRolling link seeds to rolls, so a test can choose the outcome it wants.
 */
#include "EffectsTestSupport.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Foundation/Plexa/Random.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <iostream>
#include <span>

namespace Vorn::Tarnwick::Game::Model::Effects::Tests {

FERROX_DESCRIBE(CountingSeedProvider) {
    builder.AddInterface(ferrox::ClassOf<ISeedProvider>());
}

ferrox::Ref<CountingSeedProvider> CountingSeedProvider::New(std::int32_t start) {
    ferrox::Ref<CountingSeedProvider> provider = ferrox::New<CountingSeedProvider>();
    provider->next = start;
    return provider;
}

// Records the seed before advancing, so with next at 5 the call returns 5, appends 5 to drawn and
// leaves next at 6.
std::int32_t CountingSeedProvider::NextSeed() {
    drawn.push_back(next);
    return next++;
}

namespace {
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    DI::RegisterDIClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Orders::RegisterOrdersClasses(image);
    RegisterModelClasses(image);
    ferrox::RegisterClass<CountingSeedProvider>(image, "Vorn.Tarnwick.Game.Model.Effects.Tests");
}
} // namespace

bool StartRuntime() {
    // The static initializer runs the start once. Later calls return the stored outcome, so a
    // failed start is not tried again.
    static const bool started = [] {
        Diagnostics::EngineLog log;
        log.debugLog = [](Diagnostics::LogType, const std::string&, const System::Object*) {};
        Diagnostics::SetEngineLog(log);
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        const ::testing::AssertionResult result =
            ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices);
        if (!result)
            std::cerr << result.message() << "\n";
        return static_cast<bool>(result);
    }();
    return started;
}

ClientKit::Common::ISerializer* JsonSerializer() {
    static ferrox::Ref<DI::Container> container;
    static ferrox::ObjectRef held;
    // Built on the first call and kept in statics. The returned pointer is borrowed from held, so
    // callers must not release it.
    if (!held) {
        container = DI::Container::New();
        ClientKit::Common::SerializerSetup setup;
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        ClientKit::Common::RegisterSerializers(container.Get(), setup);
        held = container->Resolve<ClientKit::Common::ISerializer>(ferrox::NewString("JSON_1_0_0"));
    }
    return dynamic_cast<ClientKit::Common::ISerializer*>(held.Get());
}

ferrox::Ref<ClientKit::Reference::Reference> LoadRecords(const std::string& records) {
    const std::string xml = "<reference><t><records>" + records + "</records></t></reference>";
    ferrox::Ref<ClientKit::Reference::Reference> reference =
        ferrox::New<ClientKit::Reference::Reference>();
    // The span only views the bytes of xml, which stay alive until the function returns. The
    // records are pasted in as they are, so they must already be well-formed XML.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    return reference;
}

ferrox::Ref<EffectsStack> MakeStack(const ferrox::Ref<ClientKit::Reference::Reference>& reference,
                                    const std::vector<StateSpec>& states) {
    ferrox::Ref<EffectsStack> stack = EffectsStack::New();
    for (const StateSpec& spec : states) {
        ferrox::Ref<EffectState> state = EffectState::New();
        state->eff = reference->Get<EffectRef>(ferrox::NewString(spec.effectId));
        state->rank = spec.rank;
        state->ratio = spec.ratio;
        stack->effects->Add(state);
    }
    return stack;
}

TagList Tags(const std::vector<std::string>& tags) {
    // Compared by content: a list holding just the sentinel text gives a null TagList, while an
    // empty vector gives a list with no entries.
    if (tags == kNoTagList)
        return {};
    TagList list = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    for (const std::string& tag : tags)
        list->Add(ferrox::NewString(tag));
    return list;
}

// A new generator for each call makes the roll depend on the seed alone. The upper bound 100 is
// exclusive.
std::int32_t RollOf(std::int32_t seed) {
    return Plexa::Random::New(seed)->Next(0, 100);
}

// Tries seeds from 0 upwards. The roll must lie in 0 to 99, since no other value can match and end
// the search.
std::int32_t SeedRolling(std::int32_t roll) {
    for (std::int32_t seed = 0;; ++seed)
        if (RollOf(seed) == roll)
            return seed;
}

} // namespace Vorn::Tarnwick::Game::Model::Effects::Tests
