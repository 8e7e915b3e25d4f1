#pragma once
// Where enemy fire aims at a target: the player's rig stands on its transform at the feet, so
// sight lines and rounds go for the middle of its body collider; a target without an enabled
// collider is aimed at its point.
#include "platform/math/Vector3.h"

class Transform;

Vector3 bodyAimPoint(const Transform& target);
