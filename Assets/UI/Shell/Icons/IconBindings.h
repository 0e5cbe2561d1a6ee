// Bindings that keep texture widgets showing the icons observable ids name: one widget over one
// id, or an array of widgets over a list of ids (one setter per widget, made on first use, all
// sharing the binding's one progress indicator; a widget listed twice has one setter, so its
// later id wins). Empty ids leave a widget as it is.
#pragma once

#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Icons/IconSetter.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

using IconIds = ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>;
// The setter of each texture widget of an array binding, made on the widget's first id.
using IconSetterMapType =
    System::Collections::Generic::Dictionary<ferrox::Ref<UITexture>, ferrox::ObjectRef>;
using IconSetterMap = ferrox::Ref<IconSetterMapType>;

#define VORN_ICONBINDING_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, _iconId, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::String>, _iconType, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::Icon>, _fallbackIcon,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _iconSetter, ferrox::kFieldPrivate)

class IconBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(IconBinding, System::Object)
public:
    VORN_ICONBINDING_FIELDS(FERROX_DECLARE_FIELD)
    IconBinding() = default;
    // `iconId` is a readable string; with `fileNameOnly` an id is looked up by the part after
    // its last "/". Applies once now.
    static ferrox::Ref<IconBinding> New(ferrox::ObjectRef iconId, ferrox::Ref<UITexture> target,
                                        ferrox::StringRef iconType,
                                        ferrox::Ref<IconSetterFactory> setterFactory,
                                        ferrox::ObjectRef progressIndicator,
                                        ferrox::Ref<Icon> fallbackIcon, bool fileNameOnly);
    void Dispose() override;

private:
    void Apply();
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueChangedHandler> Handler();
    bool m_FileNameOnly = false;
};

#define VORN_ICONARRAYBINDING_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _iconArray, ferrox::kFieldPrivate)                              \
    F(ferrox::ArrayRef<ferrox::Ref<UITexture>>, _targetTextures, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<System::String>, _iconType, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconSetterFactory>,                \
      _iconSetterFactory, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<System::Object>, _progressIndicator, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::Icon>, _fallbackIcon,              \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconSetterMap, _iconSetterMap,                 \
      ferrox::kFieldPrivate)

class IconArrayBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(IconArrayBinding, System::Object)
public:
    VORN_ICONARRAYBINDING_FIELDS(FERROX_DECLARE_FIELD)
    IconArrayBinding() = default;
    // `iconIds` is a readable list of strings; the list is read again for every widget.
    static ferrox::Ref<IconArrayBinding>
    New(ferrox::ObjectRef iconIds, ferrox::ArrayRef<ferrox::Ref<UITexture>> targets,
        ferrox::StringRef iconType, ferrox::Ref<IconSetterFactory> setterFactory,
        ferrox::ObjectRef progressIndicator, ferrox::Ref<Icon> fallbackIcon);
    void Dispose() override;

private:
    void Apply();
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueChangedHandler> Handler();
};

void RegisterIconBindingClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
