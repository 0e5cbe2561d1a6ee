#include "UI/Framework/Views/Appearances/Appearances.h"

#include "engine-api/Animation/Animation.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Appearances {

using ViewModels::Listeners::Raise;

namespace {

template <class Builder> void DescribeAppearance(Builder& builder) {
    builder.AddInterface(ferrox::ClassOf<IAppearance>());
}

// Plays the tween group: forwards after two frames, backwards at once.
ferrox::corlib::IteratorTask PlayTweens(ferrox::Ref<UIPlayTween> player, bool forward) {
    if (forward) {
        co_yield nullptr;
        co_yield nullptr;
    }
    player->Play(forward);
}

} // namespace

FERROX_DESCRIBE(IAppearance) {}
FERROX_DESCRIBE(IExclusive) {}

// --- GameObjectAppearance

FERROX_DESCRIBE(GameObjectAppearance) {
    VORN_GAMEOBJECTAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeAppearance(builder);
}

ferrox::Ref<GameObjectAppearance>
GameObjectAppearance::New(ferrox::Ref<OndraEngine::GameObject> gameObject) {
    ferrox::Ref<GameObjectAppearance> a = ferrox::New<GameObjectAppearance>();
    a->_gameObject = std::move(gameObject);
    return a;
}

void GameObjectAppearance::Open() {
    ferrox::Ref<GameObjectAppearance> keep(this);
    Raise(onOpening);
    _gameObject->SetActive(true);
    Raise(onOpened);
}

void GameObjectAppearance::Close() {
    ferrox::Ref<GameObjectAppearance> keep(this);
    Raise(onClosing);
    _gameObject->SetActive(false);
    Raise(onClosed);
}

void GameObjectAppearance::Destroy() {
    ferrox::Ref<GameObjectAppearance> keep(this);
    if (OndraEngine::IsAlive(_gameObject))
        DestructibleFerroxBehaviour::Destroy(_gameObject.Get());
    Raise(onDestroyed);
}

// --- FerroxBehaviourAppearance

FERROX_DESCRIBE(FerroxBehaviourAppearance) {
    VORN_FERROXBEHAVIOURAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeAppearance(builder);
}

ferrox::Ref<FerroxBehaviourAppearance>
FerroxBehaviourAppearance::New(ferrox::Ref<OndraEngine::Behaviour> behaviour) {
    ferrox::Ref<FerroxBehaviourAppearance> a = ferrox::New<FerroxBehaviourAppearance>();
    a->_monoBehaviour = std::move(behaviour);
    return a;
}

void FerroxBehaviourAppearance::Open() {
    ferrox::Ref<FerroxBehaviourAppearance> keep(this);
    Raise(onOpening);
    _monoBehaviour->set_enabled(true);
    Raise(onOpened);
}

void FerroxBehaviourAppearance::Close() {
    ferrox::Ref<FerroxBehaviourAppearance> keep(this);
    Raise(onClosing);
    _monoBehaviour->set_enabled(false);
    Raise(onClosed);
}

void FerroxBehaviourAppearance::Destroy() {
    ferrox::Ref<FerroxBehaviourAppearance> keep(this);
    if (OndraEngine::IsAlive(_monoBehaviour)) {
        ferrox::Ref<DestructibleFerroxBehaviour> view =
            _monoBehaviour->GetComponent<DestructibleFerroxBehaviour>();
        if (OndraEngine::IsAlive(view))
            view->Destroy();
        OndraEngine::Object::Destroy(_monoBehaviour.Get());
    }
    Raise(onDestroyed);
}

// --- AnimatedAppearance

FERROX_DESCRIBE(AnimatedAppearance) {
    VORN_ANIMATEDAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeAppearance(builder);
    FERROX_METHOD(builder, Update);
}

namespace {
ferrox::Ref<OndraEngine::Animation> AnimationOf(OndraEngine::Component* self) {
    ferrox::Ref<OndraEngine::Animation> animation =
        OndraEngine::As<OndraEngine::Animation>(self->get_animation().Get());
    if (!OndraEngine::IsAlive(animation))
        ferrox::RaiseNullReference();
    return animation;
}
} // namespace

void AnimatedAppearance::Open() {
    ferrox::Ref<AnimatedAppearance> keep(this);
    get_gameObject()->SetActive(true);
    AnimationOf(this)->Play(openAnimationName.Get());
    Raise(onOpening);
    _onFinished = AppearanceEvent::Create<&AnimatedAppearance::RaiseOpened>(keep);
}

void AnimatedAppearance::Close() {
    ferrox::Ref<AnimatedAppearance> keep(this);
    AnimationOf(this)->Play(closeAnimationName.Get());
    Raise(onClosing);
    _onFinished = AppearanceEvent::Create<&AnimatedAppearance::FinishClosing>(keep);
}

void AnimatedAppearance::Update() {
    if (!_onFinished || AnimationOf(this)->get_isPlaying())
        return;
    ferrox::Ref<AppearanceEvent> finished = std::move(_onFinished);
    _onFinished = nullptr;
    finished->Invoke();
}

void AnimatedAppearance::RaiseOpened() {
    Raise(onOpened);
}

void AnimatedAppearance::FinishClosing() {
    get_gameObject()->SetActive(false);
    Raise(onClosed);
}

void AnimatedAppearance::Destroy() {
    ferrox::Ref<AnimatedAppearance> keep(this);
    if (OndraEngine::IsAlive(keep)) {
        ferrox::Ref<OndraEngine::GameObject> go = get_gameObject();
        if (OndraEngine::IsAlive(go))
            DestructibleFerroxBehaviour::Destroy(go.Get());
    }
    Raise(onDestroyed);
}

// --- TweenedAppearance

FERROX_DESCRIBE(TweenedAppearance) {
    VORN_TWEENEDAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeAppearance(builder);
    FERROX_METHOD(builder, OnClosed);
}

ferrox::Ref<UIPlayTween> TweenedAppearance::FetchPlayer() {
    _tweenPlayer = get_gameObject()->GetComponent<UIPlayTween>();
    if (!OndraEngine::IsAlive(_tweenPlayer))
        ferrox::RaiseNullReference();
    return _tweenPlayer;
}

void TweenedAppearance::Open() {
    ferrox::Ref<TweenedAppearance> keep(this);
    get_gameObject()->SetActive(true);
    ferrox::Ref<UIPlayTween> player = FetchPlayer();
    player->OnFinishedList()->Clear();
    EventDelegate::Add(player->OnFinishedList().Get(),
                       EventCallback::Create<&TweenedAppearance::RaiseOpened>(keep));
    Raise(onOpening);
    StartCoroutine(ferrox::Ref<System::Object>(PlayTweens(player, true)).Get());
}

void TweenedAppearance::Close() {
    ferrox::Ref<TweenedAppearance> keep(this);
    ferrox::Ref<UIPlayTween> player = FetchPlayer();
    player->OnFinishedList()->Clear();
    EventDelegate::Add(player->OnFinishedList().Get(),
                       EventCallback::Create<&TweenedAppearance::OnClosed>(keep));
    Raise(onClosing);
    StartCoroutine(ferrox::Ref<System::Object>(PlayTweens(player, false)).Get());
}

void TweenedAppearance::OnClosed() {
    ferrox::Ref<TweenedAppearance> keep(this);
    get_gameObject()->SetActive(false);
    Raise(onClosed);
}

void TweenedAppearance::RaiseOpened() {
    Raise(onOpened);
}

void TweenedAppearance::Destroy() {
    ferrox::Ref<TweenedAppearance> keep(this);
    if (OndraEngine::IsAlive(keep)) {
        ferrox::Ref<OndraEngine::GameObject> go = get_gameObject();
        if (OndraEngine::IsAlive(go))
            DestructibleFerroxBehaviour::Destroy(go.Get());
    }
    Raise(onDestroyed);
}

// --- InvertedAppearance

FERROX_DESCRIBE(InvertedAppearance) {
    VORN_INVERTEDAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeAppearance(builder);
}

ferrox::Ref<InvertedAppearance> InvertedAppearance::New(AppearanceRef decorated) {
    ferrox::Ref<InvertedAppearance> a = ferrox::New<InvertedAppearance>();
    a->_decoratedAppearance = decorated.Object();
    a->m_D = AppearanceFace(decorated.Get());
    return a;
}

// --- MultiAppearance

FERROX_DESCRIBE(MultiAppearance) {
    VORN_MULTIAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeAppearance(builder);
}

ferrox::Ref<MultiAppearance> MultiAppearance::New() {
    ferrox::Ref<MultiAppearance> a = ferrox::New<MultiAppearance>();
    a->_appearances = System::Collections::Generic::List<ferrox::Ref<System::Object>>::New();
    return a;
}

ferrox::Ref<MultiAppearance> MultiAppearance::New(AppearanceRef appearance) {
    ferrox::Ref<MultiAppearance> a = New();
    a->Add(std::move(appearance));
    return a;
}

ferrox::Ref<MultiAppearance>
MultiAppearance::New(std::initializer_list<AppearanceRef> appearances) {
    ferrox::Ref<MultiAppearance> a = New();
    for (const AppearanceRef& appearance : appearances)
        a->Add(appearance);
    return a;
}

void MultiAppearance::Add(AppearanceRef appearance) {
    _appearances->Add(appearance.Object());
    m_Faces.push_back(appearance.Get());
}

IAppearance* MultiAppearance::First() {
    return m_Faces.empty() ? nullptr : m_Faces.front();
}

std::vector<AppearanceRef> MultiAppearance::Members() {
    std::vector<AppearanceRef> members;
    for (std::size_t i = 0; i < m_Faces.size(); ++i)
        members.push_back(AppearanceRef(
            ferrox::Ref<System::Object>((*_appearances)[static_cast<std::int32_t>(i)]),
            m_Faces[i]));
    return members;
}

#define VORN_MULTI_EVENT(Name)                                                                     \
    void MultiAppearance::add_##Name(ferrox::Ref<AppearanceEvent> h) {                             \
        if (IAppearance* first = First())                                                          \
            first->add_##Name(std::move(h));                                                       \
    }                                                                                              \
    void MultiAppearance::remove_##Name(ferrox::Ref<AppearanceEvent> h) {                          \
        if (IAppearance* first = First())                                                          \
            first->remove_##Name(std::move(h));                                                    \
    }
VORN_MULTI_EVENT(onOpening)
VORN_MULTI_EVENT(onOpened)
VORN_MULTI_EVENT(onClosing)
VORN_MULTI_EVENT(onClosed)
VORN_MULTI_EVENT(onDestroyed)
#undef VORN_MULTI_EVENT

void MultiAppearance::Open() {
    ferrox::Ref<MultiAppearance> keep(this);
    for (const AppearanceRef& member : Members())
        member->Open();
}

void MultiAppearance::Close() {
    ferrox::Ref<MultiAppearance> keep(this);
    for (const AppearanceRef& member : Members())
        member->Close();
}

void MultiAppearance::Destroy() {
    ferrox::Ref<MultiAppearance> keep(this);
    for (const AppearanceRef& member : Members())
        member->Destroy();
}

// --- ExclusiveAppearance

FERROX_DESCRIBE(ExclusiveAppearance) {
    VORN_EXCLUSIVEAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IExclusive>());
    DescribeAppearance(builder);
    FERROX_METHOD(builder, NotifyExcluded, ferrox::kMethodVirtual);
}

ferrox::Ref<ExclusiveAppearance> ExclusiveAppearance::Make(AppearanceRef decorated,
                                                           ferrox::Ref<System::Object> slotObject,
                                                           ExclusiveAppearanceSlot* slot) {
    ferrox::Ref<ExclusiveAppearance> a = ferrox::New<ExclusiveAppearance>();
    a->_decoratedAppearance = decorated.Object();
    a->m_D = AppearanceFace(decorated.Get());
    a->_exclusiveAppearanceSlot = std::move(slotObject);
    a->m_Slot = slot;
    return a;
}

ExclusiveAppearanceSlot& ExclusiveAppearance::Slot() {
    if (!m_Slot)
        ferrox::RaiseNullReference();
    return *m_Slot;
}

void ExclusiveAppearance::Open() {
    ferrox::Ref<ExclusiveAppearance> keep(this);
    ferrox::Ref<System::Object> slotKeep = _exclusiveAppearanceSlot;
    Slot().Put(keep);
    m_D->Open();
}

void ExclusiveAppearance::Close() {
    m_D->Close();
}

void ExclusiveAppearance::Destroy() {
    ferrox::Ref<ExclusiveAppearance> keep(this);
    ferrox::Ref<System::Object> slotKeep = _exclusiveAppearanceSlot;
    Slot().Forget(keep);
    m_D->Destroy();
}

void ExclusiveAppearance::NotifyExcluded() {
    ferrox::Ref<ExclusiveAppearance> keep(this);
    m_D->add_onClosed(AppearanceEvent::Create<&ExclusiveAppearance::OnExcludedClosed>(keep));
    m_D->Close();
}

void ExclusiveAppearance::OnExcludedClosed() {
    ferrox::Ref<ExclusiveAppearance> keep(this);
    // A fresh delegate equal to the one added (same function, same object) removes it.
    m_D->remove_onClosed(AppearanceEvent::Create<&ExclusiveAppearance::OnExcludedClosed>(keep));
    Destroy();
}

void RegisterAppearanceClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IAppearance>(image, kAppearancesNamespace);
    ferrox::RegisterInterface<IExclusive>(image, kAppearancesNamespace);
    ferrox::RegisterClass<GameObjectAppearance>(image, kAppearancesNamespace);
    ferrox::RegisterClass<FerroxBehaviourAppearance>(image, kAppearancesNamespace);
    ferrox::RegisterClass<AnimatedAppearance>(image, kAppearancesNamespace);
    ferrox::RegisterClass<TweenedAppearance>(image, kAppearancesNamespace);
    ferrox::RegisterClass<InvertedAppearance>(image, kAppearancesNamespace);
    ferrox::RegisterClass<MultiAppearance>(image, kAppearancesNamespace);
    ferrox::RegisterClass<ExclusiveAppearance>(image, kAppearancesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Appearances
