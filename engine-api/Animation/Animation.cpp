/*
 * Gives scripts the legacy animation component, its states and its events by forwarding their
 * methods to the engine. A call goes from a class method to a bound call object, which is
 * identified by its full script signature, and the result is converted back into a typed
 * reference, bool or enum. Animation hands out states by index, and its enumerator walks them
 * through the same two calls. Events differ in that one made by a script owns its native record
 * and releases it on destruction. The describe blocks list the members for the runtime, and the
 * registration function at the end adds the classes to an image.
 */
#include "engine-api/Animation/Animation.h"
#include "engine-api/Animation/Animator.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

namespace {
namespace AnimationCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// These objects are constant-initialised, so they are ready before any dynamic initialiser runs.
// The string must match the script signature exactly, and the template arguments must match the
// native one. Script booleans travel as 32-bit integers.
constinit InternalCall<std::int32_t(Self)> s_IsPlaying{"OndraEngine.Animation::get_isPlaying()"};
// The second Self is the string argument, not another receiver: the alias stands for any object
// pointer passed to a call.
constinit InternalCall<std::int32_t(Self, Self)> s_IsPlayingName{
    "OndraEngine.Animation::IsPlaying(System.String)"};
constinit InternalCall<std::int32_t(Self, Self, std::int32_t)> s_Play{
    "OndraEngine.Animation::Play(System.String,OndraEngine.PlayMode)"};
constinit InternalCall<std::int32_t(Self, std::int32_t)> s_PlayDefault{
    "OndraEngine.Animation::PlayDefaultAnimation(OndraEngine.PlayMode)"};
// The script method behind this binding is static, so its signature names the animation as an
// explicit parameter, while the others leave the receiver out.
constinit InternalCall<void(Self)> s_Sample{
    "OndraEngine.Animation::INTERNAL_CALL_Sample(OndraEngine.Animation)"};
constinit InternalCall<std::int32_t(Self)> s_StateCount{"OndraEngine.Animation::GetStateCount()"};
constinit InternalCall<ObjectRef(Self, std::int32_t)> s_StateAt{
    "OndraEngine.Animation::GetStateAtIndex(System.Int32)"};

// From here the receiver is an AnimationState. The names repeat members of other classes, and only
// the class part of the string tells them apart.
constinit InternalCall<float(Self)> s_GetTime{"OndraEngine.AnimationState::get_time()"};
constinit InternalCall<void(Self, float)> s_SetTime{
    "OndraEngine.AnimationState::set_time(System.Single)"};
constinit InternalCall<float(Self)> s_GetSpeed{"OndraEngine.AnimationState::get_speed()"};
constinit InternalCall<void(Self, float)> s_SetSpeed{
    "OndraEngine.AnimationState::set_speed(System.Single)"};
constinit InternalCall<float(Self)> s_GetLength{"OndraEngine.AnimationState::get_length()"};
constinit InternalCall<ObjectRef(Self)> s_GetName{"OndraEngine.AnimationState::get_name()"};

// From here the receiver is an AnimationEvent. Create and Destroy return nothing and take just the
// event object, so the native record is reached through that object.
constinit InternalCall<void(Self)> s_Create{"OndraEngine.AnimationEvent::Create()"};
constinit InternalCall<void(Self)> s_Destroy{"OndraEngine.AnimationEvent::Destroy()"};
constinit InternalCall<float(Self)> s_EventTime{"OndraEngine.AnimationEvent::get_time()"};
constinit InternalCall<void(Self, float)> s_SetEventTime{
    "OndraEngine.AnimationEvent::set_time(System.Single)"};
constinit InternalCall<ObjectRef(Self)> s_FunctionName{
    "OndraEngine.AnimationEvent::get_functionName()"};
constinit InternalCall<void(Self, Self)> s_SetFunctionName{
    "OndraEngine.AnimationEvent::set_functionName(System.String)"};
constinit InternalCall<ObjectRef(Self)> s_StringParameter{
    "OndraEngine.AnimationEvent::get_stringParameter()"};
constinit InternalCall<void(Self, Self)> s_SetStringParameter{
    "OndraEngine.AnimationEvent::set_stringParameter(System.String)"};
constinit InternalCall<ObjectRef(Self)> s_Data{"OndraEngine.AnimationEvent::get_data()"};
constinit InternalCall<void(Self, Self)> s_SetData{
    "OndraEngine.AnimationEvent::set_data(System.String)"};
constinit InternalCall<float(Self)> s_Float{"OndraEngine.AnimationEvent::get_floatParameter()"};
constinit InternalCall<void(Self, float)> s_SetFloat{
    "OndraEngine.AnimationEvent::set_floatParameter(System.Single)"};
constinit InternalCall<std::int32_t(Self)> s_Int{"OndraEngine.AnimationEvent::get_intParameter()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetInt{
    "OndraEngine.AnimationEvent::set_intParameter(System.Int32)"};
constinit InternalCall<ObjectRef(Self)> s_ObjectParameter{
    "OndraEngine.AnimationEvent::get_objectReferenceParameter()"};
constinit InternalCall<void(Self, Self)> s_SetObjectParameter{
    "OndraEngine.AnimationEvent::set_objectReferenceParameter(OndraEngine.Object)"};
constinit InternalCall<std::int32_t(Self)> s_MessageOptions{
    "OndraEngine.AnimationEvent::get_messageOptions()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetMessageOptions{
    "OndraEngine.AnimationEvent::set_messageOptions(OndraEngine.SendMessageOptions)"};
constinit InternalCall<ObjectRef(Self)> s_AnimationState{
    "OndraEngine.AnimationEvent::get_animationState()"};

// The cast is unchecked, so use this only for calls whose script return type is System.String. A
// null result stays null.
ferrox::Ref<System::String> AsString(const ObjectRef& text) {
    return ferrox::Ref<System::String>(static_cast<System::String*>(text.Get()));
}
} // namespace AnimationCalls
} // namespace

using namespace AnimationCalls;

// --- AnimationState ---

float AnimationState::get_time() {
    return s_GetTime(this);
}
void AnimationState::set_time(float value) {
    s_SetTime(this, value);
}
float AnimationState::get_speed() {
    return s_GetSpeed(this);
}
void AnimationState::set_speed(float value) {
    s_SetSpeed(this, value);
}
float AnimationState::get_length() {
    return s_GetLength(this);
}
ferrox::Ref<System::String> AnimationState::get_name() {
    return AsString(s_GetName(this));
}

// --- Animation ---

bool Animation::get_isPlaying() {
    return s_IsPlaying(this) != 0;
}
bool Animation::IsPlaying(System::String* name) {
    // The name is passed on as it is, including null, and any nonzero answer counts as playing.
    return s_IsPlayingName(this, name) != 0;
}
bool Animation::Play() {
    // The overloads without a mode use StopSameLayer, so stopping everything has to be asked for
    // with StopAll.
    return Play(PlayMode::StopSameLayer);
}
bool Animation::Play(PlayMode mode) {
    // With no name given, the choice of animation is left to the engine's default-animation call.
    return PlayDefaultAnimation(mode);
}
bool Animation::Play(System::String* animation) {
    return Play(animation, PlayMode::StopSameLayer);
}
bool Animation::Play(System::String* animation, PlayMode mode) {
    // The mode crosses as its numeric value, so StopAll arrives as 4. The enum values are
    // therefore part of the contract with the engine.
    return s_Play(this, animation, static_cast<std::int32_t>(mode)) != 0;
}
bool Animation::PlayDefaultAnimation(PlayMode mode) {
    return s_PlayDefault(this, static_cast<std::int32_t>(mode)) != 0;
}
void Animation::Sample() {
    // Goes through the static method instead of the binding, so the instance and static forms that
    // scripts can see share one path.
    INTERNAL_CALL_Sample(this);
}
void Animation::INTERNAL_CALL_Sample(Animation* self) {
    s_Sample(self);
}
std::int32_t Animation::GetStateCount() {
    return s_StateCount(this);
}
ferrox::Ref<AnimationState> Animation::GetStateAtIndex(std::int32_t index) {
    return As<AnimationState>(s_StateAt(this, index).Get());
}
ferrox::ObjectRef Animation::GetEnumerator() {
    // Each call makes a new enumerator with its own position, so nested loops over one animation
    // do not disturb each other.
    return ferrox::ObjectRef(Enumerator::Make(ferrox::Ref<Animation>(this)).Get());
}

ferrox::Ref<Animation::Enumerator> Animation::Enumerator::Make(ferrox::Ref<Animation> outer) {
    auto made = ferrox::New<Enumerator>();
    // The enumerator holds a reference to the animation, not a bare pointer, so the script object
    // stays alive while it is being walked.
    made->m_Outer = std::move(outer);
    // Starts one before the first state, because MoveNext advances before it tests.
    made->m_CurrentIndex = -1;
    return made;
}
bool Animation::Enumerator::MoveNext() {
    // With two states, successive calls move the index to 0, 1 and 2 and return true, true, false.
    // Because the count is asked for each time, states removed during the walk end it sooner.
    const std::int32_t count = m_Outer->GetStateCount();
    ++m_CurrentIndex;
    return m_CurrentIndex < count;
}
ferrox::ObjectRef Animation::Enumerator::get_Current() {
    // Valid only after MoveNext has returned true. Before the first step the index is -1 and after
    // the end it is at least the count, and GetStateAtIndex raises for both.
    return ferrox::ObjectRef(m_Outer->GetStateAtIndex(m_CurrentIndex).Get());
}

// --- AnimationEvent ---

AnimationEvent::~AnimationEvent() {
    // Only a record made through Ctor is released. An event with the flag at 0 refers to a record
    // owned elsewhere, and a null pointer means there is nothing to release.
    if (m_OwnsData == 0 || m_Ptr == nullptr)
        return;
    // A finaliser cannot raise: a release that fails (its call unbound) is dropped.
    try {
        // Destructors are noexcept by default, so an exception that escaped from here would end
        // the process.
        s_Destroy(this);
    } catch (...) {
    }
}
void AnimationEvent::Ctor() {
    // Marks ownership before the record is requested. If the request throws and leaves m_Ptr null,
    // the destructor's null check still skips the release.
    m_OwnsData = 1;
    s_Create(this);
}
ferrox::Ref<AnimationEvent> AnimationEvent::New() {
    ferrox::Ref<AnimationEvent> made = ferrox::New<AnimationEvent>();
    // Allocation alone runs only the C++ default constructor. This explicit call is what gives the
    // event its own record.
    made->Ctor();
    return made;
}
float AnimationEvent::get_time() {
    return s_EventTime(this);
}
void AnimationEvent::set_time(float value) {
    s_SetEventTime(this, value);
}
ferrox::Ref<System::String> AnimationEvent::get_functionName() {
    return AsString(s_FunctionName(this));
}
void AnimationEvent::set_functionName(System::String* value) {
    s_SetFunctionName(this, value);
}
ferrox::Ref<System::String> AnimationEvent::get_stringParameter() {
    return AsString(s_StringParameter(this));
}
void AnimationEvent::set_stringParameter(System::String* value) {
    s_SetStringParameter(this, value);
}
ferrox::Ref<System::String> AnimationEvent::get_data() {
    return AsString(s_Data(this));
}
void AnimationEvent::set_data(System::String* value) {
    s_SetData(this, value);
}
float AnimationEvent::get_floatParameter() {
    return s_Float(this);
}
void AnimationEvent::set_floatParameter(float value) {
    s_SetFloat(this, value);
}
std::int32_t AnimationEvent::get_intParameter() {
    return s_Int(this);
}
void AnimationEvent::set_intParameter(std::int32_t value) {
    s_SetInt(this, value);
}
ferrox::Ref<::OndraEngine::Object> AnimationEvent::get_objectReferenceParameter() {
    // The reference is typed as the base Object, so callers that want a more specific class must
    // convert it themselves.
    return As<::OndraEngine::Object>(s_ObjectParameter(this).Get());
}
void AnimationEvent::set_objectReferenceParameter(::OndraEngine::Object* value) {
    s_SetObjectParameter(this, value);
}
SendMessageOptions AnimationEvent::get_messageOptions() {
    // The integer is cast without a range check, so a value with no matching enumerator passes
    // through unchanged.
    return static_cast<SendMessageOptions>(s_MessageOptions(this));
}
void AnimationEvent::set_messageOptions(SendMessageOptions value) {
    s_SetMessageOptions(this, static_cast<std::int32_t>(value));
}
ferrox::Ref<AnimationState> AnimationEvent::get_animationState() {
    return As<AnimationState>(s_AnimationState(this).Get());
}

// A method added to the class also needs a line in its describe block, or it will not be among the
// methods recorded for the runtime.
FERROX_DESCRIBE(AnimationState) {
    FERROX_METHOD(builder, get_time);
    FERROX_METHOD(builder, set_time);
    FERROX_METHOD(builder, get_speed);
    FERROX_METHOD(builder, set_speed);
    FERROX_METHOD(builder, get_length);
    FERROX_METHOD(builder, get_name);
}

FERROX_DESCRIBE(Animation::Enumerator) {
    // Declares the interface to the runtime. C++ inheritance alone is not recorded by this block,
    // so the two have to be kept in step.
    builder.AddInterface(ferrox::ClassOf<System::Collections::IEnumerator>());
    // The same macro declares the fields in the header and records them here, so a new field is
    // added in one place and both lists follow.
    ONDRA_ANIMATION_ENUMERATOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MoveNext);
    FERROX_METHOD(builder, get_Current);
    // Reset is defined inline in the header. It puts the index back to -1, so the next MoveNext
    // lands on the first state again.
    FERROX_METHOD(builder, Reset);
}

FERROX_DESCRIBE(Animation) {
    builder.AddInterface(ferrox::ClassOf<System::Collections::IEnumerable>());
    FERROX_METHOD(builder, get_isPlaying);
    builder.Def<static_cast<bool (Animation::*)(System::String*)>(&Animation::IsPlaying)>(
        "IsPlaying");
    // Play has four overloads, so its plain address would be ambiguous and each cast picks one.
    // All four are recorded under the same name and differ only in their parameters.
    builder.Def<static_cast<bool (Animation::*)()>(&Animation::Play)>("Play");
    builder.Def<static_cast<bool (Animation::*)(PlayMode)>(&Animation::Play)>("Play");
    builder.Def<static_cast<bool (Animation::*)(System::String*)>(&Animation::Play)>("Play");
    builder.Def<static_cast<bool (Animation::*)(System::String*, PlayMode)>(&Animation::Play)>(
        "Play");
    FERROX_METHOD(builder, PlayDefaultAnimation);
    FERROX_METHOD(builder, Sample);
    FERROX_METHOD(builder, INTERNAL_CALL_Sample);
    FERROX_METHOD(builder, GetEnumerator);
    FERROX_METHOD(builder, GetStateCount);
    FERROX_METHOD(builder, GetStateAtIndex);
}

FERROX_DESCRIBE(AnimationEvent) {
    // Records the pointer and the ownership flag from the header's field macro. The destructor
    // depends on both.
    ONDRA_ANIMATION_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&AnimationEvent::Ctor>(".ctor");
    FERROX_METHOD(builder, get_time);
    FERROX_METHOD(builder, set_time);
    FERROX_METHOD(builder, get_functionName);
    FERROX_METHOD(builder, set_functionName);
    FERROX_METHOD(builder, get_stringParameter);
    FERROX_METHOD(builder, set_stringParameter);
    FERROX_METHOD(builder, get_data);
    FERROX_METHOD(builder, set_data);
    FERROX_METHOD(builder, get_floatParameter);
    FERROX_METHOD(builder, set_floatParameter);
    FERROX_METHOD(builder, get_intParameter);
    FERROX_METHOD(builder, set_intParameter);
    FERROX_METHOD(builder, get_objectReferenceParameter);
    FERROX_METHOD(builder, set_objectReferenceParameter);
    FERROX_METHOD(builder, get_messageOptions);
    FERROX_METHOD(builder, set_messageOptions);
    FERROX_METHOD(builder, get_animationState);
}

void RegisterAnimationClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<PlayMode>(image, ns);
    // These names and values repeat the C++ enum in the header, and nothing ties the two together,
    // so a change to one must be made in the other as well.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<PlayMode>(),
                                     {{"StopSameLayer", 0}, {"StopAll", 4}});
    ferrox::RegisterClass<AnimationState>(image, ns);
    ferrox::RegisterClass<Animation>(image, ns);
    // The enumerator is nested, so its script name is given explicitly, with a slash between the
    // outer and inner class.
    ferrox::RegisterClass<Animation::Enumerator>(image, ns, "Animation/Enumerator");
    ferrox::RegisterClass<AnimationEvent>(image, ns);
    // The Animator classes are registered from here too, so a caller that also registered them
    // itself would do it twice.
    RegisterAnimatorClasses(image);
}

} // namespace OndraEngine
