/*
 * Runs a menu from opening to destruction and staggers the entrance of its items. Menu passes
 * opening and closing to an appearance and makes items through a factory, so both must be supplied
 * before use. Closing has two steps: Close subscribes to the appearance and starts it closing, and
 * the appearance's report then destroys the game object and raises onClosed. TweenedMenu wraps
 * another menu and hands it a method of its own as item factory, which gives each new item a delay
 * from a running index. Factories answer plain objects, whose interfaces are checked through
 * FaceOf.
 */
#include "UI/Framework/Menu/Menu.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Menu {

namespace Listeners = ViewModels::Listeners;

FERROX_DESCRIBE(IMenuItem) {}
FERROX_DESCRIBE(IMenu) {}
FERROX_DESCRIBE(ITweener) {}
FERROX_DESCRIBE(ITweenedMenuItem) {}

#define VORN_DESCRIBE_MENU_DELEGATE(Name_)                                                         \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddFlags(ferrox::kClassSealed);                                                    \
        DescribeInvoke(builder);                                                                   \
    }
VORN_DESCRIBE_MENU_DELEGATE(MenuItemFactory)
VORN_DESCRIBE_MENU_DELEGATE(TweenedMenuItemFactory)
VORN_DESCRIBE_MENU_DELEGATE(MenuFactory)
#undef VORN_DESCRIBE_MENU_DELEGATE

// --- Menu

FERROX_DESCRIBE(Menu) {
    VORN_MENU_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IMenu>());
    FERROX_METHOD(builder, Open, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Close, ferrox::kMethodVirtual);
}

// Checks on each call, since ApplyAppearance stores whatever the factory answers: a null reference
// error if nothing is stored, a cast error if the object is no IAppearance.
Appearances::IAppearance& Menu::Appearance() {
    return FaceOf<Appearances::IAppearance>(_appearance.Get());
}

void Menu::ApplyAppearance(ferrox::Ref<AppearanceFactory> factory) {
    if (!factory)
        ferrox::RaiseNullReference();
    _appearance = factory->Invoke(get_gameObject());
}

void Menu::add_onClosed(ferrox::Ref<MenuEvent> handler) {
    Listeners::Add(onClosed, handler);
}

void Menu::remove_onClosed(ferrox::Ref<MenuEvent> handler) {
    Listeners::Remove(onClosed, handler);
}

void Menu::Open() {
    // Keeps the appearance referenced until the call returns, even if code run by it replaces the
    // field.
    ferrox::Ref<System::Object> keep = _appearance;
    Appearance().Open();
}

void Menu::Close() {
    ferrox::Ref<Menu> self(this);
    ferrox::Ref<System::Object> keep = _appearance;
    // Subscribes before closing because an appearance may report closed within the Close call
    // itself. In the other order that report would be missed and the game object would stay.
    Appearance().add_onClosed(MenuEvent::Create<&Menu::OnAppearanceClosed>(self));
    Appearance().Close();
}

void Menu::OnAppearanceClosed() {
    ferrox::Ref<Menu> self(this);
    ferrox::Ref<System::Object> keep = _appearance;
    // This is a new delegate, not the one Close added; removal works because delegates with the
    // same target and method compare equal.
    Appearance().remove_onClosed(MenuEvent::Create<&Menu::OnAppearanceClosed>(self));
    // Destroy takes effect at the end of the frame, so the menu still exists while the onClosed
    // handlers run.
    OndraEngine::Object::Destroy(get_gameObject().Get());
    Listeners::Raise(onClosed);
}

ferrox::Ref<System::Object> Menu::CreateItem() {
    if (!_menuItemFactory)
        ferrox::RaiseNullReference();
    return _menuItemFactory->Invoke(menuItemsRoot);
}

// --- TweenedMenu

FERROX_DESCRIBE(TweenedMenu) {
    VORN_TWEENEDMENU_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IMenu>());
}

ferrox::Ref<TweenedMenu> TweenedMenu::New(ferrox::Ref<MenuFactory> menuFactory,
                                          ferrox::Ref<TweenedMenuItemFactory> itemFactory,
                                          float itemDelay) {
    if (!menuFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<TweenedMenu> m = ferrox::New<TweenedMenu>();
    // The fields are set before the menu factory is invoked, since that factory may already ask
    // for items through the delegate it receives.
    m->_tweenedMenuItemFactory = std::move(itemFactory);
    m->_itemDelay = itemDelay;
    m->_index = 0;
    m->_aggregatedMenu =
        menuFactory->Invoke(MenuItemFactory::Create<&TweenedMenu::CreateTweenedItem>(m));
    // Called only for its check: a factory that answers null or something other than an IMenu
    // fails here and not at the first use of the menu.
    FaceOf<IMenu>(m->_aggregatedMenu.Get());
    return m;
}

ferrox::Ref<System::Object>
TweenedMenu::CreateTweenedItem(ferrox::Ref<OndraEngine::Transform> parent) {
    if (!_tweenedMenuItemFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<System::Object> item = _tweenedMenuItemFactory->Invoke(std::move(parent));
    // The delay is the interval times the number of items made before: with 0.1 the first four
    // items get 0, 0.1, 0.2 and 0.3 seconds. The index advances only after the delay is set, so an
    // item that fails the cast uses up no step.
    FaceOf<ITweener>(item.Get()).SetDelay(_itemDelay * static_cast<float>(_index));
    ++_index;
    return item;
}

// --- TweenedMenuItem

FERROX_DESCRIBE(TweenedMenuItem) {
    VORN_TWEENEDMENUITEM_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ITweenedMenuItem>());
    FERROX_METHOD(builder, Awake);
}

// The button is read once, here, so it must be assigned before Awake runs; one assigned later is
// not wired.
void TweenedMenuItem::Awake() {
    if (OndraEngine::IsAlive(button))
        EventDelegate::Add(button->OnClickList().Get(),
                           EventCallback::Create<&TweenedMenuItem::RaiseClick>(
                               ferrox::Ref<TweenedMenuItem>(this)));
}

void TweenedMenuItem::add_onClick(ferrox::Ref<MenuEvent> handler) {
    Listeners::Add(onClick, handler);
}

void TweenedMenuItem::remove_onClick(ferrox::Ref<MenuEvent> handler) {
    Listeners::Remove(onClick, handler);
}

// Reads onClick at the time of the click, so handlers added after Awake are reached too.
void TweenedMenuItem::RaiseClick() {
    Listeners::Raise(onClick);
}

void TweenedMenuItem::SetText(ferrox::Ref<System::String> text) {
    // Set as a literal, so the text is not looked up as an identifier and any localized string on
    // the label is dropped.
    labelLocalization->set_nonLocalizedText(std::move(text));
}

void TweenedMenuItem::SetDelay(float seconds) {
    tweener->delay = seconds;
}

void RegisterMenuClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IMenuItem>(image, kMenuNamespace);
    ferrox::RegisterInterface<IMenu>(image, kMenuNamespace);
    ferrox::RegisterInterface<ITweener>(image, kMenuNamespace);
    ferrox::RegisterInterface<ITweenedMenuItem>(image, kMenuNamespace);
    ferrox::RegisterClass<MenuItemFactory>(image, kMenuNamespace);
    ferrox::RegisterClass<TweenedMenuItemFactory>(image, kMenuNamespace);
    ferrox::RegisterClass<MenuFactory>(image, kMenuNamespace);
    ferrox::RegisterClass<Menu>(image, kMenuNamespace);
    ferrox::RegisterClass<TweenedMenu>(image, kMenuNamespace);
    ferrox::RegisterClass<TweenedMenuItem>(image, kMenuNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Menu
