#pragma once
// The dialog of a pending user-authorization request: while one is pending, a hidden game
// object "UserAuthorizationDialog" with a Transform and the "UserAuthorizationDialog" script
// behaviour exists; it is destroyed when none is. Called every GUI frame.

struct UserAuthorizationState;
class FerroxBehaviour;

// The dialog's script behaviour while a request is pending; null otherwise.
FerroxBehaviour* UpdateUserAuthorizationDialog(UserAuthorizationState& state);
