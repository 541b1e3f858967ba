/*
 * Builds and multiplies the transforms used for models and cameras. Vectors are columns, so in a *
 * b the right-hand matrix acts first. The builders start from the identity a default Matrix4 holds
 * and write only the cells that differ.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace ca {

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vector4 Matrix4::operator*(Vector4 v) const {
  const float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int row = 0; row < 4; ++row)
    out[row] = at(row, 0) * in[0] + at(row, 1) * in[1] + at(row, 2) * in[2] + at(row, 3) * in[3];
  return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
  // Keeps the divide finite for points level with the camera, where a perspective w is 0; such
  // results are very large.
  float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
  // With w at 0 the translation column drops out, which suits directions.
  Vector4 r = *this * Vector4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}

Matrix4 Matrix4::Translate(Vector3 t) {
  Matrix4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Matrix4 Matrix4::Rotate(Quaternion q) {
  Matrix4 r;
  // The columns of a rotation matrix are the rotated axes themselves.
  Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
  Matrix4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Matrix4 Matrix4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4 r = Rotate(q);
  for (int row = 0; row < 3; ++row) {
    // Scaling each column gives the same result as Translate * Rotate * Scale, without two full
    // products.
    r.at(row, 0) *= s.x;
    r.at(row, 1) *= s.y;
    r.at(row, 2) *= s.z;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Matrix4 Matrix4::Perspective(float fovY, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
  Matrix4 r;
  // The identity's 1 in the last cell must go, since w here has to be exactly -z.
  r.m.fill(0);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // With near 1 and far 3 the two depth cells are -2 and -3. View z -1 gives -1 / 1 = -1, and view
  // z -3 gives 3 / 3 = 1.
  r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
  r.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
  r.at(3, 2) = -1;
  return r;
}

Matrix4 Matrix4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Matrix4 r;
  r.at(0, 0) = 2 / (rt - l);
  r.at(1, 1) = 2 / (t - b);
  r.at(2, 2) = -2 / (f - n);
  // Shifts the middle of the range to 0: for 0 to 800, x = 0 lands on -1 and x = 800 on 1.
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4 Matrix4::InverseRigid(Vector3 t, Quaternion q) {
  Quaternion inv = Quaternion::Inverse(q);
  Matrix4 r = Rotate(inv);
  // Undoing "rotate, then move" means moving back first, so the negated position is itself rotated
  // by the inverse.
  Vector3 p = inv * (-t);
  r.at(0, 3) = p.x;
  r.at(1, 3) = p.y;
  r.at(2, 3) = p.z;
  return r;
}

}  // namespace ca
