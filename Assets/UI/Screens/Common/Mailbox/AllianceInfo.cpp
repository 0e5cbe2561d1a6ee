/*
 * Feeds a small alliance panel from a digest object: the view model turns the digest's summary
 * into cached readable values, and the view binds those values to labels and a texture. Creating
 * the view model subscribes it to the digest and requests a summary when none is valid. When the
 * summary arrives, the digest's event makes the view model signal a change, and the Read methods
 * go back to the digest for fresh data. The view needs its texture factory from Setup before Wire
 * runs, or the banner is not bound.
 */
#include "UI/Screens/Common/Mailbox/AllianceInfo.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceOld {

namespace {

using UIIoC::Common::Views::Bindings::ReadableBinding;

// The digest is stored as a plain object, so each use casts it again. A null reference and an
// object of another type both give null, so callers need one check. The pointer is borrowed and
// lives only as long as the reference it came from.
Services::IAllianceDigest* DigestOf(const ferrox::Ref<System::Object>& digest) {
    return dynamic_cast<Services::IAllianceDigest*>(digest.Get());
}

// The digest's alliance information while its summary is valid, else null.
ferrox::Ref<Services::AllianceInfo> SummaryOf(const ferrox::Ref<System::Object>& digest) {
    // Validity is tested before GetInfo, so the readers have a single null case that leads to
    // their fallbacks.
    Services::IAllianceDigest* typed = DigestOf(digest);
    return typed && typed->HasValidSummary() ? typed->GetInfo() : nullptr;
}

// A null text is written as an empty string, so the label's former text is cleared instead of left
// standing. A label that is not assigned is skipped.
void SetPanelLabel(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

} // namespace

FERROX_DESCRIBE(IAllianceInfoViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AllianceInfoViewModel) {
    // The field list is one macro used twice, here to record the fields and in the class to
    // declare them. The methods below are listed by hand and are the ones this class passes to
    // delegates.
    VORN_ALLIANCEINFOVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadIcon);
    FERROX_METHOD(builder, ReadAllianceName);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadMemberCount);
    FERROX_METHOD(builder, HandleSummarySynced);
}

ferrox::Ref<AllianceInfoViewModel> AllianceInfoViewModel::New(ferrox::Ref<System::Object> digest) {
    Services::IAllianceDigest* typed = DigestOf(digest);
    // A non-null object of the wrong type ends here too, because the failed cast looks the same as
    // null.
    if (!typed)
        ferrox::corlib::ThrowArgumentNull("digest");
    ferrox::Ref<AllianceInfoViewModel> vm = ferrox::New<AllianceInfoViewModel>();
    // The pointer in typed stays valid after this move, since the view model now holds the same
    // object.
    vm->_digest = std::move(digest);
    // Subscribing comes before the request, so a summary delivered during RequestSummary itself is
    // still noticed.
    typed->add_OnSummarySynced(
        System::Action<>::Create<&AllianceInfoViewModel::HandleSummarySynced>(vm));
    if (!typed->HasValidSummary())
        typed->RequestSummary();
    return vm;
}

void AllianceInfoViewModel::OnDestroyed() {
    // The delegate was not stored, so an equal one is built from the same method and target. Both
    // must match the pair used in New, or the handler stays subscribed.
    if (Services::IAllianceDigest* typed = DigestOf(_digest))
        typed->remove_OnSummarySynced(
            System::Action<>::Create<&AllianceInfoViewModel::HandleSummarySynced>(
                ferrox::Ref<AllianceInfoViewModel>(this)));
    IAllianceInfoViewModel::OnDestroyed();
}

// Copies nothing from the digest; it only signals, and the readers fetch the current summary
// themselves.
void AllianceInfoViewModel::HandleSummarySynced() {
    SignalStuffThatChanged();
}

// No valid summary, a null banner and a banner of length 0 all give kDefaultBanner.
ferrox::StringRef AllianceInfoViewModel::ReadIcon() {
    const ferrox::Ref<Services::AllianceInfo> info = SummaryOf(_digest);
    const ferrox::StringRef banner = info ? info->GetBanner() : nullptr;
    return banner && banner->GetLength() > 0 ? banner : ferrox::NewString(kDefaultBanner);
}

// The raw pointer comes from a temporary string reference, which lives until the full expression
// ends and so outlasts the EscapedText call.
ferrox::StringRef AllianceInfoViewModel::ReadAllianceName() {
    const ferrox::Ref<Services::AllianceInfo> info = SummaryOf(_digest);
    return Common::Chat::EscapedText(info ? info->GetDisplayName().Get() : nullptr);
}

ferrox::StringRef AllianceInfoViewModel::ReadDescription() {
    const ferrox::Ref<Services::AllianceInfo> info = SummaryOf(_digest);
    return Common::Chat::EscapedText(info ? info->GetDescription().Get() : nullptr);
}

// A result of 0 can mean that no summary is valid yet, not just that the count is zero.
std::int32_t AllianceInfoViewModel::ReadMemberCount() {
    const ferrox::Ref<Services::AllianceInfo> info = SummaryOf(_digest);
    return info ? info->GetMembersCount() : 0;
}

// Defines one accessor that wraps its reader in a cached value: the memberCount entry yields
// memberCount(), which caches ReadMemberCount. The type given must be the reader's return type.
#define VORN_PANEL_CACHE(T_, Name_, Reader_)                                                       \
    Readable<T_> AllianceInfoViewModel::Name_() {                                                  \
        return Cache<T_>(System::Func<T_>::Create<&AllianceInfoViewModel::Reader_>(                \
            ferrox::Ref<AllianceInfoViewModel>(this)));                                            \
    }
VORN_PANEL_CACHE(ferrox::StringRef, icon, ReadIcon)
VORN_PANEL_CACHE(ferrox::StringRef, allianceName, ReadAllianceName)
VORN_PANEL_CACHE(ferrox::StringRef, description, ReadDescription)
VORN_PANEL_CACHE(std::int32_t, memberCount, ReadMemberCount)
#undef VORN_PANEL_CACHE

Readable<std::int32_t> AllianceInfoViewModel::battleRank() {
    // The exception comes from the call itself, not from reading a value later, so a view that
    // bound this would fail while wiring.
    ferrox::Throw<System::NotImplementedException>("The alliance panel has no battle rank.");
}
Readable<bool> AllianceInfoViewModel::canEditAlliance() {
    ferrox::Throw<System::NotImplementedException>("The alliance panel has no edit right.");
}

FERROX_DESCRIBE(AllianceInfoView) {
    VORN_ALLIANCEINFOVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowDescription);
    FERROX_METHOD(builder, ShowMembers);
}

// Only stores the factory. Wire reads it once, so a factory set later does not affect bindings
// already made.
void AllianceInfoView::Setup(
    ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void AllianceInfoView::Wire() {
    const ferrox::Ref<AllianceInfoView> self(this);
    const ferrox::Ref<IAllianceInfoViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceInfoView::ShowName>(self),
        vm->allianceName()));
    // Without a description label the value is never requested. The name and count are bound
    // regardless and rely on the null check in SetPanelLabel.
    if (descriptionLabel)
        AddBinding(ReadableBinding<ferrox::StringRef>::New(
            System::Action<ferrox::StringRef>::Create<&AllianceInfoView::ShowDescription>(self),
            vm->description()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&AllianceInfoView::ShowMembers>(self),
        vm->memberCount()));
    // The banner needs both the factory and a texture, and a null binding from the factory is not
    // added.
    if (_textureBindingFactory && bannerTexture)
        if (ferrox::Ref<System::Object> binding = _textureBindingFactory->Invoke(
                vm->icon().Object(), bannerTexture, ferrox::NewString("Banners/")))
            AddBinding(binding);
}

void AllianceInfoView::ShowName(ferrox::StringRef name) {
    SetPanelLabel(allianceNameLabel, std::move(name));
}
void AllianceInfoView::ShowDescription(ferrox::StringRef text) {
    SetPanelLabel(descriptionLabel, std::move(text));
}
void AllianceInfoView::ShowMembers(std::int32_t count) {
    SetPanelLabel(membersCountLabel, ferrox::NewString(std::to_string(count)));
}

void RegisterAllianceInfoClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAllianceInfoViewModel>(image, kAllianceOldNamespace);
    ferrox::RegisterClass<AllianceInfoViewModel>(image, kAllianceOldNamespace);
    ferrox::RegisterClass<AllianceInfoView>(image, kAllianceOldNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceOld
