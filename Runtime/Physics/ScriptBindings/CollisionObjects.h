#pragma once
// The script objects the collision messages hand to scripts: a 3D contact record becomes an
// OndraEngine.Collision, a 2D one an OndraEngine.Collision2D, each seen by the receiving side.
// Installed in front of the script behaviours' module services while the physics bindings run;
// every other service is passed on.

#include "Core/Seams/ScriptingHandles.h"

struct ContactRecord;
struct Collision2DRecord;

// Null (and an error logged) when the script class is missing or laid out otherwise. The
// caller owns one count.
ScriptingObjectPtr MakeScriptCollision(const ContactRecord& record);
ScriptingObjectPtr MakeScriptCollision2D(const Collision2DRecord& record);

void InstallCollisionObjects();
void UninstallCollisionObjects();
