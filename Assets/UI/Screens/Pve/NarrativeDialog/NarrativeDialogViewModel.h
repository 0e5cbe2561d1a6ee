// The narrative dialog's view model: a scripted conversation played phrase by phrase, with the
// phrase shown on each side (changed only when the view actualizes it during its animation) and
// the speaker on each side (changed at once on advancing). A dialog without phrases cannot be
// played: it logs a warning and asks to close at once.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
class PveDialogPhraseRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using PhraseRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveDialogPhraseRef>;

// Typing time of a speech text: printFactor seconds per character (UTF-16 units, as the label
// counts them).
float TypingDuration(const ferrox::StringRef& text, float printFactor = 0.03f);

// What the narrative dialog's view reads and calls.
class INarrativeDialogViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(INarrativeDialogViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    INarrativeDialogViewModel() = default;
    virtual void add_OnNextPhrase(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnNextPhrase(ferrox::Ref<System::Action<>> handler) = 0;
    virtual Readable<ferrox::StringRef> leftPersonId() = 0;
    virtual Readable<ferrox::StringRef> leftName() = 0;
    virtual Readable<ferrox::StringRef> leftIcon() = 0;
    virtual Readable<ferrox::StringRef> leftText() = 0;
    virtual Readable<ferrox::StringRef> rightPersonId() = 0;
    virtual Readable<ferrox::StringRef> rightName() = 0;
    virtual Readable<ferrox::StringRef> rightIcon() = 0;
    virtual Readable<ferrox::StringRef> rightText() = 0;
    virtual Readable<bool> isLeft() = 0;
    virtual Readable<bool> isLastPhrase() = 0;
    virtual void ActualizePhrase() = 0;
    virtual void Advance() = 0;
    virtual void Close() = 0;
    // True when the dialog has no phrase to play; the view then closes it at once.
    virtual bool IsEmpty() = 0;
};

#define VORN_NARRATIVEDIALOGVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::PveDialogRefRef, _dialogRef, ferrox::kFieldPrivate)      \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog::PhraseRef, _leftPhrase,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog::PhraseRef, _rightPhrase,                \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog::PhraseRef, _currentPhrase,              \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _currentPhraseIndex, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<System::Action<>>, OnNextPhrase, ferrox::kFieldPublic)                           \
    F(bool, _closed, ferrox::kFieldPrivate)

class NarrativeDialogViewModel final : public INarrativeDialogViewModel {
    FERROX_CLASS(NarrativeDialogViewModel, INarrativeDialogViewModel)
public:
    VORN_NARRATIVEDIALOGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>> _leftPersonId,
        _rightPersonId;
    NarrativeDialogViewModel();
    ~NarrativeDialogViewModel() override;
    // info: the play rules (ArgumentNullException without them); dialog may hold no phrase.
    static ferrox::Ref<NarrativeDialogViewModel> New(ferrox::Ref<System::Object> info,
                                                     PveDialogRefRef dialog,
                                                     ferrox::Ref<System::Action<>> onClose);
    void add_OnNextPhrase(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnNextPhrase(ferrox::Ref<System::Action<>> handler) override;
    Readable<ferrox::StringRef> leftPersonId() override { return _leftPersonId; }
    Readable<ferrox::StringRef> leftName() override;
    Readable<ferrox::StringRef> leftIcon() override;
    Readable<ferrox::StringRef> leftText() override;
    Readable<ferrox::StringRef> rightPersonId() override { return _rightPersonId; }
    Readable<ferrox::StringRef> rightName() override;
    Readable<ferrox::StringRef> rightIcon() override;
    Readable<ferrox::StringRef> rightText() override;
    Readable<bool> isLeft() override;
    Readable<bool> isLastPhrase() override;
    void ActualizePhrase() override;
    void Advance() override;
    // The on-close action, once.
    void Close() override;
    bool IsEmpty() override;

    std::int32_t PhraseCount();
    ferrox::StringRef ReadLeftName();
    ferrox::StringRef ReadLeftIcon();
    ferrox::StringRef ReadLeftText();
    ferrox::StringRef ReadRightName();
    ferrox::StringRef ReadRightIcon();
    ferrox::StringRef ReadRightText();
    bool ReadIsLeft();
    bool ReadIsLastPhrase();
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;

private:
    void NextPhrase(bool notify);
};

void RegisterNarrativeDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog
