/*
 * Starts the engine with six modules and turns its class registry into text. BootEveryEngineModule
 * comes first, since DumpEngineClasses creates a real object of each class that can be created and
 * reads the type tree from it. DumpNode then flattens that tree into indented lines, and
 * everything gathers in one string handed back to the caller.
 */
#include "EngineClasses.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Jobs/JobsModule.h"
#include "Core/Modules/EngineModule.h"
#include "Input/InputModule.h"
#include "Persistence/PersistenceModule.h"
#include "Scene/Renderer/SceneRendererModule.h"
#include "Serialize/TypeTree.h"
#include "Time/TimeModule.h"
#include "Utilities/UtilitiesModule.h"

#include <cstdio>

namespace {

// One line per node: indentation, name, type, byte size, meta flags (hex), version; the
// form the type-tree tests compare.
void DumpNode(const TypeTree& node, int depth, std::string& out) {
    char line[256];
    // "%*s" pads an empty string to depth * 2 columns, so depth 1 indents by two spaces and its
    // children by four.
    std::snprintf(line, sizeof(line), "%*s%s %s %d %x %d\n", depth * 2, "", node.m_Name.c_str(),
                  node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag, node.m_Version);
    out += line;
    for (const TypeTree& child : node.m_Children)
        DumpNode(child, depth + 1, out);
}

} // namespace

bool BootEveryEngineModule() {
    return BootEngine({&SceneRendererModule(), &InputModule(), &TimeModule(), &PersistenceModule(),
                       &UtilitiesModule(), &JobsModule()});
}

std::string DumpEngineClasses() {
    std::string out;
    for (int classID = 0; classID < kClassIDRange; ++classID) {
        // IDs need not be contiguous: one without a record leaves no line.
        const ClassTypeRecord* record = FindClassRecord(classID);
        if (record == nullptr)
            continue;
        char line[256];
        std::snprintf(line, sizeof(line), "class %d %s base %s size %d%s\n", record->classID,
                      record->name.c_str(),
                      record->base != nullptr ? record->base->name.c_str() : "-", record->size,
                      record->isAbstract ? " abstract" : "");
        out += line;
        // These classes keep their header line but get no tree, as there is no object to read one
        // from.
        if (record->isAbstract || record->factory == nullptr)
            continue;
        Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr) {
            out += "  (not created)\n";
            continue;
        }
        TypeTree tree;
        GenerateTypeTreeOfObject(*object, tree, 0);
        std::string treeText;
        // Starting at depth 1 sets the root node under its class line.
        DumpNode(tree, 1, treeText);
        out += treeText;
        DestroySingleObject(object);
    }
    return out;
}
