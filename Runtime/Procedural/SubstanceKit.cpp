/*
 * Implements a small stand-alone substance kit with a linker and an engine. Assemblies listing
 * output and input UIDs are pushed into a linker handle, which renames colliding UIDs, adds
 * created outputs and writes the selected outputs and the unfixed inputs into a linked binary. The
 * engine opens that binary, takes input values and renders each output as a single flat colour
 * derived from its UID and those values. Functions return 0 on success and a nonzero code
 * otherwise. Contexts must outlive the handles made from them, because handles keep raw pointers
 * to them.
 */
#include "Procedural/SubstanceKit.h"

#include <algorithm>
#include <cstring>
#include <memory>

ONDRA_DEFINE_SERVICE_SLOT(SubstanceKitSlot, SubstanceKit, NullSubstanceKit)

struct SubstanceKitInput {
    uint32_t uid = 0;
    uint32_t kind = 0;
    // A fixed input is left out of the linked binary, so the engine never sees it.
    bool fixed = false;
};
// Outputs that come from an assembly have format and mipmaps 0. Created outputs carry the values
// they were given.
struct SubstanceKitOutput {
    uint32_t uid = 0;
    uint32_t format = 0;
    uint32_t mipmaps = 0;
};

struct SubstanceLinkerContext {
    SubstanceUIDCollisionCallback collision = nullptr;
};

namespace {

// An assembly is this tag, an output count, the output UIDs, an input count and then a UID and
// kind for each input. Everything after the tag is a 32-bit word.
constexpr char kAssemblyMagic[4] = {'S', 'B', 'A', 'S'};
// A linked binary is this tag, a count of inputs with UID and kind each, then a count of outputs
// with UID, format and mipmaps each.
constexpr char kLinkedMagic[4] = {'S', 'B', 'L', 'K'};

// Reads u32 values from a byte range; every read past the end fails.
class WordReader {
public:
    WordReader(const uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool Magic(const char (&magic)[4]) {
        // The offset never passes the size, so this subtraction cannot wrap around.
        if (m_Size - m_Offset < 4 || std::memcmp(m_Data + m_Offset, magic, 4) != 0)
            return false;
        m_Offset += 4;
        return true;
    }
    bool Read(uint32_t& value) {
        if (m_Size - m_Offset < 4)
            return false;
        // Copying the bytes avoids any alignment requirement on the data and reads the word in the
        // machine's own byte order.
        std::memcpy(&value, m_Data + m_Offset, 4);
        m_Offset += 4;
        return true;
    }
    // A count of records of `words` words each that fit in what remains.
    bool Count(uint32_t& count, std::size_t words) {
        // Dividing what remains avoids an overflow that multiplying the count could cause. With 20
        // bytes left after the count, records of two words allow a count of at most 2. Callers
        // rely on this check when they size their vectors and then ignore the result of Read.
        return Read(count) && count <= (m_Size - m_Offset) / (4 * words);
    }

private:
    const uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Offset = 0;
};

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// The largest size a binary without a stated size may have.
constexpr std::size_t kUnsizedBinaryLimit = std::size_t{1} << 24;

} // namespace

struct SubstanceLinkerHandle {
    SubstanceLinkerContext* context = nullptr;
    std::vector<SubstanceKitOutput> outputs; // assembly outputs and created ones
    std::vector<SubstanceKitInput> inputs;
    std::vector<uint32_t> selected;
    std::vector<uint32_t> linked; // words, so the binary is 4-byte aligned
    // The candidate for the next generated UID. It only moves forward, except for wrapping past
    // the largest value.
    uint32_t nextUID = 1;

    bool HasOutput(uint32_t uid) const {
        return std::any_of(outputs.begin(), outputs.end(),
                           [uid](const SubstanceKitOutput& o) { return o.uid == uid; });
    }
    bool HasInput(uint32_t uid) const {
        return std::any_of(inputs.begin(), inputs.end(),
                           [uid](const SubstanceKitInput& i) { return i.uid == uid; });
    }
    // Outputs and inputs share one UID space, and 0 is treated as taken so that it is never given
    // out.
    bool Taken(uint32_t uid) const { return uid == 0 || HasOutput(uid) || HasInput(uid); }
    // Skips taken values, then returns the free one and moves past it. The caller has to store the
    // UID itself for it to count as taken.
    uint32_t Fresh() {
        while (Taken(nextUID))
            ++nextUID;
        return nextUID++;
    }
    // For the largest 32-bit UID the sum wraps to 0, and max then leaves nextUID unchanged.
    void Saw(uint32_t uid) { nextUID = std::max(nextUID, uid + 1); }
};

struct SubstanceEngineContext {
    int openHandles = 0;
};

struct SubstanceEngineHandle {
    SubstanceEngineContext* context = nullptr;
    struct Input {
        uint32_t uid = 0;
        uint32_t kind = 0;
        // Four floats are held whatever the input's kind, and they are zero until SetInputValue is
        // called.
        float values[4] = {0, 0, 0, 0};
    };
    std::vector<Input> inputs;
    std::vector<SubstanceKitOutput> outputs;
};

int BuiltinSubstanceKit::CreateLinkerContext(SubstanceLinkerContext** out, int, int) {
    if (out == nullptr)
        return 1;
    *out = new SubstanceLinkerContext();
    return 0;
}

int BuiltinSubstanceKit::SetLinkerCallback(SubstanceLinkerContext* context, int slot,
                                           SubstanceUIDCollisionCallback callback) {
    // Only the collision slot is supported. A null callback is accepted and turns the notification
    // off.
    if (context == nullptr || slot != kSubstanceCallbackUIDCollision)
        return 1;
    context->collision = callback;
    return 0;
}

int BuiltinSubstanceKit::CreateLinkerHandle(SubstanceLinkerHandle** out,
                                            SubstanceLinkerContext* context) {
    if (out == nullptr || context == nullptr)
        return 1;
    *out = new SubstanceLinkerHandle();
    (*out)->context = context;
    return 0;
}

int BuiltinSubstanceKit::PushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data,
                                            std::size_t size) {
    if (handle == nullptr || data == nullptr)
        return 1;
    // The whole assembly is parsed into local lists before the handle is touched, so malformed
    // data returns 2 and leaves the handle unchanged.
    WordReader reader(static_cast<const uint8_t*>(data), size);
    uint32_t outputCount = 0;
    if (!reader.Magic(kAssemblyMagic) || !reader.Count(outputCount, 1))
        return 2;
    std::vector<uint32_t> outputs(outputCount);
    for (uint32_t& uid : outputs)
        reader.Read(uid);
    uint32_t inputCount = 0;
    if (!reader.Count(inputCount, 2))
        return 2;
    std::vector<SubstanceKitInput> inputs(inputCount);
    for (SubstanceKitInput& input : inputs) {
        reader.Read(input.uid);
        reader.Read(input.kind);
    }
    // All UIDs of the assembly are noted before any is renamed, so a fresh UID cannot take one
    // that comes later in the list. If the handle holds output 5 and the assembly brings 5 and 6,
    // nextUID becomes 7: the new 5 is renamed to 7 and 6 stays. Otherwise 5 could become 6 and
    // force a second renaming.
    for (uint32_t uid : outputs)
        handle->Saw(uid);
    for (const SubstanceKitInput& input : inputs)
        handle->Saw(input.uid);
    const SubstanceUIDCollisionCallback collision = handle->context->collision;
    // Each UID is stored before the next is tested, so duplicates within one assembly are renamed
    // as well. The callback receives 0 for an output, then the old and the new UID.
    for (uint32_t uid : outputs) {
        uint32_t taken = uid;
        if (handle->Taken(uid)) {
            taken = handle->Fresh();
            if (collision != nullptr)
                collision(0, uid, taken);
        }
        handle->outputs.push_back(SubstanceKitOutput{taken, 0, 0});
    }
    // Inputs are tested after the outputs have been added, so an input sharing a UID with an
    // output of the same assembly is the one renamed. The callback's first argument is 1 here.
    for (SubstanceKitInput input : inputs) {
        if (handle->Taken(input.uid)) {
            const uint32_t old = input.uid;
            input.uid = handle->Fresh();
            if (collision != nullptr)
                collision(1, old, input.uid);
        }
        handle->inputs.push_back(input);
    }
    return 0;
}

int BuiltinSubstanceKit::CreateOutputWithShuffle(SubstanceLinkerHandle* handle, uint32_t* outUID,
                                                 int formatCode, int mipmaps, int,
                                                 const SubstanceShuffle& shuffle) {
    if (handle == nullptr || outUID == nullptr)
        return 1;
    // Every channel must name an existing output and a channel from 0 to 3. The check comes before
    // Fresh, so a refused shuffle uses up no UID and adds no output.
    for (const SubstanceShuffleChannel& channel : shuffle.channels)
        if (!handle->HasOutput(channel.sourceUID) || channel.sourceChannel > 3)
            return 2;
    const uint32_t uid = handle->Fresh();
    handle->outputs.push_back(
        SubstanceKitOutput{uid, static_cast<uint32_t>(formatCode), static_cast<uint32_t>(mipmaps)});
    *outUID = uid;
    return 0;
}

int BuiltinSubstanceKit::FixInput(SubstanceLinkerHandle* handle, uint32_t inputUID,
                                  const int32_t[4]) {
    if (handle == nullptr)
        return 1;
    for (SubstanceKitInput& input : handle->inputs)
        if (input.uid == inputUID) {
            // Takes effect at the next Link; a binary that is already linked does not change.
            input.fixed = true;
            return 0;
        }
    // No input has this UID. After a collision the caller must use the renamed UID.
    return 3;
}

int BuiltinSubstanceKit::SelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid) {
    if (handle == nullptr)
        return 1;
    // Clearing ignores the UID argument.
    if (mode == kSubstanceSelectClear) {
        handle->selected.clear();
        return 0;
    }
    if (mode != kSubstanceSelectOne)
        return 5;
    if (!handle->HasOutput(uid))
        return 4;
    // Selecting an output twice keeps one entry, so it is written once. The order of selection is
    // the order in the linked binary.
    if (std::find(handle->selected.begin(), handle->selected.end(), uid) == handle->selected.end())
        handle->selected.push_back(uid);
    return 0;
}

int BuiltinSubstanceKit::Link(SubstanceLinkerHandle* handle, const uint8_t** binary,
                              std::size_t* size) {
    if (handle == nullptr || binary == nullptr || size == nullptr)
        return 1;
    std::vector<uint8_t> bytes(kLinkedMagic, kLinkedMagic + 4);
    // The count precedes the records in the binary, so the unfixed inputs are counted in a pass of
    // their own.
    uint32_t free = 0;
    for (const SubstanceKitInput& input : handle->inputs)
        free += input.fixed ? 0u : 1u;
    AppendWord(bytes, free);
    for (const SubstanceKitInput& input : handle->inputs) {
        if (input.fixed)
            continue;
        AppendWord(bytes, input.uid);
        AppendWord(bytes, input.kind);
    }
    AppendWord(bytes, static_cast<uint32_t>(handle->selected.size()));
    for (uint32_t uid : handle->selected) {
        // The search always succeeds: SelectOutputs admits existing outputs only, and outputs are
        // never removed from a handle.
        const auto it = std::find_if(handle->outputs.begin(), handle->outputs.end(),
                                     [uid](const SubstanceKitOutput& o) { return o.uid == uid; });
        AppendWord(bytes, uid);
        AppendWord(bytes, it->format);
        AppendWord(bytes, it->mipmaps);
    }
    // Everything written is a multiple of four bytes, so the division is exact. One free input and
    // one selected output give 4 + 4 + 8 + 4 + 12 = 32 bytes, or 8 words. The words belong to the
    // handle, so the returned pointer is good only until the next Link or the handle's release.
    handle->linked.assign(bytes.size() / 4, 0);
    std::memcpy(handle->linked.data(), bytes.data(), bytes.size());
    *binary = reinterpret_cast<const uint8_t*>(handle->linked.data());
    *size = bytes.size();
    return 0;
}

int BuiltinSubstanceKit::ReleaseLinkerHandle(SubstanceLinkerHandle* handle) {
    // Deleting null does nothing, so a null handle also returns 0.
    delete handle;
    return 0;
}

int BuiltinSubstanceKit::ReleaseLinkerContext(SubstanceLinkerContext* context) {
    delete context;
    return 0;
}

int BuiltinSubstanceKit::CreateEngineContext(SubstanceEngineContext** out) {
    if (out == nullptr)
        return 1;
    *out = new SubstanceEngineContext();
    return 0;
}

int BuiltinSubstanceKit::ReleaseEngineContext(SubstanceEngineContext* context) {
    delete context;
    return 0;
}

int BuiltinSubstanceKit::OpenHandle(SubstanceEngineHandle** out, SubstanceEngineContext* context,
                                    const void* binary, std::size_t size, void*) {
    if (out == nullptr || context == nullptr || binary == nullptr)
        return 1;
    // The binary must start on a 4-byte boundary, which the linker ensures by storing it as words.
    if (reinterpret_cast<uintptr_t>(binary) % 4 != 0)
        return 7;
    WordReader reader(static_cast<const uint8_t*>(binary), size != 0 ? size : kUnsizedBinaryLimit);
    // Owned by the smart pointer until the end, so the early returns free the partly filled handle
    // and leave the caller's pointer alone.
    auto handle = std::make_unique<SubstanceEngineHandle>();
    uint32_t inputCount = 0;
    if (!reader.Magic(kLinkedMagic) || !reader.Count(inputCount, 2))
        return 2;
    handle->inputs.resize(inputCount);
    for (SubstanceEngineHandle::Input& input : handle->inputs) {
        reader.Read(input.uid);
        reader.Read(input.kind);
    }
    uint32_t outputCount = 0;
    if (!reader.Count(outputCount, 3))
        return 2;
    handle->outputs.resize(outputCount);
    for (SubstanceKitOutput& output : handle->outputs) {
        reader.Read(output.uid);
        reader.Read(output.format);
        reader.Read(output.mipmaps);
    }
    // The context counts a handle only once parsing has succeeded, matching the decrement in
    // ReleaseHandle.
    handle->context = context;
    ++context->openHandles;
    *out = handle.release();
    return 0;
}

int BuiltinSubstanceKit::GetInputDescription(SubstanceEngineHandle* handle, uint32_t index,
                                             SubstanceInputDescription* out) {
    // Indices follow the order of the inputs in the linked binary and run from 0 to one below
    // their number, so a caller can list them by counting up until this returns 1.
    if (handle == nullptr || out == nullptr || index >= handle->inputs.size())
        return 1;
    out->uid = handle->inputs[index].uid;
    out->kind = handle->inputs[index].kind;
    return 0;
}

int BuiltinSubstanceKit::SetInputValue(SubstanceEngineHandle* handle, uint32_t index,
                                       const float values[4]) {
    if (handle == nullptr || index >= handle->inputs.size())
        return 1;
    // Always reads four floats, so the caller must supply four even for an input that uses fewer.
    std::copy(values, values + 4, handle->inputs[index].values);
    return 0;
}

int BuiltinSubstanceKit::RenderOutput(SubstanceEngineHandle* handle, uint32_t outputUID, int width,
                                      int height, std::vector<uint8_t>& rgba) {
    if (handle == nullptr || width <= 0 || height <= 0)
        return 1;
    if (std::none_of(handle->outputs.begin(), handle->outputs.end(),
                     [outputUID](const SubstanceKitOutput& o) { return o.uid == outputUID; }))
        return 8;
    // FNV-1a over the output UID and the input values: one colour per distinct state.
    uint32_t hash = 2166136261u;
    // The hash depends on the order of the bytes, so swapping the values of two inputs generally
    // changes the colour.
    auto mix = [&hash](const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= static_cast<const uint8_t*>(data)[i];
            hash *= 16777619u;
        }
    };
    mix(&outputUID, 4);
    // Values of all inputs enter the hash, including those never set, which count as zeros. Size
    // and input kind do not, so an output keeps its colour at any resolution.
    for (const SubstanceEngineHandle::Input& input : handle->inputs)
        mix(input.values, sizeof(input.values));
    // The three low bytes of the hash become red, green and blue, and alpha is opaque. A hash of
    // 0x11223344 gives 0x44, 0x33, 0x22, 0xFF.
    const uint8_t colour[4] = {static_cast<uint8_t>(hash), static_cast<uint8_t>(hash >> 8),
                               static_cast<uint8_t>(hash >> 16), 255};
    // Widened before multiplying so that the product is not computed in int. The buffer holds the
    // top level only, four bytes per texel.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], colour, 4);
    return 0;
}

int BuiltinSubstanceKit::ReleaseHandle(SubstanceEngineHandle* handle) {
    if (handle == nullptr)
        return 1;
    // Reads the context, so handles must be released before it. That is also why null is refused
    // here, unlike in the other release functions.
    --handle->context->openHandles;
    delete handle;
    return 0;
}

// Writes the layout that PushAssemblyMemory reads, without checking for zero or duplicate UIDs,
// which are renamed when the assembly is pushed. Two outputs and one input give 4 + 4 + 8 + 4 + 8
// = 28 bytes.
std::vector<uint8_t> BuildSubstanceAssembly(const std::vector<uint32_t>& outputUIDs,
                                            const std::vector<SubstanceAssemblyInput>& inputs) {
    std::vector<uint8_t> bytes(kAssemblyMagic, kAssemblyMagic + 4);
    AppendWord(bytes, static_cast<uint32_t>(outputUIDs.size()));
    for (uint32_t uid : outputUIDs)
        AppendWord(bytes, uid);
    AppendWord(bytes, static_cast<uint32_t>(inputs.size()));
    for (const SubstanceAssemblyInput& input : inputs) {
        AppendWord(bytes, input.uid);
        AppendWord(bytes, input.kind);
    }
    return bytes;
}
