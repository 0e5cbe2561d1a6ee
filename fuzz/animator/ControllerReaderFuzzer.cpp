// Animator controllers from downloaded bundles: a controller's serialized bytes, read,
// awoken (its clip dependencies linked, its binding set built), bound to a small hierarchy
// with the runtime records built over it, its state machines advanced for a few frames,
// written and read again. Any input ends in a controller (a damaged one dropped and
// logged), never a fault; a kept constant passes validation and writes the same bytes after
// a second read.
#include "Animation/AnimationModule.h"
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/ControllerConstantTransfer.h"
#include "Animator/ControllerValidation.h"
#include "Animator/HierarchyBindings.h"
#include "Animator/LayerEvaluation.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Shared by all inputs: BindAndRun binds each controller to this one hierarchy and may write
// default values into its transforms, so they can carry over to the next input.
Transform* g_Root = nullptr;

Transform* Node(const char* name, Transform* parent) {
    GameObject* go = CreateGameObject(name, "Transform", nullptr);
    auto* t = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
    if (parent != nullptr)
        t->SetParent(parent);
    return t;
}

// The statics are set up on the first call only, and the null test on g_Root does the same for the
// hierarchy. This must run before Make or BindAndRun.
void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        return options;
    }());
    if (g_Root == nullptr) {
        g_Root = Node("root", nullptr);
        // The inner call runs first and its result becomes the parent, which gives
        // root/hips/spine.
        Node("spine", Node("hips", g_Root));
    }
}

// Binds the controller's set to the hierarchy, builds the records and advances the state
// machines, with triggers set and a state requested on every layer.
void BindAndRun(AnimatorController& controller) {
    using namespace tendrix::animation;
    const ControllerConstant* constant = controller.GetControllerConstant();
    const AnimationSetBindings* set = controller.GetAnimationSetBindings();
    // A dropped controller leaves nothing to bind. Returning here, before the first allocation,
    // means there is nothing to release.
    if (constant == nullptr || set == nullptr || set->animationSet == nullptr)
        return;
    // Two allocators are in play: what comes from heap is released piece by piece at the end,
    // while the state records come from block, whose memory goes when the function returns.
    tendrix::memory::TendrixAllocator heap(kMemAnimation);
    GenericBindings* bound =
        GenericBindings::BindToTransformHierarchy(*set, *g_Root, nullptr, *constant, true, heap);
    // The slots come from the binding, not from the controller's own m_Values. The block size, the
    // state record and the controller scratch all take this same pointer, so their layouts agree.
    const tendrix::ValueArrayConstant* slots = bound->evaluation.valueConstant;
    AvatarConstant* avatar =
        BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, {}, heap);
    tendrix::memory::ChainedAllocator block(4096);
    // The size is computed from the same constant and slots that NewControllerStateRecord gets,
    // and the block is added before any record is placed in it.
    block.AddBlock(StateBlockSize(*constant, slots));
    AvatarStateRecord* state = NewAvatarStateRecord(block);
    state->m_ControllerMemory.Set(NewControllerStateRecord(*constant, *avatar, slots, block));
    AvatarScratch* scratch = NewAvatarScratch(*avatar, heap);
    // The controller scratch is made separately and attached by hand, so it also has to be freed
    // separately, before the scratch that holds the pointer to it.
    scratch->m_ControllerScratch =
        NewControllerScratch(*constant, *avatar, *set->animationSet, slots, heap);
    AvatarResult* result = NewAvatarResult(*avatar, true, heap);
    AvatarFrameInput* input = NewAvatarFrameInput(heap);
    // There is one request per layer. The input keeps only a raw pointer to them, so the vector
    // must outlive the loop below.
    std::vector<tendrix::GotoStateInfo> requests(constant->m_LayerCount);
    // 200 is the m_PathID that WriteLayerSeed gives its first state, so the seed has a state with
    // the requested ID; in other inputs the request may name no state at all.
    for (tendrix::GotoStateInfo& request : requests)
        request.m_StateID = 200;
    input->m_LayerRequests = requests.data();
    ClipWorkspaces* workspaces = CreateClipWorkspaces(*set->animationSet, true, heap);
    tendrix::ValueArray* values = state->m_ControllerMemory->m_Values.Get();
    // The steps cover no time passing, a step equal to the seed's transition duration of 0.25, and
    // one longer than its clips' duration of 1. The state record is kept between them, so each
    // step continues from the last.
    for (float dt : {0.0f, 0.25f, 1.5f}) {
        input->m_DeltaTime = dt;
        // Triggers are stored among the bool values. They are raised again before each step, so
        // one that the pass has reset is up for the next. The null test sits in the loop
        // condition, so the count is not read when there are no values.
        for (uint32_t b = 0; values != nullptr && b < values->m_BoolCount; ++b)
            values->m_BoolValues[b] = 1;
        EvaluateStateMachinesPass(*avatar, *input, *result, *state, *scratch, *constant,
                                  *set->animationSet);
    }
    // Default values can be absent. When present they are written once, after the last step.
    if (bound->evaluation.defaultValues != nullptr)
        bound->WriteTransformValues(*bound->evaluation.defaultValues, *g_Root);
    // Release order matters: the controller scratch pointer is read out of the scratch before that
    // is freed, the avatar goes after the records built from it, and the binding goes last because
    // the slots came from it. Each call must get the allocator its object came from, hence block
    // for the controller state record.
    DestroyClipWorkspaces(workspaces, heap);
    FreeAvatarFrameInput(input, heap);
    FreeAvatarResult(result, heap);
    FreeControllerScratch(scratch->m_ControllerScratch, heap);
    FreeAvatarScratch(scratch, heap);
    FreeControllerStateRecord(state->m_ControllerMemory.Get(), block);
    FreeAvatarConstant(avatar, heap);
    GenericBindings::Destroy(bound, heap);
}

// The caller must end the object with DestroySingleObject; the seed writers skip this because the
// process exits right after them.
AnimatorController* Make() {
    return static_cast<AnimatorController*>(CreateObjectFromClassID(
        ClassID_AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
}

// Writing and reading both pass 0 to their stream constructors, and the round trip in the target
// depends on the two staying matched.
std::vector<uint8_t> Write(AnimatorController& controller) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    controller.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads into the object in place, so callers pass a freshly made controller. The bytes must stay
// alive until End returns.
void Read(AnimatorController& controller, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    controller.TransferRead(read);
    read.GetCachedReader().End();
}

void Check(const AnimatorController& controller) {
    const tendrix::animation::ControllerConstant* constant = controller.GetControllerConstant();
    if (constant != nullptr && !ValidateReadController(*constant))
        std::abort();
    // Each ID in the table has to resolve to its own text through StringFromID, so the lookup
    // cannot disagree with the table. This runs even when the constant was dropped.
    for (const auto& [id, text] : controller.GetTOS())
        if (controller.StringFromID(id) != text)
            std::abort();
}

void WriteSeed(const std::string& directory, const char* name, AnimatorController& controller) {
    const std::vector<uint8_t> bytes = Write(controller);
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Fixes the alignment at 4. The bool defaults are single bytes and call ConstructArray directly
// with alignment 1 instead.
template <class T> T* Array(tendrix::memory::Allocator& chain, uint32_t n) {
    return tendrix::memory::ConstructArray<T>(chain, n, 4);
}

// One layer over a state machine of two states: a 1D blend tree of two clips and a single
// clip, joined by a transition on a float parameter; a trigger parameter beside it.
void WriteLayerSeed(const std::string& directory) {
    using namespace tendrix;
    // Owns every record built below and must live until the blob has been written.
    memory::ChainedAllocator chain(16384);
    auto* c = memory::Construct<animation::ControllerConstant>(chain, 4);
    auto* layer = memory::Construct<animation::LayerConstant>(chain, 4);
    // An index into m_StateMachineArray, which gets exactly one entry further down.
    layer->m_StateMachineIndex = 0;
    layer->m_DefaultWeight = 1.0f;
    layer->m_IKPass = true;
    c->m_LayerCount = 1;
    c->m_LayerArray.Set(Array<OffsetPtr<animation::LayerConstant>>(chain, 1));
    c->m_LayerArray[0].Set(layer);

    auto* condition = memory::Construct<ConditionConstant>(chain, 4);
    condition->m_ConditionMode = 3;
    // This ID ties four places together: the condition, the blend node's m_BlendEventID, the first
    // entry of the value array, and the text table in the tail, where it appears as the bytes
    // 0x34, 0x12. Change one and the others must follow.
    condition->m_EventID = 0x1234;
    condition->m_EventThreshold = 0.5f;
    auto* transition = memory::Construct<TransitionConstant>(chain, 4);
    transition->m_ConditionConstantCount = 1;
    transition->m_ConditionConstantArray.Set(Array<OffsetPtr<ConditionConstant>>(chain, 1));
    transition->m_ConditionConstantArray[0].Set(condition);
    // An index into the machine's state array. The transition is attached to state 0 after the
    // loop, so it leads from the first state to the second.
    transition->m_DestinationState = 1;
    transition->m_TransitionDuration = 0.25f;

    auto* machine = memory::Construct<StateMachineConstant>(chain, 4);
    // Matches the single leaf info and the single blend tree index that each state gets below.
    machine->m_MotionSetCount = 1;
    machine->m_StateConstantCount = 2;
    machine->m_StateConstantArray.Set(Array<OffsetPtr<StateConstant>>(chain, 2));
    for (uint32_t s = 0; s < 2; ++s) {
        auto* state = memory::Construct<StateConstant>(chain, 4);
        state->m_NameID = 100 + s;
        state->m_PathID = 200 + s;
        state->m_IKOnFeet = true;
        state->m_Loop = s == 0;
        state->m_BlendTreeConstantIndexCount = 1;
        state->m_BlendTreeConstantIndexArray.Set(Array<int32_t>(chain, 1));
        state->m_LeafInfoCount = 1;
        state->m_LeafInfoArray.Set(Array<LeafInfoConstant>(chain, 1));
        // State 0 has two leaves under a blend node, so three nodes; state 1 has one leaf that is
        // itself the root, so one node.
        const uint32_t leaves = s == 0 ? 2 : 1;
        LeafInfoConstant& info = state->m_LeafInfoArray[0];
        info.m_Count = leaves;
        info.m_IDArray.Set(Array<uint32_t>(chain, leaves));
        const uint32_t nodes = s == 0 ? 3 : 1;
        auto* tree = memory::Construct<BlendTreeConstant>(chain, 4);
        tree->m_NodeCount = nodes;
        tree->m_NodeArray.Set(Array<OffsetPtr<BlendTreeNodeConstant>>(chain, nodes));
        for (uint32_t n = 0; n < nodes; ++n) {
            auto* node = memory::Construct<BlendTreeNodeConstant>(chain, 4);
            if (nodes == 3 && n == 0) {
                node->m_BlendEventID = 0x1234;
                node->m_ChildCount = 2;
                node->m_ChildIndices.Set(Array<uint32_t>(chain, 2));
                // Children are named by their position in the tree's node array: node 0 is the
                // blend, nodes 1 and 2 are its clips.
                node->m_ChildIndices[0] = 1;
                node->m_ChildIndices[1] = 2;
                auto* blend = memory::Construct<Blend1dDataConstant>(chain, 4);
                // One threshold per child, so this count has to equal m_ChildCount.
                blend->m_ChildThresholdCount = 2;
                blend->m_ChildThresholdArray.Set(Array<float>(chain, 2));
                blend->m_ChildThresholdArray[1] = 1.0f;
                node->m_Blend1dData.Set(blend);
            } else {
                // Numbers the clips across both states: nodes 1 and 2 of state 0 give clips 0 and
                // 1, and state 1 gives clip 2, with IDs 0x90 to 0x92. The unsigned n - 1 cannot
                // wrap, because node 0 of state 0 took the blend branch.
                const uint32_t clip = s == 0 ? n - 1 : 2;
                node->m_ClipID = 0x90 + clip;
                node->m_ClipIndex = clip;
                node->m_Duration = 1.0f;
                // Keeps the leaf list in step with the nodes: in state 0 nodes 1 and 2 fill slots
                // 0 and 1, and in state 1 node 0 fills slot 0.
                info.m_IDArray[s == 0 ? n - 1 : 0] = node->m_ClipID;
            }
            tree->m_NodeArray[n].Set(node);
        }
        state->m_BlendTreeConstantCount = 1;
        state->m_BlendTreeConstantArray.Set(Array<OffsetPtr<BlendTreeConstant>>(chain, 1));
        state->m_BlendTreeConstantArray[0].Set(tree);
        machine->m_StateConstantArray[s].Set(state);
    }
    auto& first = *machine->m_StateConstantArray[0];
    first.m_TransitionConstantCount = 1;
    first.m_TransitionConstantArray.Set(Array<OffsetPtr<TransitionConstant>>(chain, 1));
    first.m_TransitionConstantArray[0].Set(transition);
    c->m_StateMachineCount = 1;
    c->m_StateMachineArray.Set(Array<OffsetPtr<StateMachineConstant>>(chain, 1));
    c->m_StateMachineArray[0].Set(machine);

    auto* values = memory::Construct<ValueArrayConstant>(chain, 4);
    // One float and one trigger, so the defaults below hold one float and one bool value, the
    // trigger being kept as a bool.
    values->m_Count = 2;
    values->m_ValueArray.Set(Array<ValueConstant>(chain, 2));
    values->m_ValueArray[0] = {0x1234, 0, kFloatType, 0};
    values->m_ValueArray[1] = {0x5678, 0, kTriggerType, 0};
    c->m_Values.Set(values);
    auto* defaults = memory::Construct<ValueArray>(chain, 4);
    defaults->m_FloatCount = 1;
    defaults->m_FloatValues.Set(Array<float>(chain, 1));
    defaults->m_BoolCount = 1;
    defaults->m_BoolValues.Set(tendrix::memory::ConstructArray<uint8_t>(chain, 1, 1));
    c->m_DefaultValues.Set(defaults);

    // Length 5, the text, padding to 12 bytes and a zero word, so the blob follows at offset 16.
    std::vector<uint8_t> bytes = {5, 0, 0, 0, 'l', 'a', 'y', 'e', 'r', 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> blob;
    MemoryCacheWriter sink(blob);
    StreamedBinaryWrite write(0);
    BlobTransferContext context{&chain, 0};
    write.SetUserData(&context);
    write.GetCachedWriter().InitWrite(sink);
    // Only the constant is transferred here; the name before it and the tail after it are added by
    // hand to form what TransferRead expects. The user data has to be set before this call.
    animation::TransferControllerConstant(write, *c, "m_Controller");
    write.GetCachedWriter().CompleteWriting();
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    // One table entry: count 1, the ID 0x1234, length 5, the text and three bytes of padding,
    // followed by a last zero word.
    const uint8_t tail[] = {1,   0,   0,   0,   0x34, 0x12, 0, 0, 5, 0, 0, 0,
                            's', 'p', 'e', 'e', 'd',  0,    0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), std::begin(tail), std::end(tail));
    AnimatorController* controller = Make();
    Read(*controller, bytes);
    // A reader that dropped the hand-built constant would leave a seed without any layer, so seed
    // writing stops here instead.
    if (controller->GetControllerConstant() == nullptr)
        std::abort();
    WriteSeed(directory, "controller-layer", *controller);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Seed mode starts the engine itself, because no input has run yet to do so, and exits before
    // any fuzzing begins.
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        StartEngineOnce();
        AnimatorController* plain = Make();
        plain->SetName("plain");
        WriteSeed(directory, "controller-default", *plain);
        WriteLayerSeed(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const std::vector<uint8_t> bytes(data, data + size);
    AnimatorController* controller = Make();
    Read(*controller, bytes);
    Check(*controller);
    // Must come before BindAndRun, which needs the binding set that awaking builds.
    controller->AwakeFromLoad(kDidLoadFromDisk);
    BindAndRun(*controller);
    const std::vector<uint8_t> written = Write(*controller);
    // The second controller is only read, neither awoken nor run, so reading alone has to restore
    // everything the writer puts out.
    AnimatorController* again = Make();
    Read(*again, written);
    Check(*again);
    if (Write(*again) != written)
        std::abort();
    // Both objects are destroyed for each input, so they do not pile up over a long run; the
    // engine and the hierarchy stay.
    DestroySingleObject(again);
    DestroySingleObject(controller);
    return 0;
}
