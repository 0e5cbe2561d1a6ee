/*
 * Shows one player class with its funds, experience, level, texts, battle gear and abilities, and
 * supplies the view models and gear item views for it. PlayerClassViewModel holds the chosen class
 * and computes values from it and from the play rules; SetClass and the rules' state event both
 * end in SignalStuffThatChanged. PlayerClassView::Wire binds those values to labels and the four
 * collections to item views, which it builds with the factories given to Setup, so Setup has to
 * come first. Clicking a gear item runs an action that opens the gear purchase through the
 * container.
 */
#include "UI/Screens/ClassShop/PlayerClassView.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIWidgetAnchor.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Enums::GearClass;
using Tarnwick::Game::Model::Enums::Resource;
using Tarnwick::Game::Model::Rules::PlayRules;
using RarityMapper = Common::Mappers::RarityToColor;
// Hides the long runtime name; the view model's list readers and the Abilities helper return this
// type.
template <class T> using List = System::Collections::Generic::List<T>;

// The rules are stored as a plain System::Object, so each use casts them back. A null reference
// and an object of another type both give a null cast and raise the same null reference error, so
// callers can use the result without a check.
PlayRules& ClassRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Goes through c_str(), so the text ends at the first zero character if it holds one.
ferrox::StringRef ClassStr(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// The word of a gear class with its plural ending for counts of 2 or more.
std::string GearWord(GearClass gearClass, std::int32_t count) {
    // Only 2 and up count as plural; the caller has already dropped counts below 1, so the
    // singular form stands for exactly 1.
    const bool many = count >= 2;
    // Each word starts with a space because the caller puts it straight after the number: 3 and
    // Handguns give "3 Handguns", 1 gives "1 Handgun". Melee has the same form for both.
    switch (gearClass) {
    case GearClass::Gadgets:
        return many ? " Gadgets" : " Gadget";
    case GearClass::Vehicles:
        return many ? " Vehicles" : " Vehicle";
    case GearClass::Clothes:
        return many ? " Clothes" : " Cloth";
    case GearClass::Melee:
        return " Melee";
    case GearClass::Handguns:
        return many ? " Handguns" : " Handgun";
    case GearClass::Special:
        return many ? " Specials" : " Special";
    }
    // Reached for a gear class without a case above, so a new enum value still produces text
    // instead of failing.
    return many ? " Nothings" : " Nothing";
}

// Copies an ability list of the class into a new list in the same order. A null source, which the
// readers pass when no class is chosen, gives an empty list and not null, so the collections can
// be read before SetClass.
ferrox::Ref<List<AbilityRefPtr>>
Abilities(const ClientKit::Reference::EntityList<
          Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityRef>& source) {
    auto list = List<AbilityRefPtr>::New();
    if (source)
        for (std::int32_t i = 0; i < source->Count(); ++i)
            list->Add((*source)[i]);
    return list;
}

// Compares by identity: two references are the same gear only if they point to the same object,
// even if their data match. The collection uses this to tell which items it already has.
bool SameGear(GearRefPtr a, GearRefPtr b) {
    return a.Get() == b.Get();
}
// The same identity rule for abilities.
bool SameAbility(AbilityRefPtr a, AbilityRefPtr b) {
    return a.Get() == b.Get();
}
// Passed to the gear collection as its remover, so that an item view model is destroyed when its
// gear drops out of the list.
void DropGear(ferrox::Ref<IClassShopGearItemViewModel> item) {
    if (item)
        item->Destroy();
}
// The counterpart for the three ability collections.
void DropAbility(ferrox::Ref<IPlayerClassAbilityItemViewModel> item) {
    if (item)
        item->Destroy();
}

} // namespace

// --- gear item

FERROX_DESCRIBE(IClassShopGearItemViewModel) {
    // Abstract, so only the concrete view model below is created; views and factories refer to
    // this type.
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(ClassShopGearItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Applies the shared field list with FERROX_RECORD_FIELD, so a field added to that macro is
    // recorded without an edit here.
    VORN_CLASSSHOPGEARITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickGear);
    FERROX_METHOD(builder, ReadIconId);
    FERROX_METHOD(builder, ReadRarityColor);
}

// Takes over all four references without checks. The mapper may be null, since registration looks
// it up with TryResolve, and ReadRarityColor copes with that; a null onClick makes the click do
// nothing.
ferrox::Ref<ClassShopGearItemViewModel>
ClassShopGearItemViewModel::New(ferrox::Ref<System::Action<>> onClick, ObjectRef rarityToColor,
                                ObjectRef info, GearRefPtr gear) {
    auto vm = ferrox::New<ClassShopGearItemViewModel>();
    vm->_onClick = std::move(onClick);
    vm->_rarityToColor = std::move(rarityToColor);
    vm->_info = std::move(info);
    vm->_gear = std::move(gear);
    return vm;
}

// Missing gear and gear without an icon both give an empty string, which the item view takes as a
// sign to hide itself.
ferrox::StringRef ClassShopGearItemViewModel::ReadIconId() {
    return _gear && _gear->icon ? _gear->icon : ferrox::NewString("");
}

// White is the fallback when there is no mapper, the object is not a RarityToColor, or there is no
// gear. The view tints by this colour, so white leaves the sprites' own colours as they are.
OndraEngine::Color ClassShopGearItemViewModel::ReadRarityColor() {
    if (auto* colours = dynamic_cast<RarityMapper*>(_rarityToColor.Get()); colours && _gear)
        return colours->Invoke(_gear->rarity);
    return OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// The delegate is bound to a counted reference to this object, not to a bare pointer.
Readable<ferrox::StringRef> ClassShopGearItemViewModel::iconId() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&ClassShopGearItemViewModel::ReadIconId>(
            ferrox::Ref<ClassShopGearItemViewModel>(this)));
}

Readable<OndraEngine::Color> ClassShopGearItemViewModel::rarityColor() {
    return Cache<OndraEngine::Color>(
        System::Func<OndraEngine::Color>::Create<&ClassShopGearItemViewModel::ReadRarityColor>(
            ferrox::Ref<ClassShopGearItemViewModel>(this)));
}

// Bound to the item's button in ClassShopGearItemView::Wire. What the click does is decided by
// whoever made the view model.
void ClassShopGearItemViewModel::ClickGear() {
    if (_onClick)
        _onClick->Invoke();
}

// --- the class details

FERROX_DESCRIBE(IPlayerClassViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(PlayerClassViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The readers, item factories and handler recorded after the fields are the ones that the
    // getters below bind by member pointer.
    VORN_PLAYERCLASSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetClass);
    FERROX_METHOD(builder, ReadCurrentCF);
    FERROX_METHOD(builder, ReadXpCurrent);
    FERROX_METHOD(builder, ReadXpMax);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadIcon);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadLevel);
    FERROX_METHOD(builder, ReadLevelMax);
    FERROX_METHOD(builder, GetBattleGearClassesString);
    FERROX_METHOD(builder, Always);
    FERROX_METHOD(builder, ReadGears);
    FERROX_METHOD(builder, ReadAttack);
    FERROX_METHOD(builder, ReadBuff);
    FERROX_METHOD(builder, ReadPassive);
    FERROX_METHOD(builder, MakeGear);
    FERROX_METHOD(builder, MakeAbility);
    FERROX_METHOD(builder, HandleStateChanged);
}

// Checks its arguments before it creates anything, so a failed call leaves no half-built object
// and no event subscription behind. The three dependencies are required; the class itself is set
// later through SetClass.
ferrox::Ref<PlayerClassViewModel>
PlayerClassViewModel::New(ObjectRef playInfo,
                          ferrox::Ref<ClassShopGearItemViewModelFactory> gearFactory,
                          ferrox::Ref<PlayerClassAbilityItemViewModelFactory> abilityFactory) {
    // The cast catches null and a wrong type alike, so both are reported as a null argument here
    // and not later, at the first read of a value.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!gearFactory)
        ferrox::corlib::ThrowArgumentNull("gearFactory");
    if (!abilityFactory)
        ferrox::corlib::ThrowArgumentNull("abilityFactory");
    auto vm = ferrox::New<PlayerClassViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_battleGearsViewModelFactory = std::move(gearFactory);
    vm->_abilityItemViewModelFactory = std::move(abilityFactory);
    // Subscribes last, when the fields are filled, so a state change cannot reach a view model
    // that has no rules or factories yet. OnDestroyed takes the handler off again.
    ClassRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&PlayerClassViewModel::HandleStateChanged>(vm));
    return vm;
}

// The removal builds a new delegate from the same method and target instead of keeping the one
// that New added, so method and target must stay the same in both places. The base class is called
// last, after the event can no longer reach this object.
void PlayerClassViewModel::OnDestroyed() {
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&PlayerClassViewModel::HandleStateChanged>(
                ferrox::Ref<PlayerClassViewModel>(this)));
    IPlayerClassViewModel::OnDestroyed();
}

// Any state change in the rules refreshes everything, since the event does not say what changed.
void PlayerClassViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

// Signals even when the same class is set again. Null is allowed: the readers then fall back to
// zeros, "_", or empty texts and lists.
void PlayerClassViewModel::SetClass(ClassRefPtr playerClass) {
    _playerClassRef = std::move(playerClass);
    SignalStuffThatChanged();
}

// Does not depend on the chosen class, so the funds are right even before SetClass. Missing
// resources or a missing CF entry count as 0.
std::int32_t PlayerClassViewModel::ReadCurrentCF() {
    auto resources = ClassRules(_playInfo).GetPlayerResources();
    return resources ? resources->GetValue(Resource::CF, 0) : 0;
}
std::int32_t PlayerClassViewModel::ReadXpCurrent() {
    return _playerClassRef ? ClassRules(_playInfo).GetPlayerClassCurrentXP(_playerClassRef.Get())
                           : 0;
}
// Gives 0 both without a class and when there is no next level. The view reads any value below 1
// as "nothing left to reach" and shows a full bar.
std::int32_t PlayerClassViewModel::ReadXpMax() {
    if (!_playerClassRef)
        return 0;
    auto next = ClassRules(_playInfo).GetPlayerClassNextLevel(_playerClassRef.Get());
    return next ? next->xp : 0;
}
// No class gives "_", while a class without a name gives an empty string, so the two cases remain
// distinct. ReadIcon follows the same rule.
ferrox::StringRef PlayerClassViewModel::ReadName() {
    if (!_playerClassRef)
        return ClassStr("_");
    ferrox::StringRef name = _playerClassRef->get_name();
    return name ? name : ferrox::NewString("");
}
ferrox::StringRef PlayerClassViewModel::ReadIcon() {
    if (!_playerClassRef)
        return ClassStr("_");
    return _playerClassRef->icon ? _playerClassRef->icon : ferrox::NewString("");
}
ferrox::StringRef PlayerClassViewModel::ReadDescription() {
    if (!_playerClassRef)
        return ClassStr("_");
    ferrox::StringRef text = _playerClassRef->get_description();
    // Null text becomes an empty string first, so the rules receive a real string together with
    // the class's default effects.
    return ClassRules(_playInfo).GetEffectsDescription(text ? text : ferrox::NewString(""),
                                                       _playerClassRef->defaultEffects, 1);
}
// A class for which the rules return no current level counts as level 0, the same as no class.
std::int32_t PlayerClassViewModel::ReadLevel() {
    if (!_playerClassRef)
        return 0;
    auto current = ClassRules(_playInfo).GetPlayerClassCurrentLevel(_playerClassRef.Get());
    return current ? current->level : 0;
}
std::int32_t PlayerClassViewModel::ReadLevelMax() {
    return _playerClassRef ? ClassRules(_playInfo).GetPlayerClassMaxLevel(_playerClassRef.Get())
                           : 0;
}
// Builds a summary of how many gears of each class are used, in the order GetKeyValueList gives.
// With Handguns 3, Melee 0 and Vehicles 1 the result is "TOP 3 Handguns, 1 Vehicle".
ferrox::StringRef PlayerClassViewModel::GetBattleGearClassesString() {
    if (!_playerClassRef)
        return ClassStr("");
    std::string text = "TOP ";
    bool written = false;
    if (const auto& counts = _playerClassRef->gearClassGearCounts)
        for (const auto& pair : counts->GetKeyValueList()) {
            // Entries of zero or less are skipped before the separator is written, so they leave
            // no stray comma.
            if (pair.Value < 1)
                continue;
            // The flag, not the loop position, decides on the comma, because the first entries may
            // have been skipped.
            if (written)
                text += ", ";
            text += std::to_string(pair.Value) + GearWord(pair.Key, pair.Value);
            written = true;
        }
    // If nothing was counted, the "TOP " prefix is dropped and "_" is returned. No class at all
    // gave an empty string above.
    return ClassStr(written ? text : "_");
}
// The condition that xpCurrent passes to CacheVolatile; it holds at every check.
bool PlayerClassViewModel::Always() {
    return true;
}

// Builds a new list on each call, empty without a class. The collection compares its entries by
// identity, so gear that is still present is recognised although the list is new.
ferrox::Ref<List<GearRefPtr>> PlayerClassViewModel::ReadGears() {
    auto list = List<GearRefPtr>::New();
    if (_playerClassRef)
        for (const auto& gear :
             ClassRules(_playInfo).GetPlayerClassCurrentBattleGears(_playerClassRef.Get()))
            list->Add(gear);
    return list;
}
ferrox::Ref<List<AbilityRefPtr>> PlayerClassViewModel::ReadAttack() {
    return Abilities(_playerClassRef ? _playerClassRef->attackAbilityRefs : nullptr);
}
ferrox::Ref<List<AbilityRefPtr>> PlayerClassViewModel::ReadBuff() {
    return Abilities(_playerClassRef ? _playerClassRef->buffAbilityRefs : nullptr);
}
ferrox::Ref<List<AbilityRefPtr>> PlayerClassViewModel::ReadPassive() {
    return Abilities(_playerClassRef ? _playerClassRef->passiveAbilityRefs : nullptr);
}
// Called by the collection for gear it has no item for yet. New has made sure that the factory is
// not null.
ferrox::Ref<IClassShopGearItemViewModel> PlayerClassViewModel::MakeGear(GearRefPtr gear) {
    return _battleGearsViewModelFactory->Invoke(std::move(gear));
}
ferrox::Ref<IPlayerClassAbilityItemViewModel>
PlayerClassViewModel::MakeAbility(AbilityRefPtr ability) {
    return _abilityItemViewModelFactory->Invoke(std::move(ability));
}

// Generates one getter per value: it wraps the named reader in a delegate bound to this object and
// hands it to Cache. The readers stay separate methods so that they can be bound by member pointer
// and recorded in the description above.
#define VORN_CLASS_CACHED(Type_, Getter_, Reader_)                                                 \
    Readable<Type_> PlayerClassViewModel::Getter_() {                                              \
        return Cache<Type_>(System::Func<Type_>::Create<&PlayerClassViewModel::Reader_>(           \
            ferrox::Ref<PlayerClassViewModel>(this)));                                             \
    }
// Type, getter and reader have to agree here; xpCurrent is written out by hand because it has a
// second, volatile path.
VORN_CLASS_CACHED(std::int32_t, currentCF, ReadCurrentCF)
VORN_CLASS_CACHED(std::int32_t, xpMax, ReadXpMax)
VORN_CLASS_CACHED(ferrox::StringRef, name, ReadName)
VORN_CLASS_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_CLASS_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_CLASS_CACHED(std::int32_t, level, ReadLevel)
VORN_CLASS_CACHED(std::int32_t, levelMax, ReadLevelMax)
VORN_CLASS_CACHED(ferrox::StringRef, battleGearClasses, GetBattleGearClassesString)
#undef VORN_CLASS_CACHED

Readable<std::int32_t> PlayerClassViewModel::xpCurrent() {
    const ferrox::Ref<PlayerClassViewModel> self(this);
    auto read = System::Func<std::int32_t>::Create<&PlayerClassViewModel::ReadXpCurrent>(self);
    // Without a timer, experience is handled like the other values and is refreshed by the change
    // signal.
    if (!timer())
        return Cache<std::int32_t>(read);
    // With a timer it goes through the volatile cache, whose condition is constantly true, so
    // experience can move on without a state change from the rules.
    return CacheVolatile<std::int32_t>(System::Func<bool>::Static(&PlayerClassViewModel::Always),
                                       read);
}

// Four parts keep the item view models in step with the gear: the query lists the current gear,
// the comparer matches it to existing items, the factory makes items for new gear and the remover
// destroys those no longer needed.
ferrox::Ref<GearItems> PlayerClassViewModel::currentBattleGears() {
    const ferrox::Ref<PlayerClassViewModel> self(this);
    return CacheCollection<GearRefPtr, ferrox::Ref<IClassShopGearItemViewModel>>(
        GearItems::Query::Create<&PlayerClassViewModel::ReadGears>(self),
        GearItems::Comparer::Static(&SameGear),
        GearItems::Factory::Create<&PlayerClassViewModel::MakeGear>(self),
        GearItems::Remover::Static(&DropGear));
}

// The same four parts for abilities. The three collections differ only in the reader that supplies
// the list and share comparer, factory and remover.
#define VORN_CLASS_ABILITIES(Getter_, Reader_)                                                     \
    ferrox::Ref<AbilityItems> PlayerClassViewModel::Getter_() {                                    \
        const ferrox::Ref<PlayerClassViewModel> self(this);                                        \
        return CacheCollection<AbilityRefPtr, ferrox::Ref<IPlayerClassAbilityItemViewModel>>(      \
            AbilityItems::Query::Create<&PlayerClassViewModel::Reader_>(self),                     \
            AbilityItems::Comparer::Static(&SameAbility),                                          \
            AbilityItems::Factory::Create<&PlayerClassViewModel::MakeAbility>(self),               \
            AbilityItems::Remover::Static(&DropAbility));                                          \
    }
VORN_CLASS_ABILITIES(attackAbilities, ReadAttack)
VORN_CLASS_ABILITIES(buffAbilities, ReadBuff)
VORN_CLASS_ABILITIES(passiveAbilities, ReadPassive)
#undef VORN_CLASS_ABILITIES

// --- the views

namespace {

// A null label is skipped, so the view works with a layout that lacks some of them. The text is
// set as non-localized because it is already final.
void SetLabel(const ferrox::Ref<VORN_PLAYERCLASSVIEW_LABEL>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text.c_str()));
}

// Uses the invariant rules, so the result does not change with the device language. Null gives an
// empty string.
std::string UpperText(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(System::Strings::ToUpperInvariant(text.Get()).Get())
                : std::string();
}

// Uses NGUI markup: the part after the first number is a subscript in its own colour, and [-] and
// [/sub] end both. 3 and 10 give "3[sub][F9C505]/10[-][/sub]".
std::string LevelText(std::int32_t a, std::int32_t b) {
    return std::to_string(a) + "[sub][F9C505]/" + std::to_string(b) + "[-][/sub]";
}

// Ties a readable value to a function that gets the view and the new value. It takes a plain
// function pointer, so the callers put + before their lambdas, which therefore cannot capture
// anything and must reach the widgets through the view argument.
template <class V, class T> void BindTo(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// Under the parent in its layer, at rest.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent) {
    // False means the local position, rotation and scale are kept, so the item sits relative to
    // its new parent. The layer is copied as well, because changing the parent does not change it.
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    ::NGUITools::SetLayer(child, parent->get_layer());
}

// Shared by gear and ability items. The item is hidden and taken out of its container before it is
// destroyed, so a later Reposition no longer finds it among the children.
template <class View> void RemoveItem(ferrox::Ref<View> view, std::int32_t) {
    // The view may have been destroyed already, for instance along with its parent; there is
    // nothing left to remove then.
    if (!OndraEngine::IsAlive(view))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    go->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

// Names the object after its index with at least two digits: index 3 becomes "03". The padding
// keeps names in index order when they are compared as text, up to 99.
void NameGear(ferrox::Ref<ClassShopGearItemView> view, std::int32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// The prefix is a template argument, so each ability group gets its own plain function that can be
// bound as a static placer. Numbers start at 1 here, unlike for gear: prefix "a" and index 0 give
// "a01".
template <char const* Prefix>
void NameAbility(ferrox::Ref<PlayerClassAbilityItemView> view, std::int32_t index) {
    char name[24];
    std::snprintf(name, sizeof name, "%s%02d", Prefix, static_cast<int>(index + 1));
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// Bottom offsets for the anchor of the gear strip, used by GearsChanged. The lower number puts the
// edge further down.
constexpr std::int32_t kEmptyGearsBottom = -173;
constexpr std::int32_t kGearsBottom = -653;

// These have to be named arrays, since a string literal cannot be a template argument. The three
// groups share one container, and as plain text their names sort as a01, a02, ab01, p01: attack,
// then buff, then passive.
constexpr char kAttackPrefix[] = "a";
constexpr char kBuffPrefix[] = "ab";
constexpr char kPassivePrefix[] = "p";

} // namespace

FERROX_DESCRIBE(ClassShopGearItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_CLASSSHOPGEARITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Has to run before Wire, which reads the factory once. The registration calls it right after
// spawning the item.
void ClassShopGearItemView::Setup(ObjectRef textureBindingFactory) {
    _iconBindingFactory = std::move(textureBindingFactory);
}

void ClassShopGearItemView::Wire() {
    using V = ClassShopGearItemView;
    const ferrox::Ref<IClassShopGearItemViewModel> vm = get_viewModel();
    // Without a texture factory the cast gives null and the item simply has no icon binding; the
    // other bindings are still made. A null result from the factory is skipped too.
    if (auto* textures =
            dynamic_cast<Common::Asset::TextureBindingFactory*>(_iconBindingFactory.Get()))
        if (ObjectRef binding =
                textures->Invoke(vm->iconId().Object(), Icon, ferrox::NewString("Gear/")))
            AddBinding(std::move(binding));
    // Switches the whole item off while there is no icon id, so gear without a picture leaves no
    // empty frame.
    BindTo<V, ferrox::StringRef>(
        *this, vm->iconId(), +[](V* v, ferrox::StringRef id) {
            v->get_gameObject()->SetActive(id && id->GetLength() > 0);
        });
    // The frame takes the full rarity colour, the background only a fifth of it mixed into white.
    // A colour of (0.5, 0, 1) gives a background of (0.9, 0.8, 1).
    BindTo<V, OndraEngine::Color>(
        *this, vm->rarityColor(), +[](V* v, OndraEngine::Color c) {
            if (v->Frame)
                v->Frame->set_color(c);
            if (v->Background)
                v->Background->set_color(
                    OndraEngine::Color::Lerp(OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), c, 0.2f));
        });
    // The action is bound to the interface's ClickGear, so the view does not depend on the
    // concrete view model.
    if (Button)
        AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(
            Button, System::Action<>::Create<&IClassShopGearItemViewModel::ClickGear>(vm)));
}

FERROX_DESCRIBE(PlayerClassView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PLAYERCLASSVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateGearItem);
    FERROX_METHOD(builder, CreateAbilityItem);
    FERROX_METHOD(builder, GearsChanged);
    FERROX_METHOD(builder, RepositionAbilities);
    FERROX_METHOD(builder, RepositionGears);
    FERROX_METHOD(builder, ResetGearsScroll);
}

// Only stores the factories. They are cast and checked when the first item is made, so a wrong or
// missing one shows up there and not here.
void PlayerClassView::Setup(ObjectRef, ObjectRef gearsItemViewFactory,
                            ObjectRef abilityItemViewFactory) {
    _gearsItemViewFactory = std::move(gearsItemViewFactory);
    _abilityItemViewFactory = std::move(abilityItemViewFactory);
}

// Called by the gear collection binding for each new item view model. A missing factory or
// container raises an error, because an item without a parent could not be laid out.
ferrox::Ref<ClassShopGearItemView>
PlayerClassView::CreateGearItem(ferrox::Ref<IClassShopGearItemViewModel> item) {
    auto* factory = dynamic_cast<ClassShopGearItemViewFactory*>(_gearsItemViewFactory.Get());
    if (!factory || !GearItems)
        ferrox::RaiseNullReference();
    ferrox::Ref<ClassShopGearItemView> view = factory->Invoke();
    // Parent and layer are set before the view model, so the item is already in its place when its
    // bindings get their first values.
    PutUnder(view->get_gameObject().Get(), GearItems->get_gameObject().Get());
    view->set_viewModel(std::move(item));
    return view;
}

// Serves all three ability groups; the name given by the placer afterwards tells them apart.
ferrox::Ref<PlayerClassAbilityItemView>
PlayerClassView::CreateAbilityItem(ferrox::Ref<IPlayerClassAbilityItemViewModel> item) {
    auto* factory = dynamic_cast<PlayerClassAbilityItemViewFactory*>(_abilityItemViewFactory.Get());
    if (!factory || !AbilityItems)
        ferrox::RaiseNullReference();
    ferrox::Ref<PlayerClassAbilityItemView> view = factory->Invoke();
    PutUnder(view->get_gameObject().Get(), AbilityItems->get_gameObject().Get());
    view->set_viewModel(std::move(item));
    return view;
}

// Runs as the change callback of the gear binding. It counts the view model's collection rather
// than the child objects, so the result does not depend on views that are still being removed.
void PlayerClassView::GearsChanged() {
    const bool empty = get_viewModel()->currentBattleGears()->get_Count() == 0;
    if (NoGearOwned)
        NoGearOwned->get_gameObject()->SetActive(empty);
    // The gear strip reaches further down when there is gear to show.
    if (GearsWidget)
        if (auto anchor = GearsWidget->get_gameObject()->GetComponent<UIWidgetAnchor>())
            anchor->bottomAbsolute = empty ? kEmptyGearsBottom : kGearsBottom;
    // Comes after the anchor has its new offset, so the gear is laid out with the strip's new size
    // already set.
    RepositionGears();
}

void PlayerClassView::RepositionAbilities() {
    if (AbilityItems)
        AbilityItems->Reposition();
}

void PlayerClassView::RepositionGears() {
    if (GearItems)
        GearItems->Reposition();
}

void PlayerClassView::ResetGearsScroll() {
    if (GearsScrollView)
        GearsScrollView->ResetPosition();
}

// Connects the view model to the widgets. It needs the view model to be set and Setup to have been
// called, since the collection bindings create items through the stored factories.
void PlayerClassView::Wire() {
    using V = PlayerClassView;
    namespace B = UIIoC::Common::Views::Bindings;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IPlayerClassViewModel> vm = get_viewModel();
    // N0 writes the amount with group separators and no decimals, so 12500 appears as 12,500 in an
    // English format.
    BindTo<V, std::int32_t>(
        *this, vm->currentCF(), +[](V* v, std::int32_t n) {
            SetLabel(v->CurrentCFLabel,
                     ferrox::ToUtf8(
                         System::Strings::Format("{0:N0}", static_cast<std::int64_t>(n)).Get()));
        });
    BindTo<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetLabel(v->DescLabel, UpperText(s)); });
    // Level and maximum are bound together, because one label shows both and has to be rewritten
    // when either changes.
    AddBinding(B::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Bind(
            self, +[](V* v, std::int32_t level,
                      std::int32_t most) { SetLabel(v->LevelLabel, LevelText(level, most)); }),
        vm->level(), vm->levelMax()));
    BindTo<V, ferrox::StringRef>(
        *this, vm->battleGearClasses(),
        +[](V* v, ferrox::StringRef s) { SetLabel(v->GearClassesDescLabel, UpperText(s)); });
    AddBinding(B::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Bind(
            self,
            +[](V* v, std::int32_t xp, std::int32_t most) {
                // The check also prevents a division by zero. 150 of 200 experience sets the bar
                // to 0.75; the clamp keeps it between 0 and 1 if experience is beyond the goal or
                // negative.
                if (most >= 1) {
                    SetLabel(v->ClassProgressLabel, LevelText(xp, most));
                    if (v->ClassProgressSlider)
                        v->ClassProgressSlider->set_value(std::clamp(
                            static_cast<float>(xp) / static_cast<float>(most), 0.0f, 1.0f));
                } else {
                    // With no next level the label repeats the current experience on both sides,
                    // such as 900/900, and the bar is full.
                    SetLabel(v->ClassProgressLabel, LevelText(xp, xp));
                    if (v->ClassProgressSlider)
                        v->ClassProgressSlider->set_value(1.0f);
                }
            }),
        vm->xpCurrent(), vm->xpMax()));
    using GearBinding = B::ObservableCollectionBinding<ferrox::Ref<IClassShopGearItemViewModel>,
                                                       ferrox::Ref<ClassShopGearItemView>>;
    // The binding makes, names and removes item views as the collection changes, and calls
    // GearsChanged to update the empty notice, the strip and the layout.
    AddBinding(GearBinding::Create(vm->currentBattleGears(),
                                   GearBinding::Factory::Create<&V::CreateGearItem>(self),
                                   GearBinding::Placer::Static(&NameGear),
                                   GearBinding::Remover::Static(&RemoveItem<ClassShopGearItemView>),
                                   System::Action<>::Create<&V::GearsChanged>(self)));
    using AbilityBinding =
        B::ObservableCollectionBinding<ferrox::Ref<IPlayerClassAbilityItemViewModel>,
                                       ferrox::Ref<PlayerClassAbilityItemView>>;
    // Run three times right here, so capturing by reference is fine. The type is written
    // ClassShop::AbilityItems because the view has a member called AbilityItems that would hide
    // it.
    auto abilities = [&](ferrox::Ref<ClassShop::AbilityItems> items,
                         ferrox::Ref<AbilityBinding::Placer> place) {
        AddBinding(AbilityBinding::Create(
            items, AbilityBinding::Factory::Create<&V::CreateAbilityItem>(self), std::move(place),
            AbilityBinding::Remover::Static(&RemoveItem<PlayerClassAbilityItemView>),
            System::Action<>::Create<&V::RepositionAbilities>(self)));
    };
    abilities(vm->attackAbilities(), AbilityBinding::Placer::Static(&NameAbility<kAttackPrefix>));
    abilities(vm->buffAbilities(), AbilityBinding::Placer::Static(&NameAbility<kBuffPrefix>));
    abilities(vm->passiveAbilities(), AbilityBinding::Placer::Static(&NameAbility<kPassivePrefix>));
    // Lays everything out again after a delay, and resets the scroll position at a later step than
    // the two layouts, so that it works from the final arrangement of the gear.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&V::RepositionAbilities>(self));
        DelayCall->Add(1, System::Action<>::Create<&V::RepositionGears>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetGearsScroll>(self));
        DelayCall->Restart();
    }
}

// Drops the delayed calls, which are bound to this view, so they do not run on it after the view
// model has been taken away.
void PlayerClassView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
}

// --- registration

VORN_DESCRIBE_SHELL_DELEGATE(ClassShopGearItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PlayerClassViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ClassShopGearItemViewFactory)

FERROX_DESCRIBE(PlayerClassViewRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Registers factories, not finished objects. Each one is bound to the container and resolves what
// it needs when it is invoked, so the order of these registrations does not matter and a missing
// dependency shows up at the first use.
void PlayerClassViewRegistration::Register(DI::Container* container) {
    container->Register<PlayerClassViewModelFactory>([](CRef c) {
        return PlayerClassViewModelFactory::Bind(
            c, [](DI::Container* from) -> ferrox::Ref<IPlayerClassViewModel> {
                return PlayerClassViewModel::New(
                    ObjectRef(from->Resolve<PlayRules>()),
                    from->Resolve<ClassShopGearItemViewModelFactory>(),
                    from->Resolve<PlayerClassAbilityItemViewModelFactory>());
            });
    });
    container->Register<ClassShopGearItemViewFactory>([](CRef c) {
        return ClassShopGearItemViewFactory::Bind(
            c, [](DI::Container* from) -> ferrox::Ref<ClassShopGearItemView> {
                ferrox::Ref<ClassShopGearItemView> view =
                    Common::RegistrationTools::Spawn<ClassShopGearItemView>(
                        CRef(from), ferrox::NewString("ClassShopGearItem"));
                // TryResolve because icons are optional: without the texture factory the item is
                // still made.
                view->Setup(from->TryResolve<Common::Asset::TextureBindingFactory>());
                return view;
            });
    });
    container->Register<ClassShopGearItemViewModelFactory>([](CRef c) {
        return ClassShopGearItemViewModelFactory::Bind(
            c,
            [](DI::Container* from, GearRefPtr gear) -> ferrox::Ref<IClassShopGearItemViewModel> {
                using System::Runtime::CompilerServices::Closure;
                // The gear is copied into the closure, not moved, since it is passed on to the
                // view model below.
                auto click = System::Action<>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(from), gear),
                    [](Closure* captured) {
                        // The numbers follow the order of the Capture call: 0 is the container, 1
                        // the gear. The purchase action is resolved at the click and not when the
                        // item is made.
                        DI::Container* owner = captured->Get<DI::Container>(0);
                        owner->Resolve<Gear::ShowGearPurchase>()->Invoke(GearRefPtr(
                            captured->Get<Tarnwick::Game::Model::Reference::Gear::GearRef>(1)));
                    });
                return ClassShopGearItemViewModel::New(click, from->TryResolve<RarityMapper>(),
                                                       ObjectRef(from->Resolve<PlayRules>()),
                                                       std::move(gear));
            });
    });
}

// Makes the types known to the runtime, apart from the container registration above. Each view
// model interface is listed ahead of the class that implements it; a new class in this source
// needs its own line here.
void RegisterPlayerClassViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IClassShopGearItemViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<ClassShopGearItemViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<IPlayerClassViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<ClassShopGearItemViewModelFactory>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassViewModelFactory>(image, kClassShopNamespace);
    ferrox::RegisterClass<ClassShopGearItemView>(image, kClassShopNamespace);
    ferrox::RegisterClass<ClassShopGearItemViewFactory>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassView>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassViewRegistration>(image, kClassShopNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
