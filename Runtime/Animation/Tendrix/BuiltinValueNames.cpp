/*
 * Maps a builtin value's index to its name and to a 32-bit id hashed from that name. The name list
 * is the single source: the ids are computed from it in one pass, on the first id request with a
 * valid index, and later requests just read the stored result. Name lookups go straight to the
 * list and never trigger the hashing. Both lookups check the index against the same count, but
 * they answer an index out of range differently: the id lookup asserts and falls back to 0, the
 * name lookup quietly gives null.
 */
#include "Animation/Tendrix/BuiltinValueNames.h"

#include <cassert>
#include <cstring>

#include "Core/Utilities/Crc32.h"

namespace tendrix {
namespace {

// Position is meaning here: the place of a string in the list is the index callers pass, so "T" is
// 0, "X" is 8 and "Result" is 12. Inserting or reordering entries shifts the indices after them,
// and changing the spelling changes the id. The list must match kBuiltinValueCount: an extra
// string does not compile, while a shortfall compiles and leaves null pointers at the end, which
// strlen cannot take. No string appears twice, since equal strings would hash to equal ids.
const char* const kNames[kBuiltinValueCount] = {"T",
                                                "Q",
                                                "S",
                                                "A",
                                                "B",
                                                "C",
                                                "D",
                                                "E",
                                                "X",
                                                "Y",
                                                "Z",
                                                "W",
                                                "Result",
                                                "Min",
                                                "Max",
                                                "Value",
                                                "MinMin",
                                                "MinMax",
                                                "MaxMin",
                                                "MaxMax",
                                                "In",
                                                "Out",
                                                "RangeA",
                                                "RangeB",
                                                "RangeC",
                                                "RangeD",
                                                "RangeE",
                                                "WeightA",
                                                "WeightB",
                                                "WeightC",
                                                "WeightD",
                                                "WeightE",
                                                "OutA",
                                                "OutB",
                                                "OutC",
                                                "OutD",
                                                "OutE",
                                                "Num",
                                                "Den",
                                                "Rem",
                                                "DampTime",
                                                "DeltaTime",
                                                "PreviousValue",
                                                "GravityWeight",
                                                "SrcRefX",
                                                "DstRefX",
                                                "SrcPivotX",
                                                "DstPivotX",
                                                "RefWeight",
                                                "PivotWeight",
                                                "XI",
                                                "XO",
                                                "Condition",
                                                "StateTime",
                                                "StateSpeed",
                                                "StateExitTime",
                                                "DoTransition",
                                                "NextStateStartTime",
                                                "TransitionDuration",
                                                "TransitionOffset",
                                                "TransitionStartTime",
                                                "StateMachineWeight",
                                                "TransitionTime",
                                                "BlendWeight",
                                                "StateWeight",
                                                "StabilizeFeet",
                                                "RootX",
                                                "LeftFoot.WeightT",
                                                "LeftFoot.WeightR",
                                                "RightFoot.WeightT",
                                                "RightFoot.WeightR",
                                                "ComputeSource",
                                                "LookAt",
                                                "LeftFootX",
                                                "RightFootX",
                                                "LeftFootSpeedT",
                                                "LeftFootSpeedQ",
                                                "RightFootSpeedT",
                                                "RightFootSpeedQ",
                                                "LeftFootStableT",
                                                "LeftFootStableQ",
                                                "RightFootStableT",
                                                "RightFootStableQ",
                                                "RootSpeedT",
                                                "RootSpeedQ",
                                                "RootStableT",
                                                "RootStableQ",
                                                "LeftFootProjX",
                                                "RightFootProjX",
                                                "PlantFeet",
                                                "LeftFootSafeX",
                                                "RightFootSafeX",
                                                "PositionX",
                                                "PositionY",
                                                "PositionZ",
                                                "QuaternionX",
                                                "QuaternionY",
                                                "QuaternionZ",
                                                "QuaternionW",
                                                "ScaleX",
                                                "ScaleY",
                                                "ScaleZ",
                                                "DynamicCurve"};

// Holds the hashed ids parallel to kNames, so ids[i] belongs to kNames[i]. The constructor fills
// every slot, which is why the array needs no initializer of its own.
struct BuiltinTable {
    uint32_t ids[kBuiltinValueCount];
    BuiltinTable() {
        // The length passed excludes the terminating zero, so "Result" is hashed over 6 bytes. An
        // id compared with these must be hashed over the same bytes, without the terminator.
        for (uint32_t i = 0; i < kBuiltinValueCount; ++i)
            ids[i] = ComputeCrc32(kNames[i], std::strlen(kNames[i]));
    }
};

// Building on first use also lets initializers of statics in other source files ask for ids:
// kNames holds only addresses of literals and is ready before any dynamic initialization runs.
const BuiltinTable& Table() {
    // A function-local static: the first callers wait for one builder.
    static const BuiltinTable table;
    // The reference stays valid for the rest of the program, and the table is const once built, so
    // concurrent readers need no lock.
    return table;
}

} // namespace

// Costs one array read after the first call, which pays for hashing the whole list.
uint32_t GetBuiltinValueID(uint32_t index) {
    // Active only when NDEBUG is not defined; the range test in the return covers builds without
    // it.
    assert(index < kBuiltinValueCount);
    // The test comes before Table(), so an index equal to the count yields 0 without reading past
    // the array or building the table.
    return index < kBuiltinValueCount ? Table().ids[index] : 0;
}

// The returned string is a literal: it lives as long as the program and the caller must not free
// it.
const char* GetBuiltinValueName(uint32_t index) {
    // There is no assert on this path, so a caller may probe indices until it gets null, but must
    // check for null before using the result as a string.
    return index < kBuiltinValueCount ? kNames[index] : nullptr;
}

} // namespace tendrix
