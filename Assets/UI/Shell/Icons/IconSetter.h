// Showing icons in texture widgets: the progress indicator over a widget whose picture is still
// loading, the icon setter of one widget (a fallback and the indicator while its load is
// pending, the picture once it has arrived; a newer request abandons the older one), and the
// four ways of putting an icon into a widget. Main thread only.
#pragma once

#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Icons/IconOperations.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

class IProgressIndicator {
    FERROX_INTERFACE(IProgressIndicator)
public:
    virtual ~IProgressIndicator() = default;
    virtual void ShowProgress(ferrox::Ref<UIWidget> parent) = 0;
    virtual void HideProgress() = 0;
};

#define VORN_PROGRESSINDICATOR_FIELDS(F)                                                           \
    F(ferrox::Ref<OndraEngine::Object>, _prefab, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<OndraEngine::GameObject>, _progressObject, ferrox::kFieldPrivate)

// One indicator at a time, made from the prefab over the centre of its parent, one depth above
// it and scaled down (never up) to fit it.
class ProgressIndicator final : public System::Object, public IProgressIndicator {
    FERROX_CLASS(ProgressIndicator, System::Object)
public:
    VORN_PROGRESSINDICATOR_FIELDS(FERROX_DECLARE_FIELD)
    ProgressIndicator() = default;
    static ferrox::Ref<ProgressIndicator> New(ferrox::Ref<OndraEngine::Object> prefab);
    void ShowProgress(ferrox::Ref<UIWidget> parent) override;
    void HideProgress() override;
};

class IIconSetter {
    FERROX_INTERFACE(IIconSetter)
public:
    virtual ~IIconSetter() = default;
    virtual void SetIcon(System::String* iconid, System::String* iconType,
                         ferrox::Ref<Icon> fallbackIcon) = 0;
};

#define VORN_ICONSETTER_FIELDS(F)                                                                  \
    F(ferrox::Ref<UITexture>, _targetTexture, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconAssetFactory>,                 \
      _iconAssetFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<System::Object>, _progressIndicator, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::SetIconToTexture>,                 \
      _iconToTextureSetter, ferrox::kFieldPrivate)

class IconSetter final : public System::Object, public IIconSetter, public System::IDisposable {
    FERROX_CLASS(IconSetter, System::Object)
public:
    VORN_ICONSETTER_FIELDS(FERROX_DECLARE_FIELD)
    IconSetter() = default;
    // The indicator is an IProgressIndicator object.
    static ferrox::Ref<IconSetter> New(ferrox::Ref<UITexture> target,
                                       ferrox::Ref<IconAssetFactory> iconAssetFactory,
                                       ferrox::Ref<System::Object> progressIndicator,
                                       ferrox::Ref<SetIconToTexture> iconToTextureSetter);
    // A load already finished shows at once (no fallback, no indicator); a pending one shows
    // the fallback and the indicator until it finishes. A failed load is logged and leaves both.
    void SetIcon(System::String* iconid, System::String* iconType,
                 ferrox::Ref<Icon> fallbackIcon) override;
    // Into the widget through the setter, while the widget still exists.
    void SetIcon(ferrox::Ref<Icon> icon);
    void Dispose() override;
    // The load being waited for (tests).
    const std::shared_ptr<IconLoad>& pending() const { return _iconAsset; }

private:
    void OnFinished(const std::shared_ptr<IconLoad>& load);
    void StopListening();
    IProgressIndicator* Indicator();
    std::shared_ptr<IconLoad> _iconAsset;
    AOps::Callback _listener;
};

// The kit's flip of the two flags.
UIBasicSpriteFlip GetFlip(bool flipX, bool flipY);

// The four setters: "TextureOnly" (the texture alone), "Default" (texture, uv rectangle and
// flip), "HumanSetTexture" ("Default" resolved from `resolveDefault` at each call, then the
// height from the width and the cropped aspect) and "HumanSetTextureWithShift" (also moved by
// the shifts). An icon whose cropped aspect is not a positive number is refused with
// System.ArgumentException rather than divided by.
void SetTextureOnly(UITexture* target, Icon* icon);
void SetDefault(UITexture* target, Icon* icon);
void SetHumanTexture(UITexture* target, Icon* icon, SetIconToTexture* defaultSetter);
void SetHumanTextureWithShift(UITexture* target, Icon* icon, SetIconToTexture* defaultSetter);

void RegisterIconSetterClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
