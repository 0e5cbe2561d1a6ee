// Type-tree pass: describes the serialized layout of script fields as type-tree nodes.
#include "Ferrox/ScriptFields/ScriptFieldPassSupport.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Serialize/TypeTreeBuilder.h"

#include <initializer_list>

namespace {

// Set on the vector, quaternion and Color nodes, including the two vectors inside a Bounds.
constexpr uint32_t kVectorNodeMetaFlag = kMetaCompactNode;

// The cast from the untyped pointer holds because the entry point at the end passes a
// TypeTreeBuilder together with kTypeTreeKey, the key of the table built here.
TypeTreeBuilder& BuilderOf(const ScriptFieldRunContext& context) {
    return *static_cast<TypeTreeBuilder*>(context.transfer);
}

// The base is null while the fields of an array's element class are described, as
// DescribeArrayOfClassElements has no element object to offer. Nodes then get a null address
// instead of an offset added to null.
const void* FieldAddressOrNull(const ScriptFieldCommandData& data,
                               const ScriptFieldRunContext& context) {
    return context.head.base != nullptr ? ScriptFieldAddress(data, context) : nullptr;
}

// Adds a childless node with an explicit byte size and no memory address. Begin and EndTransfer
// are paired here, so the caller's own node is the open one again afterwards.
void Leaf(TypeTreeBuilder& builder, const char* name, const char* type, int32_t size,
          uint32_t metaFlags = 0) {
    builder.BeginTransfer(name, type, nullptr, metaFlags);
    builder.SetCurrentByteSize(size);
    builder.EndTransfer();
}

// Adds one four-byte leaf per name in list order. That order is part of the layout and has to
// follow the order in which the write pass emits the values.
void Floats(TypeTreeBuilder& builder, std::initializer_list<const char*> names,
            uint32_t metaFlags = 0) {
    for (const char* name : names)
        Leaf(builder, name, "float", 4, metaFlags);
}

// Works on the builder's current node, so it belongs right after BeginTransfer and before the
// children are added. The OR keeps the flags that were given to BeginTransfer.
void AddMetaFlag(TypeTreeBuilder& builder, uint32_t flag) {
    builder.GetCurrentNode()->m_MetaFlag |= flag;
}

// Null means that the kind needs child nodes; DescribeNode uses this to choose between a single
// leaf and its switch. Bool shares the name of UInt8, since both are one byte in the stream.
const char* PlainTypeName(ScriptFieldKind kind) {
    switch (kind) {
    case ScriptFieldKind::Bool:
    case ScriptFieldKind::UInt8:
        return "UInt8";
    case ScriptFieldKind::SInt8:
        return "SInt8";
    case ScriptFieldKind::SInt16:
        return "SInt16";
    case ScriptFieldKind::UInt16:
        return "UInt16";
    case ScriptFieldKind::Int:
        return "int";
    case ScriptFieldKind::UInt:
        return "unsigned int";
    case ScriptFieldKind::SInt64:
        return "SInt64";
    case ScriptFieldKind::UInt64:
        return "UInt64";
    case ScriptFieldKind::Float:
        return "float";
    case ScriptFieldKind::Double:
        return "double";
    default:
        return nullptr;
    }
}

// A class named Transform gives "PPtr<$Transform>", and a null class gives "PPtr<$>".
std::string MakePPtrTypeName(ScriptingClassPtr cls) {
    return std::string("PPtr<$") + (cls != nullptr ? ScriptingClassGetName(cls) : "") + ">";
}

// One complete node (begin, children, end) for a value of a kind.
void DescribeNode(TypeTreeBuilder& builder, const char* name, ScriptFieldKind kind,
                  ScriptingClassPtr cls, const void* address, uint32_t metaFlags) {
    // The size comes from PlainKindWidth, which the write pass uses too, so a Double node has 8
    // bytes and an SInt16 node 2.
    if (const char* plain = PlainTypeName(kind)) {
        builder.BeginTransfer(name, plain, address, metaFlags);
        builder.SetCurrentByteSize(static_cast<int32_t>(PlainKindWidth(kind)));
        builder.EndTransfer();
        return;
    }
    using K = ScriptFieldKind;
    // Each case opens the node and leaves it open for the one EndTransfer after the switch. A case
    // that returned early would leave the builder one level too deep.
    switch (kind) {
    case K::String:
        builder.BeginTransfer(name, "string", address, metaFlags);
        // The Array node stands for the length and the bytes of WriteSerializedString, and the
        // Align for the padding after them: "hello" takes 4 + 5 + 3 bytes.
        builder.BeginArrayTransfer("Array", "Array", nullptr, kMetaHidden);
        Leaf(builder, "data", "char", 1);
        builder.EndArrayTransfer();
        builder.Align();
        break;
    case K::Vector2:
        builder.BeginTransfer(name, "Vector2f", address, metaFlags);
        AddMetaFlag(builder, kVectorNodeMetaFlag);
        Floats(builder, {"x", "y"});
        break;
    case K::Vector3:
        builder.BeginTransfer(name, "Vector3f", address, metaFlags);
        AddMetaFlag(builder, kVectorNodeMetaFlag);
        Floats(builder, {"x", "y", "z"});
        break;
    case K::Vector4:
    case K::Quaternion:
        builder.BeginTransfer(name, kind == K::Vector4 ? "Vector4f" : "Quaternionf", address,
                              metaFlags);
        AddMetaFlag(builder, kVectorNodeMetaFlag);
        Floats(builder, {"x", "y", "z", "w"});
        break;
    case K::Rect:
        builder.BeginTransfer(name, "Rectf", address, metaFlags);
        builder.SetVersion(2);
        Floats(builder, {"x", "y", "width", "height"});
        break;
    case K::Matrix4x4:
        builder.BeginTransfer(name, "Matrix4x4f", address, metaFlags);
        // The names run row by row, as MatrixMemoryToStream orders the written floats. The second
        // value in the stream is therefore e01, which is float 4 in memory.
        Floats(builder, {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21",
                         "e22", "e23", "e30", "e31", "e32", "e33"});
        break;
    case K::Bounds:
        builder.BeginTransfer(name, "AABB", address, metaFlags);
        // Two vectors of 12 bytes each make up the 24 bytes that are written for a Bounds.
        for (const char* member : {"m_Center", "m_Extent"}) {
            builder.BeginTransfer(member, "Vector3f", nullptr, 0);
            AddMetaFlag(builder, kVectorNodeMetaFlag);
            Floats(builder, {"x", "y", "z"});
            builder.EndTransfer();
        }
        break;
    case K::Color:
        builder.BeginTransfer(name, "ColorRGBA", address, metaFlags);
        AddMetaFlag(builder, kVectorNodeMetaFlag);
        Floats(builder, {"r", "g", "b", "a"}, kMetaHidden);
        break;
    case K::Color32:
        // Color and Color32 share a type name. Version 2 and the single packed child tell this
        // form from the one with four floats.
        builder.BeginTransfer(name, "ColorRGBA", address, metaFlags);
        builder.SetVersion(2);
        Leaf(builder, "rgba", "unsigned int", 4, kMetaHidden);
        break;
    case K::LayerMask:
        builder.BeginTransfer(name, "BitField", address, metaFlags);
        builder.SetVersion(2);
        Leaf(builder, "m_Bits", "unsigned int", 4, kMetaLayerMaskBits | kMetaHidden);
        break;
    case K::ObjectReference:
        builder.BeginTransfer(name, MakePPtrTypeName(cls), address, metaFlags);
        // Two four-byte integers account for the 8 bytes of a reference in the stream.
        Leaf(builder, "m_FileID", "int", 4, kMetaHidden);
        Leaf(builder, "m_PathID", "int", 4, kMetaHidden);
        break;
    // The kinds that MakeTypeTreeTable installs are either plain or have a case above, so they
    // don't get here. Opening a node anyway keeps the final EndTransfer paired.
    default:
        builder.BeginTransfer(name, "", address, metaFlags);
        break;
    }
    builder.EndTransfer();
}

template <ScriptFieldKind Kind>
void DescribeField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    TypeTreeBuilder& builder = BuilderOf(context);
    DescribeNode(builder, data.access.name, Kind, data.cls, FieldAddressOrNull(data, context),
                 data.metaFlags);
    // A one-byte field is padded to four bytes in the stream; a bool takes 1 + 3. The Align is
    // here and not in DescribeNode because array elements go through DescribeNode too and are
    // packed without gaps.
    if constexpr (PlainKindWidth(Kind) == 1)
        builder.Align();
}

// One "data" node describes the elements whatever the array's length, so a null or empty array
// gives the same tree as a full one.
template <ScriptFieldKind Kind>
void DescribeArrayField(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    TypeTreeBuilder& builder = BuilderOf(context);
    builder.BeginTransfer(data.access.name, "vector", FieldAddressOrNull(data, context),
                          data.metaFlags);
    builder.BeginArrayTransfer("Array", "Array", nullptr, 0);
    DescribeNode(builder, "data", Kind, data.cls, nullptr, 0);
    builder.EndArrayTransfer();
    if constexpr (Kind == ScriptFieldKind::Bool || Kind == ScriptFieldKind::UInt8)
        builder.Align();
    builder.EndTransfer();
    // WriteValueArrayField uses the same test for the padding after its last element, so the two
    // have to change together.
    if constexpr (KindAlignsAfter(Kind))
        builder.Align();
}

void DescribeArrayOfClassElements(const ScriptFieldCommandData& data,
                                  ScriptFieldRunContext& context) {
    // The element class's commands are taken from the running list and run once below, however
    // many elements the array has.
    ScriptFieldCursor sub = TakeSubCommands(data, context);
    TypeTreeBuilder& builder = BuilderOf(context);
    builder.BeginTransfer(data.access.name, data.elementTypeName, FieldAddressOrNull(data, context),
                          data.metaFlags);
    builder.BeginArrayTransfer("Array", "Array", nullptr, 0);
    builder.BeginTransfer("data", "Generic Ferrox", nullptr, 0);
    // The holder has neither object nor class, which makes FieldAddressOrNull return null for the
    // fields described inside.
    RunScriptFieldSubCommands(sub, context, ScriptingFieldHolder{true, nullptr, nullptr});
    builder.EndTransfer();
    builder.EndArrayTransfer();
    builder.EndTransfer();
}

void DescribeArrayFieldCommand(const ScriptFieldCommandData& data, ScriptFieldRunContext& context) {
    // Only the shapes are described: the field's array is neither read nor changed.
    ScriptArrayValue value;
    // The value stays as constructed, which is enough because DescribeArrayField and
    // DescribeArrayOfClassElements don't look at context.arrayValue.
    RunElementCommand(data, context, value);
}

void DescribeNestedClassCommand(const ScriptFieldCommandData& data,
                                ScriptFieldRunContext& context) {
    TypeTreeBuilder& builder = BuilderOf(context);
    builder.BeginTransfer(data.access.name, ScriptingClassGetName(data.cls),
                          FieldAddressOrNull(data, context), data.metaFlags);
    // Running the class's commands while the node is open makes its fields children of that node.
    RunNestedClassCommands(data, context);
    builder.EndTransfer();
}

// A callback takes up no bytes in the stream, so there is no node to add for it.
void DescribeCallbackCommand(const ScriptFieldCommandData&, ScriptFieldRunContext&) {}

// Both tables are filled from the same list of kinds, so a kind described as a field can also be
// described as an array element. The kind's enum value is the index.
template <ScriptFieldKind... Kinds> void Install(ScriptFieldPassTable& table) {
    ((table.single[static_cast<int>(Kinds)] = &DescribeField<Kinds>), ...);
    ((table.element[static_cast<int>(Kinds)] = &DescribeArrayField<Kinds>), ...);
}

ScriptFieldPassTable MakeTypeTreeTable() {
    using K = ScriptFieldKind;
    ScriptFieldPassTable table;
    table.key = kTypeTreeKey;
    Install<K::Bool, K::UInt8, K::SInt8, K::SInt16, K::UInt16, K::Int, K::UInt, K::SInt64,
            K::UInt64, K::Float, K::Double, K::Vector2, K::Vector3, K::Vector4, K::Rect,
            K::Quaternion, K::Matrix4x4, K::Bounds, K::Color, K::Color32, K::LayerMask, K::String,
            K::ObjectReference>(table);
    InstallEngineStructCommands(table);
    table.arrayWrapper = &DescribeArrayFieldCommand;
    table.nestedClass = &DescribeNestedClassCommand;
    table.arrayOfClasses = &DescribeArrayOfClassElements;
    table.callback = &DescribeCallbackCommand;
    return table;
}

} // namespace

const ScriptFieldPassTable& GetTypeTreePassTable() {
    // Built on the first call. C++ initializes a local static once even when threads arrive
    // together, and the table is const from then on.
    static const ScriptFieldPassTable table = MakeTypeTreeTable();
    return table;
}

void TransferScriptFieldsTypeTree(TypeTreeBuilder& transfer, ScriptingObjectPtr instance,
                                  ScriptingClassPtr scriptClass, ScriptCachedClassRecord* record) {
    RunScriptFieldsPass(kTypeTreeKey, &transfer, instance, scriptClass, record, false);
}
