#pragma once
// The Box2D world of the module, for the 2D sources only.

#include <box2d/box2d.h>

class Physics2DManager;

b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
void CreatePhysics2DManager();
void DestroyPhysics2DManager();
// A joint the library is about to destroy with one of its bodies, or with the world.
void ForgetLibraryJoint2D(b2Joint* joint);
