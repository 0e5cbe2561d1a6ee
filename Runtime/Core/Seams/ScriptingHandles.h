#pragma once
// The opaque handles through which engine code holds script-side things: classes, fields,
// methods, objects and arrays of the script run time. Declared once, here, so that every
// engine header names the same types; the core only forward-declares what they point to and
// never looks inside (the scripting bridge and the script-field serializer do).

namespace ferrox {
class Class;
struct Field;
struct Method;
} // namespace ferrox

namespace System {
class Object;
class Array;
} // namespace System

using ScriptingClassPtr = const ferrox::Class*;
using ScriptingFieldPtr = const ferrox::Field*;
using ScriptingMethodPtr = const ferrox::Method*;
using ScriptingObjectPtr = System::Object*;
using ScriptingArrayPtr = System::Array*;
