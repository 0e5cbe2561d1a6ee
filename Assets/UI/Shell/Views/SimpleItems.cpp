/*
 * Shows an item, an agent or a piece of gear in one kind of view. Three view models share a base
 * that supplies the texts, the count and the click, and each kind adds its entity and its icon.
 * The view binds only the widgets its prefab has and gets its picture through one of two binding
 * factories, which Setup must store before Wire runs. The registration at the end puts the view
 * model factories and two named view factories into the container.
 */
#include "UI/Shell/Views/SimpleItems.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems {

namespace Reference = Tarnwick::Game::Model::Reference;
using UIIoC::Common::Localization::LabelLocalization;
using UIIoC::Common::ViewModels::ValueHolder;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// Stands in for the texts of a view model without an entity, and for an agent's icon; items and
// gear use an empty icon id instead.
ferrox::StringRef Absent() {
    return ferrox::NewString("_");
}

// Upper-cases by the invariant culture, so the result does not depend on the device's language. A
// null text raises the null reference error.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    if (!text)
        ferrox::RaiseNullReference();
    return System::Strings::ToUpperInvariant(text.Get());
}

// Labels are optional in a prefab: one that is not set gets no binding, so its setter is not
// called through Wire.
bool Present(const ferrox::Ref<LabelLocalization>& label) {
    return OndraEngine::IsAlive(label);
}

} // namespace

// --- view models

FERROX_DESCRIBE(ISimpleItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(SimpleEntityViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
    VORN_SIMPLEENTITYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}

// The part of construction that the three kinds share; each New calls it before handing the view
// model out, since count() relies on the holder made here.
void SimpleEntityViewModel::Init(std::int32_t quantity, ferrox::Ref<ClickAction> onClick) {
    ferrox::Ref<ValueHolder<std::int32_t>> holder = ValueHolder<std::int32_t>::New();
    holder->set_value(quantity);
    _count = holder;
    _onClick = std::move(onClick);
}

// Entity is answered by the concrete kind and may be null, in which case the name is the
// placeholder.
ferrox::StringRef SimpleEntityViewModel::ReadName() {
    ClientKit::Reference::EntityRef* entity = Entity();
    return entity ? entity->get_name() : Absent();
}

ferrox::StringRef SimpleEntityViewModel::ReadDescription() {
    ClientKit::Reference::EntityRef* entity = Entity();
    return entity ? entity->get_description() : Absent();
}

// The display name is the plain name unless a kind overrides it, as the agent does.
ferrox::StringRef SimpleEntityViewModel::ReadDisplayName() {
    return ReadName();
}

// Defines one text getter per use: the reader is wrapped in a delegate that holds a reference to
// the view model, and Cache turns it into the readable that the view binds to.
#define VORN_SIMPLE_CACHED(Name_, Reader_)                                                         \
    Readable<ferrox::StringRef> SimpleEntityViewModel::Name_() {                                   \
        return Cache<ferrox::StringRef>(                                                           \
            System::Func<ferrox::StringRef>::Create<&SimpleEntityViewModel::Reader_>(              \
                ferrox::Ref<SimpleEntityViewModel>(this)));                                        \
    }
VORN_SIMPLE_CACHED(name, ReadName)
VORN_SIMPLE_CACHED(description, ReadDescription)

// The kind-specific readers are virtual: the member call dispatches to the view model's kind.
VORN_SIMPLE_CACHED(iconId, ReadIconId)
VORN_SIMPLE_CACHED(displayName, ReadDisplayName)
#undef VORN_SIMPLE_CACHED

Readable<std::int32_t> SimpleEntityViewModel::count() {
    // The cast is unchecked and holds because Init stores a ValueHolder of the same integer type.
    return ferrox::Ref<ValueHolder<std::int32_t>>(
        static_cast<ValueHolder<std::int32_t>*>(_count.Get()));
}

void SimpleEntityViewModel::Click() {
    // The callback is optional. It receives the entity itself, not the view model, and gets null
    // when the view model was made without one.
    if (_onClick)
        _onClick->Invoke(ObjectRef(Entity()));
}

FERROX_DESCRIBE(SimpleItemViewModel){VORN_SIMPLEITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// A null item is accepted: the view model then shows the placeholder name and description, and an
// empty icon id.
ferrox::Ref<SimpleItemViewModel> SimpleItemViewModel::New(
    ferrox::Ref<Reference::Items::ItemRef> item, std::int32_t quantity,
    ferrox::Ref<ClickAction> onClick) {
    ferrox::Ref<SimpleItemViewModel> vm = ferrox::New<SimpleItemViewModel>();
    vm->_simpleItem = std::move(item);
    vm->Init(quantity, std::move(onClick));
    return vm;
}

// Gives out a plain pointer without a reference of its own; the field keeps the entity alive, so
// callers should not hold the pointer longer than the view model.
ClientKit::Reference::EntityRef* SimpleItemViewModel::Entity() {
    return _simpleItem.Get();
}

ferrox::StringRef SimpleItemViewModel::ReadIconId() {
    return _simpleItem ? _simpleItem->icon : ferrox::NewString("");
}

FERROX_DESCRIBE(SimpleAgentItemViewModel){VORN_SIMPLEAGENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<SimpleAgentItemViewModel> SimpleAgentItemViewModel::New(
    ferrox::Ref<Reference::Agents::AgentRef> agent, std::int32_t quantity,
    ferrox::Ref<ClickAction> onClick) {
    ferrox::Ref<SimpleAgentItemViewModel> vm = ferrox::New<SimpleAgentItemViewModel>();
    vm->_agentItem = std::move(agent);
    vm->Init(quantity, std::move(onClick));
    return vm;
}

ClientKit::Reference::EntityRef* SimpleAgentItemViewModel::Entity() {
    return _agentItem.Get();
}

// Without an agent the icon id is the underscore placeholder, unlike the empty text that items and
// gear give.
ferrox::StringRef SimpleAgentItemViewModel::ReadIconId() {
    return _agentItem ? _agentItem->icon : Absent();
}

ferrox::StringRef SimpleAgentItemViewModel::ReadDisplayName() {
    if (!_agentItem)
        return Absent();
    // Both names stay in local references while Concat works on their plain pointers. First name
    // "Ada" and last name "Stone" give "Ada Stone", which the view then shows as "ADA STONE".
    const ferrox::StringRef first = _agentItem->get_firstName();
    const ferrox::StringRef last = _agentItem->get_lastName();
    return System::Strings::Concat({first.Get(), ferrox::NewString(" ").Get(), last.Get()});
}

FERROX_DESCRIBE(SimpleGearItemViewModel){VORN_SIMPLEGEARITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<SimpleGearItemViewModel> SimpleGearItemViewModel::New(
    ferrox::Ref<Reference::Gear::GearRef> gear, std::int32_t quantity,
    ferrox::Ref<ClickAction> onClick) {
    ferrox::Ref<SimpleGearItemViewModel> vm = ferrox::New<SimpleGearItemViewModel>();
    vm->_gearItem = std::move(gear);
    vm->Init(quantity, std::move(onClick));
    return vm;
}

ClientKit::Reference::EntityRef* SimpleGearItemViewModel::Entity() {
    return _gearItem.Get();
}

ferrox::StringRef SimpleGearItemViewModel::ReadIconId() {
    // Same fallback as for items: no gear means an empty icon id.
    return _gearItem ? _gearItem->icon : ferrox::NewString("");
}

// --- the view

FERROX_DESCRIBE(SimpleItemView) {
    VORN_SIMPLEITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowCount);
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowDisplayName);
    FERROX_METHOD(builder, ShowDescription);
}

// Either factory may be null, and Wire then skips that way of binding the picture. The icon type
// is passed only to the icon factory.
void SimpleItemView::Setup(ferrox::Ref<Asset::TextureBindingFactory> textureBindingFactory,
                           ferrox::Ref<Asset::IconBindingFactory> iconBindingFactory,
                           ferrox::StringRef iconTypeID) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _iconBindingFactory = std::move(iconBindingFactory);
    _iconTypeID = std::move(iconTypeID);
}

// Each part is bound only if the prefab has the widget or Setup supplied the factory, so one class
// serves prefabs with different layouts.
void SimpleItemView::Wire() {
    const ferrox::Ref<SimpleItemView> self(this);
    const ferrox::Ref<ISimpleItemViewModel> vm = get_viewModel();
    using StringSetter = System::Action<ferrox::StringRef>;
    if (OndraEngine::IsAlive(ClickButton))
        AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(
            ClickButton, System::Action<>::Create<&ISimpleItemViewModel::Click>(vm)));
    if (Present(CountLabel))
        AddBinding(ReadableBinding<std::int32_t>::New(
            System::Action<std::int32_t>::Create<&SimpleItemView::ShowCount>(self), vm->count()));
    // The factory gets the readable icon id, not its current value, and returns a finished
    // binding. It may also return null, and then nothing is added.
    if (_iconBindingFactory)
        if (ObjectRef icon =
                _iconBindingFactory->Invoke(vm->iconId().Object(), ItemImage, _iconTypeID))
            AddBinding(std::move(icon));
    // Independent of the icon factory: with both set, both would bind the same ItemImage. The
    // registrations below give each view just one of them. The texture factory gets an empty type.
    if (_textureBindingFactory)
        if (ObjectRef texture = _textureBindingFactory->Invoke(vm->iconId().Object(), ItemImage,
                                                               ferrox::NewString("")))
            AddBinding(std::move(texture));
    if (Present(NameLabel))
        AddBinding(ReadableBinding<ferrox::StringRef>::New(
            StringSetter::Create<&SimpleItemView::ShowName>(self), vm->name()));
    if (Present(DisplayNameLabel))
        AddBinding(ReadableBinding<ferrox::StringRef>::New(
            StringSetter::Create<&SimpleItemView::ShowDisplayName>(self), vm->displayName()));
    if (Present(DescLabel))
        AddBinding(ReadableBinding<ferrox::StringRef>::New(
            StringSetter::Create<&SimpleItemView::ShowDescription>(self), vm->description()));
}

void SimpleItemView::ShowCount(std::int32_t count) {
    // A single item shows no count: 1, 0 and negative numbers hide the label, 2 and above show it.
    // The text is set in either case.
    CountLabel->get_gameObject()->SetActive(count > 1);
    // The localized cross goes in front of the number, so a count of 3 gives the cross followed by
    // "3". It is converted to UTF-8 so that the digits can be appended as a standard string.
    const std::string cross = ferrox::ToUtf8(Localization::Strings::GetString("IDS_CROSS").Get());
    CountLabel->set_nonLocalizedText(ferrox::NewString(cross + std::to_string(count)));
}

void SimpleItemView::ShowName(ferrox::StringRef name) {
    // The label needs no check, as Wire binds this setter only when the label is present. A null
    // name still raises the error in Upper.
    NameLabel->set_nonLocalizedText(Upper(name));
}

void SimpleItemView::ShowDisplayName(ferrox::StringRef displayName) {
    DisplayNameLabel->set_nonLocalizedText(Upper(displayName));
}

void SimpleItemView::ShowDescription(ferrox::StringRef description) {
    DescLabel->set_nonLocalizedText(Upper(description));
}

void RegisterSimpleItemClasses(ferrox::Image& image) {
    // Base classes are listed ahead of the classes derived from them.
    ferrox::RegisterClass<ISimpleItemViewModel>(image, kSimpleItemsNamespace);
    ferrox::RegisterClass<SimpleEntityViewModel>(image, kSimpleItemsNamespace);
    ferrox::RegisterClass<SimpleItemViewModel>(image, kSimpleItemsNamespace);
    ferrox::RegisterClass<SimpleAgentItemViewModel>(image, kSimpleItemsNamespace);
    ferrox::RegisterClass<SimpleGearItemViewModel>(image, kSimpleItemsNamespace);
    ferrox::RegisterClass<SimpleItemView>(image, kSimpleItemsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems

namespace Vorn::Tarnwick::UIIoC::Game::SimpleItems::SimpleItemsRegistration {

namespace Items = Common::SimpleItems;
namespace Reference = Tarnwick::Game::Model::Reference;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ClickRef = ferrox::Ref<Items::ClickAction>;

namespace {

// The entity as its kind; another kind is refused with the run time's cast error.
template <class T> ferrox::Ref<T> As(const ObjectRef& entity) {
    // Null passes the check and comes back as a null reference, which the view models accept. The
    // type test has to come before the cast below, as static_cast checks nothing at run time.
    if (entity && !ferrox::IsInstanceOf(entity.Get(), ferrox::ClassOf<T>()))
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return ferrox::Ref<T>(static_cast<T*>(entity.Get()));
}

// Registers `made` (one delegate, made now) as the service D: every resolution returns it.
template <class D> void RegisterOnce(const CRef& c, ferrox::Ref<D> made) {
    // The delegate is itself the bound target of the factory, so the registration keeps it alive
    // and each resolution only wraps it in a new reference.
    c->Register<D>(DI::Factory<D>::Bind(made, [](D* d, CRef) { return ferrox::Ref<D>(d); }));
}

// A new view from the prefab under "UI2D", set up with the given factories.
ObjectRef SpawnView(DI::Container* c, const char* prefab,
                    ferrox::Ref<Common::Asset::TextureBindingFactory> textures,
                    ferrox::Ref<Common::Asset::IconBindingFactory> icons, const char* iconType) {
    ferrox::Ref<Items::SimpleItemView> view =
        Common::RegistrationTools::Spawn<Items::SimpleItemView>(CRef(c), ferrox::NewString(prefab));
    // Setup runs before the view is returned, so callers of the view factories get it with its
    // picture factories already in place.
    view->Setup(std::move(textures), std::move(icons), ferrox::NewString(iconType));
    return view;
}

} // namespace

// The three view model factories need no name because each has its own delegate type. The two view
// factories share one type and are told apart by the names "SimpleAgent" and "SimpleGear".
void Register(const CRef& c) {
    RegisterOnce(c, Items::SimpleItemViewModelFactory::Static(
                        [](ObjectRef item, std::int32_t quantity, ClickRef onClick) -> ObjectRef {
                            return Items::SimpleItemViewModel::New(
                                As<Reference::Items::ItemRef>(item), quantity, std::move(onClick));
                        }));
    // The factories take plain objects, so the cast in As is what stops an entity of the wrong
    // kind, for example gear given to the agent factory.
    RegisterOnce(c, Items::SimpleAgentItemViewModelFactory::Static(
                        [](ObjectRef agent, std::int32_t quantity, ClickRef onClick) -> ObjectRef {
                            return Items::SimpleAgentItemViewModel::New(
                                As<Reference::Agents::AgentRef>(agent), quantity,
                                std::move(onClick));
                        }));
    RegisterOnce(c, Items::SimpleGearItemViewModelFactory::Static(
                        [](ObjectRef gear, std::int32_t quantity, ClickRef onClick) -> ObjectRef {
                            return Items::SimpleGearItemViewModel::New(
                                As<Reference::Gear::GearRef>(gear), quantity, std::move(onClick));
                        }));
    // Resolving this name gives a factory, not a view; each call of that factory spawns a new view
    // and resolves the icon binding factory again. The registered name differs from the prefab
    // name, "SimpleAgentItem".
    c->Register<Items::SimpleItemViewFactory>(ferrox::NewString("SimpleAgent"), [](CRef c) {
        return Items::SimpleItemViewFactory::Bind(c, [](DI::Container* c) {
            return SpawnView(
                c, "SimpleAgentItem", nullptr,
                c->Resolve<Common::Asset::IconBindingFactory>(ferrox::NewString("HumanCharacter")),
                "bust_15:19");
        });
    });
    // Gear takes the other route to its picture: it has a texture factory and no icon factory, so
    // the empty icon type goes unused.
    c->Register<Items::SimpleItemViewFactory>(ferrox::NewString("SimpleGear"), [](CRef c) {
        return Items::SimpleItemViewFactory::Bind(c, [](DI::Container* c) {
            return SpawnView(c, "SimpleGearItem",
                             c->Resolve<Common::Asset::TextureBindingFactory>(), nullptr, "");
        });
    });
}

} // namespace Vorn::Tarnwick::UIIoC::Game::SimpleItems::SimpleItemsRegistration
