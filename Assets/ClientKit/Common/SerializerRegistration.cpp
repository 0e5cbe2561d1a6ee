/*
 * Binds serializer factories to a container and registers the runtime classes behind them.
 * RegisterSerializers copies the setup into one object that both named factories share; each
 * factory looks up the reference registry in the container it is given and builds its serializer
 * from that setup. The Marl serializer takes one flat list of derived classes, while the JSON one
 * gets a converter per polymorphic base. The classes must have been registered through
 * RegisterClientKitCommonClasses for the runtime to know them.
 */
#include "ClientKit/Common/SerializerRegistration.h"

#include "ClientKit/Common/ChatMessage.h"
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/VornJSONAdapter.h"
#include "Foundation/DI/Container.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/Converters.h"
#include "Json/Support/TypeModel.h"

namespace Vorn::ClientKit::Common {

namespace {

constexpr const char* kMarlName = "JSON_1_0_0";
constexpr const char* kJsonName = "JSON_2_0_0";

// Carries the setup into the container's factories.
class SerializerFactories final : public System::Object {
    FERROX_CLASS(SerializerFactories, System::Object)
public:
    SerializerFactories() = default;
    // Held by value, so the caller's SerializerSetup may be gone by the time a factory runs. The
    // module and class records it points to are still borrowed and must outlive the container's
    // use of the factories.
    SerializerSetup setup;
};

// The registry that entity ids resolve in: the container's IReference, found by its class
// name because the reference library sits above this one. Null when there is none.
ferrox::ObjectRef ResolveReference(DI::Container* container) {
    ferrox::Ref<System::Type> type =
        System::Reflection::GetType("Vorn.ClientKit.Reference.IReference");
    // Without a class record there is nothing to look up, and the empty result is passed on: the
    // Marl serializer accepts a null registry.
    const ferrox::Class* cls = ferrox::ClassFromTypeObject(type.Get());
    if (!cls)
        return {};
    return container->ResolveImpl({cls, {}});
}

ferrox::ObjectRef MakeMarl(SerializerFactories* factories, ferrox::Ref<DI::Container> container) {
    return Serialization::MarlJSONSerializer::New(ResolveReference(container.Get()),
                                                  PolymorphicClasses(factories->setup));
}

// Enters `base` and its derived classes into an earlier polymorphic converter, by simple name as
// the converter keeps them, so that it reads them too.
void JoinPolymorphic(::ClientKit::Serialization::JSON::PolymorphicConverter& converter,
                     const ferrox::Class* base, const std::vector<const ferrox::Class*>& derived) {
    // set_Item replaces an existing entry, so entering a class twice does no harm. With bases
    // Order and BuyOrder, BuyOrder is already there as a class derived from Order and is simply
    // entered again. The key is the simple name, so two joined classes must not share one.
    auto enter = [&converter](const ferrox::Class* cls) {
        converter._derivedTypes->set_Item(
            ferrox::NewStringUtf16(JsonSupport::InfoOf(cls).simpleName), ferrox::TypeObjectOf(cls));
    };
    enter(base);
    for (const ferrox::Class* cls : derived)
        enter(cls);
}

// Converters are added in a fixed order: the general ones, the optional reference converter, then
// the polymorphic bases. Each base is checked against everything added before it, so moving a step
// changes which converter claims a type.
ferrox::ObjectRef MakeJson(SerializerFactories* factories, ferrox::Ref<DI::Container> container) {
    const SerializerSetup& setup = factories->setup;
    auto settings = JSON::JSONSettings::New();
    settings->set_charactersEscaping(true);
    settings->set_beautify(false);
    settings->AddConverter(JSON::EnumConverter::New());
    settings->AddConverter(JSON::DateTimeConverter::New());
    settings->AddConverter(JSON::KeyValueConverter::New());
    // The reference converter is left out both when no function is given and when the function
    // returns null.
    if (setup.referenceConverter)
        if (auto converter = setup.referenceConverter(ResolveReference(container.Get()).Get()))
            settings->AddConverter(converter);
    for (const ferrox::Class* base : setup.polymorphicBases) {
        // Without a module the list stays empty, and the converter then knows only the base
        // itself.
        std::vector<const ferrox::Class*> derived;
        if (setup.module)
            derived = DerivedClasses(*setup.module, base);
        // A base that an earlier converter already accepts (a class implementing an earlier
        // interface, or derived from an earlier base) would be refused as a second converter
        // for its type, failing the whole serializer: its classes join the earlier one instead.
        if (JSON::JSONConverter* earlier = settings->ConverterForType(base)) {
            // Only a polymorphic converter can take further classes. If another kind already
            // accepts the base, that converter keeps it and nothing is entered.
            if (auto* polymorphic =
                    dynamic_cast<::ClientKit::Serialization::JSON::PolymorphicConverter*>(earlier))
                JoinPolymorphic(*polymorphic, base, derived);
            continue;
        }
        settings->AddConverter(
            ::ClientKit::Serialization::JSON::PolymorphicConverter::New(base, derived));
    }
    return Serialization::VornJSONAdapter::New(settings);
}

} // namespace

std::vector<const ferrox::Class*> DerivedClasses(const ferrox::Image& module,
                                                 const ferrox::Class* base) {
    std::vector<const ferrox::Class*> derived;
    // The walk starts at the parent, which keeps the base itself out, and climbs the whole chain,
    // so indirect descendants count. The break ends the climb at the first match, giving each
    // class one entry. The pointers refer into module.classes and hold only while that list is
    // left unchanged.
    for (const ferrox::Class& cls : module.classes)
        for (const ferrox::Class* c = cls.parent; c; c = c->parent)
            if (c == base) {
                derived.push_back(&cls);
                break;
            }
    return derived;
}

std::vector<const ferrox::Class*> PolymorphicClasses(const SerializerSetup& setup) {
    std::vector<const ferrox::Class*> classes;
    if (!setup.module)
        return classes;
    // A class that lies below two of the listed bases appears once for each of them; nothing
    // removes duplicates here.
    for (const ferrox::Class* base : setup.polymorphicBases) {
        std::vector<const ferrox::Class*> derived = DerivedClasses(*setup.module, base);
        classes.insert(classes.end(), derived.begin(), derived.end());
    }
    return classes;
}

void RegisterSerializers(DI::Container* container, const SerializerSetup& setup) {
    using Factory = DI::Factory<ISerializer>;
    ferrox::Ref<SerializerFactories> factories = ferrox::New<SerializerFactories>();
    factories->setup = setup;
    // The unnamed registration builds nothing itself: it forwards to the named one in the
    // resolving container, which is why both answer with the same instance.
    container->Register<ISerializer>(Factory::Static([](ferrox::Ref<DI::Container> c) {
        return c->Resolve<ISerializer>(ferrox::NewString(kMarlName));
    }));
    container
        ->Register<ISerializer>(ferrox::NewString(kMarlName), Factory::Bind(factories, &MakeMarl))
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<ISerializer>(ferrox::NewString(kJsonName), Factory::Bind(factories, &MakeJson))
        ->Scoped(DI::Scope::Hierarchy);
}

// The setup is plain native data, so no field is described to the runtime.
FERROX_DESCRIBE(SerializerFactories) {}

} // namespace Vorn::ClientKit::Common

namespace Vorn::ClientKit::Common {
FERROX_DESCRIBE(ISerializer) {}
} // namespace Vorn::ClientKit::Common

namespace Vorn::ClientKit::Serialization {
FERROX_DESCRIBE(MarlJSONSerializer) {
    // C++ inheritance alone does not tell the runtime about the interface; it has to be entered in
    // the class record as well.
    builder.AddInterface(ferrox::ClassOf<Common::ISerializer>());
    // m_Classes is not in this list: it is a native copy derived from _polymorphTypes.
    VORN_MARLJSONSERIALIZER_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(VornJSONAdapter) {
    builder.AddInterface(ferrox::ClassOf<Common::ISerializer>());
    VORN_VORNJSONADAPTER_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::ClientKit::Serialization

namespace Vorn::ClientKit::Chat {
FERROX_DESCRIBE(ChatMessage){VORN_CHATMESSAGE_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ChatMessage> ChatMessage::New(System::DateTime timeStamp) {
    // Only the stamp is set; sender and delivery flag keep their initial values for the caller to
    // fill in.
    ferrox::Ref<ChatMessage> message = ferrox::New<ChatMessage>();
    message->SetTimeStamp(timeStamp);
    return message;
}
} // namespace Vorn::ClientKit::Chat

namespace Vorn::ClientKit::Common {

void RegisterClientKitCommonClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<ISerializer>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterClass<Serialization::MarlJSONSerializer>(image, "Vorn.ClientKit.Serialization");
    ferrox::RegisterClass<Serialization::VornJSONAdapter>(image, "Vorn.ClientKit.Serialization");
    ferrox::RegisterClass<SerializerFactories>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterClass<Chat::ChatMessage>(image, "Vorn.ClientKit.Chat");
}

} // namespace Vorn::ClientKit::Common
