// Sequences players as a dependency graph: each node starts its players once every parent node
// has completed and its own delay (scaled time) has passed, and reports its completion by id.
#pragma once

#include "UI/Animation/UIAnimation.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn::UIAnimation {

using NodeCompleted = System::Action<ferrox::Ref<System::String>>;
using NodeIds = ferrox::ArrayRef<ferrox::Ref<System::String>>;
using AnimationArray = ferrox::ArrayRef<ferrox::Ref<UIAnimation>>;

// The values are written out and the underlying type is fixed at 32 bits, so a stored number keeps
// its meaning as long as existing entries are not renumbered.
enum class UIAnimationComposerNodeState : std::int32_t {
    Waiting = 0,
    Delaying = 1,
    Playing = 2,
    Completed = 3
};
FERROX_ENUM(UIAnimationComposerNodeState);

// Declared ahead of the class because a node holds a list of its own kind as its parents.
class UIAnimationComposerNode;
using ComposerNodeList = System::Collections::Generic::List<ferrox::Ref<UIAnimationComposerNode>>;

// One list of type, name and flags per field, expanded by whichever macro is passed in, so a field
// is added here and not in the class body. The types are spelled from the global namespace so the
// list also expands outside this one. The public delay is the configured value and _delay is
// separate private state. The callback is marked as not serialized.
#define VORN_UIANIMATIONCOMPOSERNODE_FIELDS(F)                                                     \
    F(ferrox::Ref<System::String>, id, ferrox::kFieldPublic)                                       \
    F(::Vorn::UIAnimation::AnimationArray, animations, ferrox::kFieldPublic)                       \
    F(float, delay, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<::Vorn::UIAnimation::NodeCompleted>, onNodeComplete,                             \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<::Vorn::UIAnimation::ComposerNodeList>, parentNodes, ferrox::kFieldPublic)       \
    F(::Vorn::UIAnimation::UIAnimationComposerNodeState, _state, ferrox::kFieldPrivate)            \
    F(float, _delay, ferrox::kFieldPrivate)

// A node refers to its parents as objects, not by id, and parentNodes starts as an empty list, so
// code may add to it without a null check.
class UIAnimationComposerNode final : public System::Object {
    FERROX_CLASS(UIAnimationComposerNode, System::Object)
public:
    using State = UIAnimationComposerNodeState;
    VORN_UIANIMATIONCOMPOSERNODE_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationComposerNode() : parentNodes(ComposerNodeList::New()) {}
    // Rewinds the state alone: _delay, the parents, the callback and the animations stay as they
    // are, and parent nodes are not reset with it.
    void Reset() { _state = State::Waiting; }
    bool IsCompleted() const { return _state == State::Completed; }
    State state() const { return _state; }
    // May pass through several states in one call.
    void Update(float dt);
};

// nodesList is the field form of the graph. The lookup map and the order vector are plain members
// outside this list, so they take no part in field registration.
#define VORN_UIANIMATIONCOMPOSER_FIELDS(F)                                                         \
    F(bool, runOnStart, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<::Vorn::UIAnimation::ComposerNodeList>, nodesList, ferrox::kFieldPublic)         \
    F(bool, _isPlaying, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::String>, _lastAddedNodeId, ferrox::kFieldPrivate)

// Holds the same nodes in two forms, the nodesList field and the private index by id. Code that
// changes one has to keep the other in mind once the index is built.
class UIAnimationComposer final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIAnimationComposer, OndraEngine::FerroxBehaviour)
public:
    using Node = UIAnimationComposerNode;
    VORN_UIANIMATIONCOMPOSER_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationComposer() : nodesList(ComposerNodeList::New()) {}

    // The nodes by id in the order they entered the graph; built from nodesList on first use.
    const std::vector<ferrox::Ref<Node>>& nodes();
    ferrox::Ref<Node> FindNode(System::String* id);
    bool get_isPlaying();
    void set_isPlaying(bool value);
    void Play();
    void Stop();

    // The node in the graph under the node's id (an existing one wins; the new one is dropped).
    ferrox::Ref<Node> AddNode(ferrox::Ref<Node> node, NodeIds afterNodes);
    // The shortest form names neither a delay, a callback nor a parent.
    ferrox::Ref<Node> AddNode(ferrox::Ref<System::String> id, AnimationArray animations);
    ferrox::Ref<Node> AddNode(ferrox::Ref<System::String> id, NodeIds afterNodes,
                              AnimationArray animations);
    // The type of the argument before the animations selects the overload: one string names a
    // single parent, an array names several.
    ferrox::Ref<Node> AddNode(ferrox::Ref<System::String> id, ferrox::Ref<System::String> afterNode,
                              AnimationArray animations);
    ferrox::Ref<Node> AddNode(ferrox::Ref<System::String> id, float delay, NodeIds afterNodes,
                              AnimationArray animations);
    ferrox::Ref<Node> AddNode(ferrox::Ref<System::String> id, float delay,
                              ferrox::Ref<System::String> afterNode, AnimationArray animations);
    // With a callback, the order is id, delay, callback, parent, animations.
    ferrox::Ref<Node> AddNode(ferrox::Ref<System::String> id, float delay,
                              ferrox::Ref<NodeCompleted> onNodeComplete,
                              ferrox::Ref<System::String> afterNode, AnimationArray animations);
    ferrox::Ref<Node> AddNode(ferrox::Ref<System::String> id, float delay,
                              ferrox::Ref<NodeCompleted> onNodeComplete, NodeIds afterNodes,
                              AnimationArray animations);
    // Unlike the AddNode forms with afterNode, the caller names no parent here; _lastAddedNodeId
    // is the field that remembers an earlier id.
    ferrox::Ref<Node> AddNextNode(ferrox::Ref<System::String> id, AnimationArray animations);
    ferrox::Ref<Node> AddNextNode(ferrox::Ref<System::String> id, float delay,
                                  AnimationArray animations);
    ferrox::Ref<Node> AddNextNode(ferrox::Ref<System::String> id, float delay,
                                  ferrox::Ref<NodeCompleted> onNodeComplete,
                                  AnimationArray animations);

    void Awake();
    void Start();
    void Update();

private:
    // Tells whether the index has been filled from nodesList; false in a new composer, so the
    // first use does the work.
    bool m_Built = false;
    // Kept beside the map because an unordered_map has no defined iteration order.
    std::vector<ferrox::Ref<Node>> m_Order;
    // Keyed by the characters of the id and not by the string object, so two separate strings with
    // equal text lead to the same node.
    std::unordered_map<std::u16string, ferrox::Ref<Node>> _nodes;
};

void RegisterComposerClasses(ferrox::Image& image, const char* ns);

} // namespace Vorn::UIAnimation
