/*
 * Loads the icon of a texture widget, covers the wait with a fallback and a progress indicator,
 * and writes the arrived picture into the widget. SetIcon drops the previous request, asks the
 * factory for a load and subscribes to it; OnFinished then either logs the error or passes the
 * icon to the setter delegate and hides the indicator. The load in _iconAsset identifies the
 * current request, so a callback from any other load is ignored. The free functions at the end
 * write an Icon into a UITexture, each of the human variants building on the one before it.
 */
#include "UI/Shell/Icons/IconSetter.h"

#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

using OndraEngine::IsAlive;
using OndraEngine::Vector3;

FERROX_DESCRIBE(IProgressIndicator) {}
FERROX_DESCRIBE(IIconSetter) {}

FERROX_DESCRIBE(ProgressIndicator) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IProgressIndicator>());
    VORN_PROGRESSINDICATOR_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<ProgressIndicator> ProgressIndicator::New(ferrox::Ref<OndraEngine::Object> prefab) {
    ferrox::Ref<ProgressIndicator> indicator = ferrox::New<ProgressIndicator>();
    indicator->_prefab = std::move(prefab);
    return indicator;
}

namespace {

// The box of every widget under `root`, in root's own space: (min, max).
std::pair<Vector3, Vector3> WidgetBounds(OndraEngine::GameObject* root) {
    // The box starts inverted, so the first corner replaces both ends. If no live widget is found,
    // lo.x stays above hi.x and the test after the loop returns a zero box instead of infinities.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3 lo{inf, inf, inf};
    Vector3 hi{-inf, -inf, -inf};
    ferrox::Ref<OndraEngine::Transform> space = root->get_transform();
    for (const auto& widget : root->GetComponentsInChildren<UIWidget>(true)) {
        if (!IsAlive(widget))
            continue;
        ferrox::Ref<OndraEngine::Transform> t = widget->get_transform();
        for (const Vector3& corner : widget->get_localCorners()) {
            // Corners are in the widget's own space, so they go through world space into root's.
            // The box therefore leaves out root's own scale, which lets ShowProgress use its ratio
            // directly as the new local scale.
            const Vector3 p = space->InverseTransformPoint(t->TransformPoint(corner));
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    if (lo.x > hi.x)
        return {{0, 0, 0}, {0, 0, 0}};
    return {lo, hi};
}

} // namespace

void ProgressIndicator::ShowProgress(ferrox::Ref<UIWidget> parent) {
    // The test is for a live object, not just a set reference: an indicator that was destroyed
    // together with its surroundings does not stop a new one from being made.
    if (IsAlive(_progressObject) || !IsAlive(parent))
        return;
    auto prefab = OndraEngine::As<OndraEngine::GameObject>(_prefab.Get());
    if (!IsAlive(prefab))
        return;
    ferrox::Ref<OndraEngine::GameObject> parentObject = parent->get_gameObject();
    ferrox::Ref<OndraEngine::GameObject> shown =
        NGUITools::AddChild(parentObject.Get(), prefab.Get());
    NGUITools::SetChildLayer(shown->get_transform().Get(), parentObject->get_layer());
    // Every widget of the indicator gets the same depth, whatever depths the prefab gave them;
    // with a parent at depth 5 they all end at 6.
    for (const auto& widget : shown->GetComponentsInChildren<UIWidget>(true))
        if (IsAlive(widget))
            widget->set_depth(parent->get_depth() + 1);
    // Corner 0 is the bottom left, so adding half the size finds the centre whatever the parent's
    // pivot is. A corner at (-50, -20) with a size of 100 by 40 gives (0, 0).
    const Vector3 corner = parent->get_localCorners()[0];
    shown->get_transform()->set_localPosition(
        {corner.x + parent->get_width() * 0.5f, corner.y + parent->get_height() * 0.5f, corner.z});
    shown->SetActive(true);
    const auto [lo, hi] = WidgetBounds(shown.Get());
    // The tighter side decides: a 200 by 50 indicator in a 100 by 40 parent gives min(0.5, 0.8), a
    // scale of 0.5. With a zero box the float division gives no ratio below 1, so the scale is
    // left alone.
    const float ratio = std::min(static_cast<float>(parent->get_width()) / (hi.x - lo.x),
                                 static_cast<float>(parent->get_height()) / (hi.y - lo.y));
    if (ratio < 1.0f)
        shown->get_transform()->set_localScale({ratio, ratio, 1.0f});
    _progressObject = shown;
}

void ProgressIndicator::HideProgress() {
    if (_progressObject)
        OndraEngine::Object::Destroy(_progressObject.Get());
    _progressObject = nullptr;
}

FERROX_DESCRIBE(IconSetter) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IIconSetter>());
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_ICONSETTER_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<IconSetter> IconSetter::New(ferrox::Ref<UITexture> target,
                                        ferrox::Ref<IconAssetFactory> iconAssetFactory,
                                        ferrox::Ref<System::Object> progressIndicator,
                                        ferrox::Ref<SetIconToTexture> iconToTextureSetter) {
    ferrox::Ref<IconSetter> setter = ferrox::New<IconSetter>();
    setter->_targetTexture = std::move(target);
    setter->_iconAssetFactory = std::move(iconAssetFactory);
    setter->_progressIndicator = std::move(progressIndicator);
    setter->_iconToTextureSetter = std::move(iconToTextureSetter);
    return setter;
}

IProgressIndicator* IconSetter::Indicator() {
    // Null both for a missing indicator and for an object without the interface; the callers then
    // simply show no progress.
    return dynamic_cast<IProgressIndicator*>(_progressIndicator.Get());
}

void IconSetter::StopListening() {
    // The listener has to be removed with the same callback object that was added, which is why
    // _listener is kept beside the load.
    if (_iconAsset && _listener)
        _iconAsset->remove_finished(_listener);
    _iconAsset = nullptr;
    _listener = {};
}

void IconSetter::SetIcon(System::String* iconid, System::String* iconType,
                         ferrox::Ref<Icon> fallbackIcon) {
    // Comes before the factory call, so the older request is abandoned even if the factory throws.
    StopListening();
    if (!_iconAssetFactory)
        ferrox::RaiseNullReference();
    std::shared_ptr<IconLoad> load = LoadOf<IconOperation>(
        _iconAssetFactory->Invoke(ferrox::StringRef(iconid), ferrox::StringRef(iconType)));
    if (!load)
        ferrox::corlib::ThrowInvalidOperation("The icon asset factory gave no icon load");
    if (!load->isFinished()) {
        SetIcon(fallbackIcon);
        if (IProgressIndicator* indicator = Indicator())
            indicator->ShowProgress(_targetTexture);
    }
    // Both fields must be set before add_finished: a load that has already finished reports at
    // once, and OnFinished would take it for an abandoned one if _iconAsset did not match yet.
    _iconAsset = load;
    // The load's listener list must not keep the setter alive; once the setter is gone the
    // callback does nothing.
    ferrox::WeakRef<IconSetter> weak{ferrox::Ref<IconSetter>(this)};
    _listener = AOps::Callback([weak, load] {
        if (ferrox::Ref<IconSetter> self = weak.Lock())
            self->OnFinished(load);
    });
    load->add_finished(_listener);
}

void IconSetter::OnFinished(const std::shared_ptr<IconLoad>& load) {
    if (load != _iconAsset)
        return; // abandoned by a newer request
    // The request is closed before its outcome is handled, so pending() is already null when the
    // error is logged or the setter delegate runs.
    _iconAsset = nullptr;
    _listener = {};
    if (AOps::Error error = load->exception()) {
        OndraEngine::Debug::LogException(error.Get());
        return;
    }
    SetIcon(load->result());
    if (IProgressIndicator* indicator = Indicator())
        indicator->HideProgress();
}

void IconSetter::SetIcon(ferrox::Ref<Icon> icon) {
    // The widget may have been destroyed while the icon was loading; the icon is then dropped
    // without an error.
    if (!IsAlive(_targetTexture))
        return;
    if (!_iconToTextureSetter)
        ferrox::RaiseNullReference();
    _iconToTextureSetter->Invoke(_targetTexture, icon);
}

void IconSetter::Dispose() {
    StopListening();
    if (IProgressIndicator* indicator = Indicator())
        indicator->HideProgress();
}

UIBasicSpriteFlip GetFlip(bool flipX, bool flipY) {
    if (flipX && flipY)
        return UIBasicSpriteFlip::Both;
    if (flipX)
        return UIBasicSpriteFlip::Horizontally;
    if (flipY)
        return UIBasicSpriteFlip::Vertically;
    return UIBasicSpriteFlip::Nothing;
}

namespace {

void Check(UITexture* target, Icon* icon) {
    if (!target || !icon)
        ferrox::RaiseNullReference();
}

} // namespace

void SetTextureOnly(UITexture* target, Icon* icon) {
    Check(target, icon);
    target->set_mainTexture(icon->texture);
}

void SetDefault(UITexture* target, Icon* icon) {
    Check(target, icon);
    const IconDescription& d = icon->iconDescription;
    target->set_mainTexture(icon->texture);
    // The description holds edges while Rect takes an origin and a size: left 0.25, right 0.75,
    // bottom 0.5 and top 1 become (0.25, 0.5, 0.5, 0.5).
    target->set_uvRect(OndraEngine::Rect(d.left, d.bottom, d.right - d.left, d.top - d.bottom));
    target->set_flip(GetFlip(d.flipX, d.flipY));
}

void SetHumanTexture(UITexture* target, Icon* icon, SetIconToTexture* defaultSetter) {
    Check(target, icon);
    if (!defaultSetter)
        ferrox::RaiseNullReference();
    const float aspect = icon->iconDescription.GetCroppedAspect();
    // Computed in double and checked before the cast, since converting a value outside the int32
    // range is undefined. The check also precedes the default setter, so a refused icon leaves the
    // widget untouched.
    const double height = static_cast<double>(target->get_width()) / aspect;
    if (!std::isfinite(aspect) || aspect <= 0.0f || !std::isfinite(height) ||
        std::abs(height) > std::numeric_limits<std::int32_t>::max())
        ferrox::Raise(ferrox::corlib::NewException<System::ArgumentException>(
            "The icon's cropped aspect must be a positive number"));
    defaultSetter->Invoke(ferrox::Ref<UITexture>(target), ferrox::Ref<Icon>(icon));
    // The aspect lock is released first, because a locked widget would tie its height to its width
    // again. The cast drops the fraction: width 100 and aspect 0.75 give a height of 133.
    target->set_keepAspectRatio(UIWidgetAspectRatioSource::Free);
    target->set_height(static_cast<std::int32_t>(height));
}

void SetHumanTextureWithShift(UITexture* target, Icon* icon, SetIconToTexture* defaultSetter) {
    // Runs first because it refuses bad icons by throwing, in which case the widget is not moved.
    // The shift then replaces the local position, including z, rather than adding to it.
    SetHumanTexture(target, icon, defaultSetter);
    target->get_transform()->set_localPosition(
        {icon->iconDescription.horizontalShift, icon->iconDescription.verticalShift, 0.0f});
}

void RegisterIconSetterClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IProgressIndicator>(image, kAssetNamespace);
    ferrox::RegisterInterface<IIconSetter>(image, kAssetNamespace);
    ferrox::RegisterClass<ProgressIndicator>(image, kAssetNamespace);
    ferrox::RegisterClass<IconSetter>(image, kAssetNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
