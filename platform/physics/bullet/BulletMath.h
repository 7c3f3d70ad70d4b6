/*
 * Copies vectors, quaternions and poses component by component between the two sets of types,
 * returning new values with no change of axes, handedness or units.
 */
#pragma once
// Conversions between the game's math types and Bullet's.
#include <LinearMath/btTransform.h>

#include <cmath>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc::bullet {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3{v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
// Translation only: the rotation stays identity, so a shape placed with it keeps the world's axes.
inline btTransform Offset(Vec3 p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); }
inline Vec3 AbsScale(Vec3 s) { return Vec3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

} // namespace wc::bullet
