// Menus: a view component under which item views are made one by one through a factory, shown
// and hidden through an appearance and destroyed when closed; a tweened menu staggers its items'
// entrance tweens by a fixed interval. Items are buttons with a localized label.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Menu {

inline constexpr const char* kMenuNamespace = "Vorn.Tarnwick.UIIoC.Common.Views.Menu";

using MenuEvent = System::Action<>;

class IMenuItem {
    FERROX_INTERFACE(IMenuItem)
public:
    virtual ~IMenuItem() = default;
    virtual void add_onClick(ferrox::Ref<MenuEvent> handler) = 0;
    virtual void remove_onClick(ferrox::Ref<MenuEvent> handler) = 0;
    virtual void SetText(ferrox::Ref<System::String> text) = 0;
};

class IMenu {
    FERROX_INTERFACE(IMenu)
public:
    virtual ~IMenu() = default;
    virtual void add_onClosed(ferrox::Ref<MenuEvent> handler) = 0;
    virtual void remove_onClosed(ferrox::Ref<MenuEvent> handler) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual ferrox::Ref<System::Object> CreateItem() = 0;
};

class ITweener {
    FERROX_INTERFACE(ITweener)
public:
    virtual ~ITweener() = default;
    virtual void SetDelay(float seconds) = 0;
};

// An item that is also a tweener.
class ITweenedMenuItem : public IMenuItem, public ITweener {
    FERROX_INTERFACE(ITweenedMenuItem)
};

// The factories' own delegate types, so that a screen's container tells them apart. Each answers
// an object that is an IMenuItem, an ITweenedMenuItem or an IMenu; the menus check it on use.

// (parent) -> an IMenuItem under parent.
class MenuItemFactory final
    : public ferrox::corlib::DelegateImpl<MenuItemFactory, ferrox::Ref<System::Object>,
                                          ferrox::Ref<OndraEngine::Transform>> {
    FERROX_CLASS(MenuItemFactory, System::MulticastDelegate)
public:
    MenuItemFactory() = default;
};

// (parent) -> an ITweenedMenuItem under parent.
class TweenedMenuItemFactory final
    : public ferrox::corlib::DelegateImpl<TweenedMenuItemFactory, ferrox::Ref<System::Object>,
                                          ferrox::Ref<OndraEngine::Transform>> {
    FERROX_CLASS(TweenedMenuItemFactory, System::MulticastDelegate)
public:
    TweenedMenuItemFactory() = default;
};

// (menuItemFactory) -> an IMenu whose items that factory makes.
class MenuFactory final
    : public ferrox::corlib::DelegateImpl<MenuFactory, ferrox::Ref<System::Object>,
                                          ferrox::Ref<MenuItemFactory>> {
    FERROX_CLASS(MenuFactory, System::MulticastDelegate)
public:
    MenuFactory() = default;
};

using AppearanceFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<OndraEngine::GameObject>>;

// The interface face of an object, or the cast error.
template <class I> I& FaceOf(System::Object* object) {
    if (!object)
        ferrox::RaiseNullReference();
    auto* face = dynamic_cast<I*>(object);
    if (!face)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return *face;
}

#define VORN_MENU_FIELDS(F)                                                                        \
    F(ferrox::Ref<OndraEngine::Transform>, menuItemsRoot, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<System::Object>, _appearance,                                                    \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<MenuItemFactory>, _menuItemFactory,                                              \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<MenuEvent>, onClosed, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class Menu final : public OndraEngine::FerroxBehaviour, public IMenu {
    FERROX_CLASS(Menu, OndraEngine::FerroxBehaviour)
public:
    VORN_MENU_FIELDS(FERROX_DECLARE_FIELD)
    Menu() = default;
    // Stores the appearance the factory makes for the menu's own game object.
    void ApplyAppearance(ferrox::Ref<AppearanceFactory> factory);
    void SetMenuItemFactory(ferrox::Ref<MenuItemFactory> factory) {
        _menuItemFactory = std::move(factory);
    }
    void add_onClosed(ferrox::Ref<MenuEvent> handler) override;
    void remove_onClosed(ferrox::Ref<MenuEvent> handler) override;
    void Open() override;
    // Closes the appearance; once it reports closed, destroys the menu's game object and raises
    // onClosed.
    void Close() override;
    ferrox::Ref<System::Object> CreateItem() override;

private:
    void OnAppearanceClosed();
    Appearances::IAppearance& Appearance();
};

#define VORN_TWEENEDMENU_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, _aggregatedMenu, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<TweenedMenuItemFactory>, _tweenedMenuItemFactory, ferrox::kFieldPrivate)         \
    F(float, _itemDelay, ferrox::kFieldPrivate)                                                    \
    F(std::int32_t, _index, ferrox::kFieldPrivate)

class TweenedMenu final : public System::Object, public IMenu {
    FERROX_CLASS(TweenedMenu, System::Object)
public:
    VORN_TWEENEDMENU_FIELDS(FERROX_DECLARE_FIELD)
    TweenedMenu() = default;
    static ferrox::Ref<TweenedMenu> New(ferrox::Ref<MenuFactory> menuFactory,
                                        ferrox::Ref<TweenedMenuItemFactory> itemFactory,
                                        float itemDelay);
    void add_onClosed(ferrox::Ref<MenuEvent> h) override { Inner().add_onClosed(std::move(h)); }
    void remove_onClosed(ferrox::Ref<MenuEvent> h) override {
        Inner().remove_onClosed(std::move(h));
    }
    void Open() override { Inner().Open(); }
    void Close() override { Inner().Close(); }
    ferrox::Ref<System::Object> CreateItem() override { return Inner().CreateItem(); }
    // The item factory step handed to the menu factory.
    ferrox::Ref<System::Object> CreateTweenedItem(ferrox::Ref<OndraEngine::Transform> parent);

private:
    IMenu& Inner() { return FaceOf<IMenu>(_aggregatedMenu.Get()); }
};

#define VORN_TWEENEDMENUITEM_FIELDS(F)                                                             \
    F(ferrox::Ref<UITweener>, tweener, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<Localization::LabelLocalization>, labelLocalization, ferrox::kFieldPublic)       \
    F(ferrox::Ref<MenuEvent>, onClick, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class TweenedMenuItem final : public OndraEngine::FerroxBehaviour, public ITweenedMenuItem {
    FERROX_CLASS(TweenedMenuItem, OndraEngine::FerroxBehaviour)
public:
    VORN_TWEENEDMENUITEM_FIELDS(FERROX_DECLARE_FIELD)
    TweenedMenuItem() = default;
    // Wires the button's clicks to onClick (no button: nothing to wire).
    void Awake();
    void add_onClick(ferrox::Ref<MenuEvent> handler) override;
    void remove_onClick(ferrox::Ref<MenuEvent> handler) override;
    void SetText(ferrox::Ref<System::String> text) override;
    void SetDelay(float seconds) override;

private:
    void RaiseClick();
};

void RegisterMenuClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Menu
