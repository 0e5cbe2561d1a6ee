/*
 * Runs a graph of nodes, each of which waits for its parents, counts down a delay, plays its
 * animations and completes when none of them is playing any more. The nodes are held in nodesList,
 * in a map by id and in m_Order, which sets the update order; the last two are filled from the
 * list on first use. All AddNode and AddNextNode overloads end in the one that takes a ready node.
 * Play enables the component, Update advances the nodes frame by frame, and the component is
 * disabled again once all of them have completed.
 */
#include "UI/Animation/UIAnimationComposer.h"

#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;

namespace {

// Ids are the map's keys: a node without one is refused, as a map refuses a none key.
std::u16string Key(System::String* id) {
    // The key is a copy of the text, so two string objects with equal text name the same node.
    if (!id)
        ferrox::corlib::ThrowArgumentNull("key");
    return std::u16string(id->View());
}

// A null or destroyed player raises an error here, unlike in UIAnimationList, where such entries
// are skipped.
UIAnimation& Require(const ferrox::Ref<UIAnimation>& a) {
    if (!IsAlive(a))
        ferrox::RaiseNullReference();
    return *a;
}

NodeIds OneId(ferrox::Ref<System::String> id) {
    auto ids = NodeIds::New(1);
    ids[0] = std::move(id);
    return ids;
}

} // namespace

// Node

void UIAnimationComposerNode::Update(float dt) {
    // The states are tested in sequence, not as alternatives, so one call can take a node through
    // several of them. A parent updated earlier in the same frame releases its child at once; a
    // parent that comes later in the order releases it on the next frame.
    if (_state == State::Waiting) {
        for (std::int32_t i = 0; i < parentNodes->Count(); ++i) {
            ferrox::Ref<UIAnimationComposerNode> parent = (*parentNodes)[i];
            // A null parent counts as done. AddNode stores one for each name it cannot find.
            if (parent && !parent->IsCompleted())
                return;
        }
        _state = State::Delaying;
        _delay = delay;
    }
    if (_state == State::Delaying) {
        _delay -= dt;
        // The delay must fall below zero, not just reach it. With a delay of 0.5 and frames of 0.2
        // the rest is 0.3, 0.1, then -0.1, so the third frame plays, the first being the one that
        // left Waiting. A zero delay plays in that same frame, unless dt is zero as well.
        if (!(_delay < 0.0f))
            return;
        _state = State::Playing;
        if (animations)
            for (const auto& a : animations)
                Require(a).Play();
    }
    if (_state == State::Playing) {
        // This is asked in the very frame that called Play, so a node without animations completes
        // immediately.
        if (animations)
            for (const auto& a : animations)
                if (Require(a).get_isPlaying())
                    return;
        // The state changes before the callback, which therefore sees this node as completed. The
        // local reference keeps the callback alive even if it replaces onNodeComplete while it
        // runs.
        _state = State::Completed;
        if (onNodeComplete)
            ferrox::Ref<NodeCompleted>(onNodeComplete)->Invoke(id);
    }
}

FERROX_DESCRIBE(UIAnimationComposerNode) {
    VORN_UIANIMATIONCOMPOSERNODE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Reset);
    FERROX_METHOD(builder, IsCompleted);
}

// Composer

const std::vector<ferrox::Ref<UIAnimationComposerNode>>& UIAnimationComposer::nodes() {
    // The build happens once. An entry put straight into nodesList afterwards is not noticed, so
    // later nodes have to come through AddNode.
    if (!m_Built) {
        m_Built = true;
        for (std::int32_t i = 0; i < nodesList->Count(); ++i) {
            ferrox::Ref<Node> node = (*nodesList)[i];
            if (!node)
                continue;
            // Two listed nodes with the same id raise an error here, while AddNode returns the
            // existing node instead.
            if (!_nodes.emplace(Key(node->id.Get()), node).second)
                ferrox::Throw<System::ArgumentException>(
                    "An item with the same key has already been added.");
            m_Order.push_back(node);
        }
    }
    return m_Order;
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::FindNode(System::String* id) {
    // Called for its effect: the map has to be filled before it is searched. A null id finds
    // nothing, where Key would raise an error.
    nodes();
    if (!id)
        return nullptr;
    auto found = _nodes.find(Key(id));
    return found == _nodes.end() ? nullptr : found->second;
}

bool UIAnimationComposer::get_isPlaying() {
    // Disabling the component from outside also counts as not playing, even though the flag is
    // still set.
    return _isPlaying && get_enabled();
}

void UIAnimationComposer::set_isPlaying(bool value) {
    _isPlaying = value;
    set_enabled(value);
}

void UIAnimationComposer::Play() {
    if (get_isPlaying())
        return;
    // Ends animations that are still playing from before, so that the nodes can start them afresh.
    // It also clears the flag, so it has to come before the next line.
    Stop();
    set_isPlaying(true);
}

void UIAnimationComposer::Stop() {
    // Works on a copy, because a node added during the loop would grow m_Order and invalidate the
    // iteration.
    for (const auto& node : std::vector<ferrox::Ref<Node>>(nodes()))
        if (node->animations)
            for (const auto& a : node->animations)
                Require(a).Stop();
    set_isPlaying(false);
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<Node> node,
                                                                  NodeIds afterNodes) {
    if (!node)
        ferrox::corlib::ThrowArgumentNull("node");
    // Checked before anything changes: FindNode accepts a null id, and Key would refuse it only
    // after the parents had been added.
    if (!node->id)
        ferrox::corlib::ThrowArgumentNull("key");
    // For an id already in use the new node is dropped with its parents, delay and animations, and
    // _lastAddedNodeId stays as it was. The search also makes sure the map is built; otherwise a
    // later build would meet this node in nodesList as a duplicate.
    if (ferrox::Ref<Node> existing = FindNode(node->id.Get()))
        return existing;
    // Parents must be added before their children. An unknown name, or the node's own id, gives a
    // null parent, which holds nothing up.
    if (afterNodes)
        for (const auto& name : afterNodes)
            node->parentNodes->Add(FindNode(name.Get()));
    // The map, the order and the list are extended together, since nodes() does not read the list
    // again.
    _nodes.emplace(Key(node->id.Get()), node);
    m_Order.push_back(node);
    nodesList->Add(node);
    _lastAddedNodeId = node->id;
    return node;
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<System::String> id,
                                                                  float d,
                                                                  ferrox::Ref<NodeCompleted> done,
                                                                  NodeIds afterNodes,
                                                                  AnimationArray animations) {
    auto node = ferrox::New<Node>();
    node->id = std::move(id);
    node->animations = std::move(animations);
    node->delay = d;
    node->onNodeComplete = std::move(done);
    return AddNode(node, std::move(afterNodes));
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<System::String> id,
                                                                  float d,
                                                                  ferrox::Ref<NodeCompleted> done,
                                                                  ferrox::Ref<System::String> after,
                                                                  AnimationArray animations) {
    // A null name becomes a single null parent, so the node does not wait.
    return AddNode(std::move(id), d, std::move(done), OneId(std::move(after)),
                   std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<System::String> id,
                                                                  AnimationArray animations) {
    // Without parent names the node depends on no other and starts its delay on its first update.
    return AddNode(std::move(id), 0.0f, nullptr, NodeIds(), std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<System::String> id,
                                                                  NodeIds after,
                                                                  AnimationArray animations) {
    return AddNode(std::move(id), 0.0f, nullptr, std::move(after), std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<System::String> id,
                                                                  ferrox::Ref<System::String> after,
                                                                  AnimationArray animations) {
    return AddNode(std::move(id), 0.0f, nullptr, std::move(after), std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<System::String> id,
                                                                  float d, NodeIds after,
                                                                  AnimationArray animations) {
    return AddNode(std::move(id), d, nullptr, std::move(after), std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode> UIAnimationComposer::AddNode(ferrox::Ref<System::String> id,
                                                                  float d,
                                                                  ferrox::Ref<System::String> after,
                                                                  AnimationArray animations) {
    return AddNode(std::move(id), d, nullptr, std::move(after), std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode>
UIAnimationComposer::AddNextNode(ferrox::Ref<System::String> id, AnimationArray animations) {
    return AddNextNode(std::move(id), 0.0f, nullptr, std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode>
UIAnimationComposer::AddNextNode(ferrox::Ref<System::String> id, float d,
                                 AnimationArray animations) {
    return AddNextNode(std::move(id), d, nullptr, std::move(animations));
}

ferrox::Ref<UIAnimationComposerNode>
UIAnimationComposer::AddNextNode(ferrox::Ref<System::String> id, float d,
                                 ferrox::Ref<NodeCompleted> done, AnimationArray animations) {
    // Chains to the node inserted last. Before any insertion that id is null and the node starts
    // without waiting; after a call that returned an existing node, it is still the last one
    // really inserted.
    return AddNode(std::move(id), d, std::move(done), OneId(_lastAddedNodeId),
                   std::move(animations));
}

void UIAnimationComposer::Awake() {
    // The component stays off until Play enables it.
    if (!runOnStart)
        set_enabled(false);
}

void UIAnimationComposer::Start() {
    // A run already begun by an earlier call to Play goes on undisturbed.
    if (runOnStart)
        Play();
}

void UIAnimationComposer::Update() {
    // Covers a component that was enabled without Play: the flag is off, so it goes back to being
    // disabled.
    if (!get_isPlaying()) {
        set_enabled(false);
        return;
    }
    // A completion callback may drop the last outside reference to this composer, and the code
    // after the loop still uses its members.
    ferrox::Ref<UIAnimationComposer> keep(this);
    const float dt = OndraEngine::Time::get_deltaTime();
    // A node added by a completion callback waits for the next frame, but keeps the run going.
    for (const auto& node : std::vector<ferrox::Ref<Node>>(nodes()))
        node->Update(dt);
    // Reads the live order, not the copy, so nodes added during this frame are counted.
    for (const auto& node : nodes())
        if (!node->IsCompleted())
            return;
    set_isPlaying(false);
}

FERROX_DESCRIBE(UIAnimationComposer) {
    VORN_UIANIMATIONCOMPOSER_FIELDS(FERROX_RECORD_FIELD)
    using C = UIAnimationComposer;
    using S = ferrox::Ref<System::String>;
    using N = ferrox::Ref<Node>;
    using D = ferrox::Ref<NodeCompleted>;
    FERROX_METHOD(builder, get_isPlaying);
    FERROX_METHOD(builder, set_isPlaying);
    FERROX_METHOD(builder, Play);
    FERROX_METHOD(builder, Stop);
    // The casts choose one overload each, as the bare name AddNode is ambiguous. A new overload
    // needs its own line here.
    builder.Def<static_cast<N (C::*)(N, NodeIds)>(&C::AddNode)>("AddNode");
    builder.Def<static_cast<N (C::*)(S, AnimationArray)>(&C::AddNode)>("AddNode");
    builder.Def<static_cast<N (C::*)(S, NodeIds, AnimationArray)>(&C::AddNode)>("AddNode");
    builder.Def<static_cast<N (C::*)(S, S, AnimationArray)>(&C::AddNode)>("AddNode");
    builder.Def<static_cast<N (C::*)(S, float, NodeIds, AnimationArray)>(&C::AddNode)>("AddNode");
    builder.Def<static_cast<N (C::*)(S, float, S, AnimationArray)>(&C::AddNode)>("AddNode");
    builder.Def<static_cast<N (C::*)(S, float, D, S, AnimationArray)>(&C::AddNode)>("AddNode");
    builder.Def<static_cast<N (C::*)(S, float, D, NodeIds, AnimationArray)>(&C::AddNode)>(
        "AddNode");
    builder.Def<static_cast<N (C::*)(S, AnimationArray)>(&C::AddNextNode)>("AddNextNode");
    builder.Def<static_cast<N (C::*)(S, float, AnimationArray)>(&C::AddNextNode)>("AddNextNode");
    builder.Def<static_cast<N (C::*)(S, float, D, AnimationArray)>(&C::AddNextNode)>("AddNextNode");
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
}

void RegisterComposerClasses(ferrox::Image& image, const char* ns) {
    ferrox::Class& state = ferrox::RegisterEnum<UIAnimationComposerNodeState>(
        image, ns, "UIAnimationComposer/Node/State");
    // The state names and numbers are written out by hand, so a state added to the enum needs an
    // entry here too.
    ferrox::corlib::SetEnumConstants(
        &state, {{"Waiting", 0}, {"Delaying", 1}, {"Playing", 2}, {"Completed", 3}});
    ferrox::RegisterClass<UIAnimationComposerNode>(image, ns, "UIAnimationComposer/Node");
    ferrox::RegisterClass<UIAnimationComposer>(image, ns);
}

} // namespace Vorn::UIAnimation
