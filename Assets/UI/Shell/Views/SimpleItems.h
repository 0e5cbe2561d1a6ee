// A small reusable tile for one reference entity (an item, an agent or a piece of gear): its
// icon, names, description and a count, and a tap on it. An absent entity never fails: the
// texts fall back to "_" (an item's or gear's icon to the empty text). Any widget may be
// missing from a prefab; the view binds only what is there.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems {

inline constexpr const char* kSimpleItemsNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.SimpleItems";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
// Called with the tile's entity (an object of the tile's entity kind, or null).
using ClickAction = System::Action<ferrox::Ref<System::Object>>;

class ISimpleItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISimpleItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISimpleItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<ferrox::StringRef> displayName() = 0;
    virtual Readable<std::int32_t> count() = 0;
    virtual void Click() = 0;
};

#define VORN_SIMPLEENTITYVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _count, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems::ClickAction>, _onClick,      \
      ferrox::kFieldPrivate)

// What the three view models share: the count (fixed at construction), the click and the cached
// texts; each kind says which entity it shows and how its icon and display name fall back.
class SimpleEntityViewModel : public ISimpleItemViewModel {
    FERROX_CLASS(SimpleEntityViewModel, ISimpleItemViewModel)
public:
    VORN_SIMPLEENTITYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SimpleEntityViewModel() = default;

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> displayName() override;
    Readable<std::int32_t> count() override;
    // Calls the click action with the entity (also when it is absent); nothing without one.
    void Click() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    virtual ferrox::StringRef ReadIconId() = 0;
    virtual ferrox::StringRef ReadDisplayName();

protected:
    void Init(std::int32_t quantity, ferrox::Ref<ClickAction> onClick);
    virtual ClientKit::Reference::EntityRef* Entity() = 0;
};

#define VORN_SIMPLEITEMVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, _simpleItem,          \
      ferrox::kFieldPrivate)

class SimpleItemViewModel final : public SimpleEntityViewModel {
    FERROX_CLASS(SimpleItemViewModel, SimpleEntityViewModel)
public:
    VORN_SIMPLEITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SimpleItemViewModel() = default;
    static ferrox::Ref<SimpleItemViewModel>
    New(ferrox::Ref<Tarnwick::Game::Model::Reference::Items::ItemRef> item, std::int32_t quantity,
        ferrox::Ref<ClickAction> onClick);
    ferrox::StringRef ReadIconId() override;

protected:
    ClientKit::Reference::EntityRef* Entity() override;
};

#define VORN_SIMPLEAGENTITEMVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentItem,         \
      ferrox::kFieldPrivate)

class SimpleAgentItemViewModel final : public SimpleEntityViewModel {
    FERROX_CLASS(SimpleAgentItemViewModel, SimpleEntityViewModel)
public:
    VORN_SIMPLEAGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SimpleAgentItemViewModel() = default;
    static ferrox::Ref<SimpleAgentItemViewModel>
    New(ferrox::Ref<Tarnwick::Game::Model::Reference::Agents::AgentRef> agent,
        std::int32_t quantity, ferrox::Ref<ClickAction> onClick);
    ferrox::StringRef ReadIconId() override;
    // First name, one space, last name.
    ferrox::StringRef ReadDisplayName() override;

protected:
    ClientKit::Reference::EntityRef* Entity() override;
};

#define VORN_SIMPLEGEARITEMVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>, _gearItem,             \
      ferrox::kFieldPrivate)

class SimpleGearItemViewModel final : public SimpleEntityViewModel {
    FERROX_CLASS(SimpleGearItemViewModel, SimpleEntityViewModel)
public:
    VORN_SIMPLEGEARITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SimpleGearItemViewModel() = default;
    static ferrox::Ref<SimpleGearItemViewModel>
    New(ferrox::Ref<Tarnwick::Game::Model::Reference::Gear::GearRef> gear, std::int32_t quantity,
        ferrox::Ref<ClickAction> onClick);
    ferrox::StringRef ReadIconId() override;

protected:
    ClientKit::Reference::EntityRef* Entity() override;
};

#define VORN_SIMPLEITEMVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UIButton>, ClickButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, ItemImage, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      DisplayNameLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, CountLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, NameLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, DescLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconBindingFactory>,               \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::StringRef, _iconTypeID, ferrox::kFieldPrivate)

class SimpleItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ISimpleItemViewModel> {
    FERROX_CLASS(SimpleItemView, UIIoC::Common::Views::FerroxBehaviourView<ISimpleItemViewModel>)
public:
    VORN_SIMPLEITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SimpleItemView() = default;
    // Either factory may be absent.
    void Setup(ferrox::Ref<Asset::TextureBindingFactory> textureBindingFactory,
               ferrox::Ref<Asset::IconBindingFactory> iconBindingFactory,
               ferrox::StringRef iconTypeID);
    void ShowCount(std::int32_t count);
    void ShowName(ferrox::StringRef name);
    void ShowDisplayName(ferrox::StringRef displayName);
    void ShowDescription(ferrox::StringRef description);

protected:
    void Wire() override;
};

void RegisterSimpleItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems

namespace Vorn::Tarnwick::UIIoC::Game::SimpleItems::SimpleItemsRegistration {
// The three view-model factories (each one delegate, made once) and the view factories
// "SimpleAgent" and "SimpleGear".
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace Vorn::Tarnwick::UIIoC::Game::SimpleItems::SimpleItemsRegistration
