/*
 * Pushes icon ids from observable values into icon setters. Each New fills the fields, subscribes
 * the binding's Apply to the value and then applies once by hand, so a widget need not wait for
 * the first change. Apply takes nothing from the event: it reads the current value from the stored
 * object and hands id, type and fallback icon to a setter. Dispose ends the subscription and
 * disposes the setters. The stored references are untyped, so the helpers at the top cast them to
 * the needed interface on each use.
 */
#include "UI/Shell/Icons/IconBindings.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

using ::Vorn::Tarnwick::UIIoC::Common::ViewModels::IReadableValue;
using ::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueChangedHandler;

namespace {

// A null reference and an object of the wrong type end alike: the cast gives null for both, and a
// null reference exception is raised. The returned reference is borrowed, so the caller's field
// has to keep the object alive.
template <class T> IReadableValue<T>& Readable(const ferrox::ObjectRef& value) {
    auto* readable = dynamic_cast<IReadableValue<T>*>(value.Get());
    if (!readable)
        ferrox::RaiseNullReference();
    return *readable;
}

IIconSetter& Setter(const ferrox::ObjectRef& setter) {
    auto* s = dynamic_cast<IIconSetter*>(setter.Get());
    if (!s)
        ferrox::RaiseNullReference();
    return *s;
}

// The factory's result is not checked here; an object that is no icon setter is noticed in Setter,
// when the first id is applied.
ferrox::ObjectRef MakeSetter(IconSetterFactory* factory, const ferrox::Ref<UITexture>& target,
                             const ferrox::ObjectRef& indicator) {
    if (!factory)
        ferrox::RaiseNullReference();
    return factory->Invoke(target, indicator);
}

// Null, or an object that is not disposable, is skipped, so a setter without IDisposable does not
// stop the teardown.
void DisposeOf(const ferrox::ObjectRef& object) {
    if (auto* disposable = dynamic_cast<System::IDisposable*>(object.Get()))
        disposable->Dispose();
}

} // namespace

FERROX_DESCRIBE(IconBinding) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    // m_FileNameOnly is a plain C++ member outside this list, so the class description does not
    // carry it.
    VORN_ICONBINDING_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<IconBinding> IconBinding::New(ferrox::ObjectRef iconId, ferrox::Ref<UITexture> target,
                                          ferrox::StringRef iconType,
                                          ferrox::Ref<IconSetterFactory> setterFactory,
                                          ferrox::ObjectRef progressIndicator,
                                          ferrox::Ref<Icon> fallbackIcon, bool fileNameOnly) {
    ferrox::Ref<IconBinding> binding = ferrox::New<IconBinding>();
    binding->_iconId = std::move(iconId);
    binding->_iconType = std::move(iconType);
    binding->_fallbackIcon = std::move(fallbackIcon);
    binding->m_FileNameOnly = fileNameOnly;
    // The setter has to exist before the subscription below, because a change runs Apply, which
    // needs it. A null factory raises here, while nothing is subscribed yet.
    binding->_iconSetter = MakeSetter(setterFactory.Get(), target, progressIndicator);
    Readable<ferrox::StringRef>(binding->_iconId).add_onValueChanged(binding->Handler());
    binding->Apply();
    return binding;
}

// Builds a new delegate on each call, so the removal in Dispose depends on delegates matching by
// target and method, not by identity. The delegate refers to the binding, which therefore stays
// reachable for as long as the observable value holds it.
ferrox::Ref<ValueChangedHandler> IconBinding::Handler() {
    return ValueChangedHandler::Create<&IconBinding::Apply>(ferrox::Ref<IconBinding>(this));
}

void IconBinding::Apply() {
    ferrox::StringRef id = Readable<ferrox::StringRef>(_iconId).get_value();
    if (!id || id->GetLength() == 0)
        return;
    if (m_FileNameOnly) {
        const std::string whole = ferrox::ToUtf8(id.Get());
        // "Units/Heroes/knight" has its last slash at index 12, so the id becomes "knight"; an id
        // without a slash is used unchanged.
        if (const std::size_t slash = whole.rfind('/'); slash != std::string::npos)
            id = ferrox::NewString(whole.substr(slash + 1));
    }
    Setter(_iconSetter).SetIcon(id.Get(), _iconType.Get(), _fallbackIcon);
}

void IconBinding::Dispose() {
    DisposeOf(_iconSetter);
    // A plain cast instead of Readable: an id object that is missing or not readable is passed
    // over here, where Readable would raise.
    if (auto* readable = dynamic_cast<IReadableValue<ferrox::StringRef>*>(_iconId.Get()))
        readable->remove_onValueChanged(Handler());
}

FERROX_DESCRIBE(IconArrayBinding) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_ICONARRAYBINDING_FIELDS(FERROX_RECORD_FIELD)
}

// The factory is only stored, so a null one raises later, when the first non-empty id needs a
// setter. The map must be in place before the subscription, since Apply looks setters up in it.
ferrox::Ref<IconArrayBinding>
IconArrayBinding::New(ferrox::ObjectRef iconIds, ferrox::ArrayRef<ferrox::Ref<UITexture>> targets,
                      ferrox::StringRef iconType, ferrox::Ref<IconSetterFactory> setterFactory,
                      ferrox::ObjectRef progressIndicator, ferrox::Ref<Icon> fallbackIcon) {
    ferrox::Ref<IconArrayBinding> binding = ferrox::New<IconArrayBinding>();
    binding->_iconArray = std::move(iconIds);
    binding->_targetTextures = std::move(targets);
    binding->_iconType = std::move(iconType);
    binding->_iconSetterFactory = std::move(setterFactory);
    binding->_progressIndicator = std::move(progressIndicator);
    binding->_fallbackIcon = std::move(fallbackIcon);
    binding->_iconSetterMap = IconSetterMapType::New();
    Readable<IconIds>(binding->_iconArray).add_onValueChanged(binding->Handler());
    binding->Apply();
    return binding;
}

ferrox::Ref<ValueChangedHandler> IconArrayBinding::Handler() {
    return ValueChangedHandler::Create<&IconArrayBinding::Apply>(
        ferrox::Ref<IconArrayBinding>(this));
}

// Widgets and ids are paired by index. With three widgets and two ids the third widget is left
// untouched; ids beyond the last widget are ignored. A null list raises, but only when there is at
// least one widget.
void IconArrayBinding::Apply() {
    const std::int32_t count = _targetTextures ? _targetTextures.Length() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // Read inside the loop, so a list replaced while a setter is being made or run is seen by
        // the widgets that follow; the count is compared anew for the same reason.
        IconIds ids = Readable<IconIds>(_iconArray).get_value();
        if (!ids)
            ferrox::RaiseNullReference();
        if (i >= ids->get_Count())
            continue;
        ferrox::StringRef id = ids->get_Item(i);
        if (!id || id->GetLength() == 0)
            continue;
        const ferrox::Ref<UITexture>& target = _targetTextures[i];
        ferrox::ObjectRef setter;
        // Keyed by the texture and not by its index. The new setter is stored before use, so later
        // changes reach the same one.
        if (!_iconSetterMap->TryGetValue(target, &setter)) {
            setter = MakeSetter(_iconSetterFactory.Get(), target, _progressIndicator);
            _iconSetterMap->set_Item(target, setter);
        }
        Setter(setter).SetIcon(id.Get(), _iconType.Get(), _fallbackIcon);
    }
}

// Unsubscribes first: a change raised while a setter is being disposed can then no longer run
// Apply and add to the map being walked. Widgets that never had an id have no entry and need no
// disposal.
void IconArrayBinding::Dispose() {
    if (auto* readable = dynamic_cast<IReadableValue<IconIds>*>(_iconArray.Get()))
        readable->remove_onValueChanged(Handler());
    for (const auto& entry : *_iconSetterMap)
        DisposeOf(entry.Value);
}

void RegisterIconBindingClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IconBinding>(image, kAssetNamespace);
    ferrox::RegisterClass<IconArrayBinding>(image, kAssetNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
