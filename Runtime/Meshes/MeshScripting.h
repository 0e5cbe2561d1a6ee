#pragma once
// What the mesh's script interface needs beyond the mesh's own edits: the private copy of a
// shared mesh that an owner (a mesh filter) may modify.

class Mesh;
class Object;

// The mesh `owner` may modify: the mesh itself when the owner already owns it; else a copy of
// it named "<name> Instance" and owned by the owner; else (no mesh, or a mesh without vertex
// data) an empty mesh named after the owner.
Mesh* GetInstantiatedMesh(Mesh* mesh, Object& owner);
