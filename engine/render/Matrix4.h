#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ca {

// Column-major 4x4 matrix, as OpenGL takes it: m[column * 4 + row].
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 identity() { return {}; }
  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
  const float* data() const { return m.data(); }

  Matrix4 operator*(const Matrix4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
  Vector3 MultiplyVector(Vector3 v) const;

  static Matrix4 Translate(Vector3 t);
  static Matrix4 Rotate(Quaternion q);
  static Matrix4 Scale(Vector3 s);
  static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // Right-handed view space looking down -Z, clip depth -1..1; `fovY` in degrees.
  static Matrix4 Perspective(float fovY, float aspect, float zNear, float zFar);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  // Inverse of a rigid transform (rotation + translation, no scale).
  static Matrix4 InverseRigid(Vector3 t, Quaternion r);
};

}  // namespace ca
