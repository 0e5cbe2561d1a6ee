/*
 * Connects a step card's widgets to its view model and shades them through copied materials. Wire
 * pairs the view model's readables with small callbacks that write a label, sprite or group.
 * Shading runs apart from that: OverrideMaterials fills _materials, and SetShadeFactor walks that
 * list, so it has no effect until the materials have been overridden.
 */
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"

#include "UI/Animation/Materials/MaterialComponents.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "engine-api/Textures/Texture.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards {

namespace Bindings = UIIoC::Common::Views::Bindings;
using CardView = PvpStepCardView;
using Vorn::UIAnimation::IOverridableMaterial;

namespace {

// The callback is a plain function pointer bound to the card, so the lambdas passed in capture
// nothing (hence their leading +) and get the card as their first argument.
template <class T> void BindCard(CardView& view, Readable<T> value, void (*show)(CardView*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<CardView>(&view), show), std::move(value)));
}

// Works for a widget type W that has get_dynamicMaterial and set_overrideMaterial. Without a
// source material nothing is touched and nothing is added to the list.
template <class W>
void Override(CardView& card, const ferrox::Ref<OndraEngine::Material>& source,
              std::vector<ferrox::Ref<OndraEngine::Component>>& out, bool needsDynamic) {
    if (!source)
        return;
    for (const ferrox::Ref<W>& widget : card.GetComponentsInChildren<W>()) {
        if (!widget)
            continue;
        // One copy per widget, because the main texture set below differs from widget to widget.
        ferrox::Ref<OndraEngine::Material> copy = Vorn::UIAnimation::CopyMaterial(source.Get());
        ferrox::Ref<OndraEngine::Material> drawn = widget->get_dynamicMaterial();
        // A widget that already draws hands its texture to the copy. With no draw material yet,
        // needsDynamic decides: false clears the copy's texture, true leaves the one that came
        // with the source.
        if (drawn || !needsDynamic)
            copy->set_mainTexture(drawn ? drawn->get_mainTexture().Get() : nullptr);
        widget->set_overrideMaterial(copy);
        out.push_back(ferrox::Ref<OndraEngine::Component>(widget.Get()));
    }
}

} // namespace

FERROX_DESCRIBE(PvpStepCardView) {
    VORN_PVPSTEPCARDVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OverrideMaterials);
    FERROX_METHOD(builder, SetShadeFactor, ferrox::kMethodVirtual);
}

void PvpStepCardView::Wire() {
    const ferrox::Ref<IStepCardViewModel> vm = get_viewModel();
    BindCard<bool>(
        *this, vm->isSuccess(), +[](CardView* v, bool b) { v->ShowSuccess(b); });
    // Factory and image are checked once, when the card is wired, and the factory may also answer
    // with no binding, in which case nothing is added.
    if (_textureBindingFactory && ActionImage)
        if (auto picture =
                _textureBindingFactory->Invoke(vm->actionIcon().Object(), ActionImage,
                                               ferrox::NewString("Missions/StatusUpdateCards/")))
            AddBinding(std::move(picture));
    BindCard<std::int32_t>(
        *this, vm->moneyObtained(),
        +[](CardView* v, std::int32_t n) { ShowSigned(v->OutcomeMoneyLabel, n); });
    BindCard<std::int32_t>(
        *this, vm->influenceGained(),
        +[](CardView* v, std::int32_t n) { ShowSigned(v->OutcomeInfluenceLabel, n); });
    BindCard<ferrox::StringRef>(
        *this, vm->influenceIcon(), +[](CardView* v, ferrox::StringRef s) {
            if (v->OutcomeInfluenceIcon)
                v->OutcomeInfluenceIcon->set_spriteName(std::move(s));
        });
    BindCard<std::int32_t>(
        *this, vm->xpGained(),
        +[](CardView* v, std::int32_t n) { ShowSigned(v->OutcomeXPLabel, n); });
    BindCard<std::int32_t>(
        *this, vm->energyGained(),
        +[](CardView* v, std::int32_t n) { ShowSigned(v->OutcomeEnergyLabel, n); });
}

// The two groups are opposites, and either may be absent without affecting the other.
void PvpStepCardView::ShowSuccess(bool success) {
    if (SuccessGroup)
        SuccessGroup->SetActive(success);
    if (FailGroup)
        FailGroup->SetActive(!success);
}

void PvpStepCardView::ShowSigned(const ferrox::Ref<UILabel>& label, std::int32_t value) {
    if (label)
        label->set_text(ferrox::NewString(SignedFormat(value)));
}

// Appends to _materials without clearing it, so OverriddenCount adds up over repeated calls.
void PvpStepCardView::OverrideMaterials() {
    Override<Vorn::UIAnimation::UISpriteCustom>(*this, RewardMaterial, _materials, false);
    Override<Vorn::UIAnimation::UITextureCustom>(*this, RewardMaterial, _materials, true);
    Override<Vorn::UIAnimation::UILabelCustom>(*this, RewardMaterialText, _materials, false);
}

void PvpStepCardView::SetShadeFactor(float factor) {
    const ferrox::StringRef name = ferrox::NewString("_Factor");
    for (const auto& component : _materials) {
        // The list holds plain components so that sprites, textures and labels can share it; the
        // cast gets back to their material methods. A reference may outlast the engine object
        // behind it, hence the IsAlive test.
        auto* widget = dynamic_cast<IOverridableMaterial*>(component.Get());
        if (!widget || !OndraEngine::IsAlive(component))
            continue;
        if (auto drawn = widget->get_dynamicMaterial())
            drawn->SetFloat(name.Get(), factor);
        if (auto over = widget->get_overrideMaterial())
            over->SetFloat(name.Get(), factor);
    }
}

void RegisterPvpStepCardViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PvpStepCardView>(image, kStepCardsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards
