// The help dialog's view models: the dialog lists the help sections of the reference data in
// their sort order, each section its help texts; the topics form an accordion (at most one is
// expanded), and the dialog opens with the first help text carrying the start link expanded.
#pragma once

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Help {

// HelpViews.cpp registers its view classes under this same name, so a change here renames those
// classes for any lookup by namespace too.
inline constexpr const char* kHelpNamespace = "Vorn.Tarnwick.UIIoC.Game.Help";

using HelpSectionRef = Tarnwick::Game::Model::Reference::Game::HelpSectionRef;
using HelpTextRef = Tarnwick::Game::Model::Reference::Game::HelpTextRef;
using HelpTextLink = Tarnwick::Game::Model::Enums::HelpTextLink;
// The read side of a value that views bind to. The topic view wraps the writable holder from
// isExpanded() in a Readable<bool> so that its binding sees just this side.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Expanded = UIIoC::Common::ViewModels::ValueHolder<bool>;

// The handler alias below names this interface, and the interface's own methods take that handler,
// so one of the two has to be declared ahead of the other.
class IHelpTopicViewModel;
// (topic) → raised by a topic whenever its expanded flag changes.
using ExpandedToggledHandler = System::Action<ferrox::Ref<IHelpTopicViewModel>>;

// What a topic view works against. Title, text and the expanded flag reach the view through
// bindings, and the view's button calls ToggleExpanded; the view keeps no expanded state of its
// own apart from what it draws.
class IHelpTopicViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHelpTopicViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHelpTopicViewModel() = default;
    virtual void add_OnExpandedToggled(ferrox::Ref<ExpandedToggledHandler> handler) = 0;
    virtual void remove_OnExpandedToggled(ferrox::Ref<ExpandedToggledHandler> handler) = 0;
    virtual ferrox::StringRef id() = 0;
    // The view writes this in upper case and shows an empty string for null, so an implementation
    // may return the name as it is stored.
    virtual Readable<ferrox::StringRef> title() = 0;
    // Null is allowed: the view shows an empty string and counts it as one line when it works out
    // its height.
    virtual Readable<ferrox::StringRef> text() = 0;
    // Two-way: a view may write it.
    virtual ferrox::Ref<Expanded> isExpanded() = 0;
    // Takes no argument because it is hooked straight to the view's button. The result comes back
    // to the view through isExpanded(), which is also how a collapse caused by another topic
    // arrives.
    virtual void ToggleExpanded() = 0;
};

using TopicCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<HelpTextRef>,
                                                  ferrox::Ref<IHelpTopicViewModel>>;

// What a section view works against: a heading and a collection that pairs each help text with its
// topic view model. The view builds one child view for each element through its binding.
class IHelpSectionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHelpSectionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHelpSectionViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual ferrox::Ref<TopicCollection> topics() = 0;
};

using SectionCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<HelpSectionRef>,
                                                  ferrox::Ref<IHelpSectionViewModel>>;

// What the dialog view works against. The view reads topicToScrollTo() when it is wired and again
// each time it is enabled, so the value has to stay readable after the dialog has first opened.
class IHelpViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHelpViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHelpViewModel() = default;
    virtual ferrox::Ref<SectionCollection> sections() = 0;
    // The topic to scroll to when the dialog opens; null when there is none.
    virtual Readable<ferrox::Ref<IHelpTopicViewModel>> topicToScrollTo() = 0;
    virtual void Close() = 0;
};

// HelpViewModel.SectionFactory: (section) → its view model.
VORN_SHELL_DELEGATE(SectionFactory, ferrox::Ref<IHelpSectionViewModel>, ferrox::Ref<HelpSectionRef>)
// HelpSectionViewModel.TopicFactory: (help text) → its view model.
VORN_SHELL_DELEGATE(TopicFactory, ferrox::Ref<IHelpTopicViewModel>, ferrox::Ref<HelpTextRef>)

using SectionList = System::Collections::Generic::List<ferrox::Ref<HelpSectionRef>>;
using TextList = System::Collections::Generic::List<ferrox::Ref<HelpTextRef>>;

// Applied inside the class with FERROX_DECLARE_FIELD, so an entry here is a member of the class.
// _reference is held as a plain Object although New expects an IReference, so code that queries it
// needs a cast. _startTopic is a string, whereas New receives the enum value.
#define VORN_HELPVIEWMODEL_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::String>, _startTopic, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::SectionFactory>, _sectionFactory,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

// The root of the tree: it makes sections through the factory it was given and does not name the
// concrete section class, which lets the caller decide how sections and their topics are built.
class HelpViewModel final : public IHelpViewModel {
    FERROX_CLASS(HelpViewModel, IHelpViewModel)
public:
    VORN_HELPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HelpViewModel() = default;
    // reference: an IReference (ArgumentNullException without one, or without a section
    // factory); close may be null. Builds every section and topic, then expands the first help
    // text (in reference order) whose link is startTopic.
    static ferrox::Ref<HelpViewModel> New(ferrox::Ref<System::Object> reference,
                                          HelpTextLink startTopic,
                                          ferrox::Ref<SectionFactory> sectionFactory,
                                          ferrox::Ref<System::Action<>> close);

    ferrox::Ref<SectionCollection> sections() override;
    Readable<ferrox::Ref<IHelpTopicViewModel>> topicToScrollTo() override;
    void Close() override;

    ferrox::StringRef startTopic() const { return _startTopic; }
    ferrox::Ref<SectionList> QuerySections();
    ferrox::Ref<IHelpSectionViewModel> MakeSection(ferrox::Ref<HelpSectionRef> section);
    // Compares identity, not content: two distinct refs with the same name are different sections,
    // while two null refs count as the same.
    static bool SameSection(ferrox::Ref<HelpSectionRef> a, ferrox::Ref<HelpSectionRef> b) {
        return a.Get() == b.Get();
    }
    // Static, so it can work on the section alone and cannot reach the dialog's fields; the same
    // holds for DestroyTopic in the section class.
    static void DestroySection(ferrox::Ref<IHelpSectionViewModel> section);
    // The accordion: an expanded topic collapses every other one.
    void HandleExpandedToggled(ferrox::Ref<IHelpTopicViewModel> topic);
    ferrox::Ref<IHelpTopicViewModel> FindStartTopic();
};

#define VORN_HELPSECTIONVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::HelpSectionRef>, _section,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::TopicFactory>, _topicFactory,               \
      ferrox::kFieldPrivate)

// One section of the dialog. It reads its heading from the section ref and gets its topics from
// the topic factory, so it stays unaware of who listens to them.
class HelpSectionViewModel final : public IHelpSectionViewModel {
    FERROX_CLASS(HelpSectionViewModel, IHelpSectionViewModel)
public:
    VORN_HELPSECTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HelpSectionViewModel() = default;
    // ArgumentNullException without a reference, section or topic factory.
    static ferrox::Ref<HelpSectionViewModel> New(ferrox::Ref<System::Object> reference,
                                                 ferrox::Ref<HelpSectionRef> section,
                                                 ferrox::Ref<TopicFactory> topicFactory);

    Readable<ferrox::StringRef> name() override;
    ferrox::Ref<TopicCollection> topics() override;

    // Reads through to the section ref on every call and keeps no copy. There is no null check
    // because New refuses a missing section.
    ferrox::StringRef ReadName() { return _section->get_name(); }
    ferrox::Ref<TextList> QueryTopics();
    // The factory's result is handed on unchecked, so a factory that returns null puts a null
    // topic into the caller's hands. The factory itself cannot be missing after New.
    ferrox::Ref<IHelpTopicViewModel> MakeTopic(ferrox::Ref<HelpTextRef> topic) {
        return _topicFactory->Invoke(std::move(topic));
    }
    // Identity again: two help texts with equal titles remain separate topics.
    static bool SameTopic(ferrox::Ref<HelpTextRef> a, ferrox::Ref<HelpTextRef> b) {
        return a.Get() == b.Get();
    }
    static void DestroyTopic(ferrox::Ref<IHelpTopicViewModel> topic);
};

// _isExpanded is the one holder of the flag, shared with everyone who calls isExpanded().
// OnExpandedToggled stores the handlers behind the add and remove methods.
#define VORN_HELPTOPICVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::HelpTextRef>, _help, ferrox::kFieldPrivate) \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::Expanded>, _isExpanded,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Help::ExpandedToggledHandler>, OnExpandedToggled, \
      ferrox::kFieldPrivate)

class HelpTopicViewModel final : public IHelpTopicViewModel {
    FERROX_CLASS(HelpTopicViewModel, IHelpTopicViewModel)
public:
    VORN_HELPTOPICVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HelpTopicViewModel() = default;
    // Collapsed at first; ArgumentNullException without a help text.
    static ferrox::Ref<HelpTopicViewModel> New(ferrox::Ref<HelpTextRef> help);

    void add_OnExpandedToggled(ferrox::Ref<ExpandedToggledHandler> handler) override;
    void remove_OnExpandedToggled(ferrox::Ref<ExpandedToggledHandler> handler) override;
    ferrox::StringRef id() override { return _help->id; }
    Readable<ferrox::StringRef> title() override;
    Readable<ferrox::StringRef> text() override;
    // Returns the holder itself, not its current value: writing to it changes this topic, and it
    // must exist before a view is bound.
    ferrox::Ref<Expanded> isExpanded() override { return _isExpanded; }
    // The first call on a new topic turns false into true, the next turns it back. It writes
    // through the holder, just as a view would, so both kinds of change take the same path.
    void ToggleExpanded() override { _isExpanded->set_value(!_isExpanded->get_value()); }

    // The title is the help text's name and the body its description; both are read afresh on each
    // call.
    ferrox::StringRef ReadTitle() { return _help->get_name(); }
    ferrox::StringRef ReadText() { return _help->get_description(); }
    void HandleExpandedChanged();

protected:
    void OnDestroyed() override;
};

void RegisterHelpViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Help
