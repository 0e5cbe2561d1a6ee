// The small factories screens resolve instead of loading art themselves: text assets, icons
// and icon atlases loaded asynchronously, bindings that keep a texture showing the icon or the
// texture a readable value names, the icon setter, and the mappers from a core stat to its name
// and from a rarity to its colour. The asset registration and the mapper registrations
// register them; the readable mapper adapts a readable value through a function.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/String.h"

#include <cstddef>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

inline constexpr const char* kAssetNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Asset";

// The asynchronous loads are operations of the asynchronous-operation library (progress and
// the loaded object); the bindings are disposables; both are handed over as objects.
using ObjectRef = ferrox::Ref<System::Object>;

// (assetPath) → the load of a text asset.
VORN_SHELL_DELEGATE(TextAssetFactory, ObjectRef, ferrox::StringRef)
// (iconId, iconType) → the load of one icon of a registry.
VORN_SHELL_DELEGATE(IconAssetFactory, ObjectRef, ferrox::StringRef, ferrox::StringRef)
// (atlasName) → the load of an icon atlas's service.
VORN_SHELL_DELEGATE(IconServiceAssetFactory, ObjectRef, ferrox::StringRef)
// (textureName: a readable string, targetTexture, assetPathPrefix) → binding.
VORN_SHELL_DELEGATE(TextureBindingFactory, ObjectRef, ObjectRef, ferrox::Ref<UITexture>,
                    ferrox::StringRef)
// (iconId: a readable string, targetTexture, iconType) → binding; one type per icon family.
VORN_SHELL_DELEGATE(IconBindingFactory, ObjectRef, ObjectRef, ferrox::Ref<UITexture>,
                    ferrox::StringRef)
VORN_SHELL_DELEGATE(AgentIconBindingFactory, ObjectRef, ObjectRef, ferrox::Ref<UITexture>,
                    ferrox::StringRef)
VORN_SHELL_DELEGATE(CharactersIconBindingWithShiftingFactory, ObjectRef, ObjectRef,
                    ferrox::Ref<UITexture>, ferrox::StringRef)
VORN_SHELL_DELEGATE(AgentBackgroundBindingFactory, ObjectRef, ObjectRef, ferrox::Ref<UITexture>,
                    ferrox::StringRef)
VORN_SHELL_DELEGATE(MissionsIconBindingFactory, ObjectRef, ObjectRef, ferrox::Ref<UITexture>,
                    ferrox::StringRef)
// (iconIds: a readable list of strings, targetTextures, iconType) → binding, element by element.
VORN_SHELL_DELEGATE(IconArrayBindingFactory, ObjectRef, ObjectRef,
                    ferrox::ArrayRef<ferrox::Ref<UITexture>>, ferrox::StringRef)
VORN_SHELL_DELEGATE(CharactersArrayIconBindingFactory, ObjectRef, ObjectRef,
                    ferrox::ArrayRef<ferrox::Ref<UITexture>>, ferrox::StringRef)
// (targetTexture, progressIndicator) → the icon setter of that texture.
VORN_SHELL_DELEGATE(IconSetterFactory, ObjectRef, ferrox::Ref<UITexture>, ObjectRef)
// (targetTexture, loadedIcon).
VORN_SHELL_DELEGATE(SetIconToTexture, void, ferrox::Ref<UITexture>, ObjectRef)

// A readable value of TMapped over a readable value of TSource: it signals exactly when the
// source signals, and every read maps the source's current value anew (nothing is cached).
template <class TSource, class TMapped>
class ReadableValueMapper final
    : public System::Object,
      public ::Vorn::Tarnwick::UIIoC::Common::ViewModels::IReadableValue<TMapped> {
    FERROX_CLASS(ReadableValueMapper, System::Object)
public:
    using Handler = ::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueChangedHandler;
    using Source = ::Vorn::Tarnwick::UIIoC::Common::ViewModels::ReadableRef<TSource>;
    ObjectRef _source;
    ferrox::Ref<System::Func<TMapped, TSource>> _mappingFunc;

    ReadableValueMapper() = default;
    static ferrox::Ref<ReadableValueMapper> New(Source source,
                                                ferrox::Ref<System::Func<TMapped, TSource>> map) {
        if (!source)
            ferrox::corlib::ThrowArgumentNull("source");
        if (!map)
            ferrox::corlib::ThrowArgumentNull("mappingFunc");
        ferrox::Ref<ReadableValueMapper> m = ferrox::New<ReadableValueMapper>();
        m->_source = source.Object();
        m->m_Source = source.Get();
        m->_mappingFunc = std::move(map);
        return m;
    }
    void add_onValueChanged(ferrox::Ref<Handler> listener) override {
        m_Source->add_onValueChanged(std::move(listener));
    }
    void remove_onValueChanged(ferrox::Ref<Handler> listener) override {
        m_Source->remove_onValueChanged(std::move(listener));
    }
    TMapped get_value() override { return _mappingFunc->Invoke(m_Source->get_value()); }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ReadableValueMapper, TSource, TMapped>(
            kAssetNamespace, "ReadableValueMapper`2");
    }

private:
    ::Vorn::Tarnwick::UIIoC::Common::ViewModels::IReadableValue<TSource>* m_Source = nullptr;
};

template <class TSource, class TMapped>
void ReadableValueMapper<TSource, TMapped>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_source", static_cast<std::uint32_t>(offsetof(ReadableValueMapper, _source)),
                     ferrox::TypeOf<ObjectRef>(), ferrox::kFieldPrivate);
    builder.AddField(
        "_mappingFunc", static_cast<std::uint32_t>(offsetof(ReadableValueMapper, _mappingFunc)),
        ferrox::TypeOf<ferrox::Ref<System::Func<TMapped, TSource>>>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset

FERROX_GENERIC_SLOT2(Vorn::Tarnwick::UIIoC::Game::Common::Asset::ReadableValueMapper)

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mappers {

inline constexpr const char* kMappersNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Mappers";

// The localized name of a core stat.
VORN_SHELL_DELEGATE(CoreStatMapper, ferrox::StringRef, Tarnwick::Game::Model::Enums::CoreStat)
// The colour that marks a rarity.
VORN_SHELL_DELEGATE(RarityToColor, OndraEngine::Color, Tarnwick::Game::Model::Enums::Rarity)

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mappers

namespace Vorn::Tarnwick::UIIoC::Game::Common {
void RegisterAssetFactoryClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Common
