/*
 * Keeps a list of enabled cameras, chooses the one that draws, and supplies its matrices and cull
 * distances. OnEnable() adds a camera with a rising order number, and both OnDisable() and the
 * destructor take it out, so the list holds no destroyed camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(Camera)

void Camera::DeclareSchema(SchemaBuilder<Camera>& s) {
  s.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("layerCullDistances", &Camera::layerCullDistances);
}

namespace {
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
unsigned long long nextEnabledOrder = 0;
}  // namespace

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : LiveCameras())
    if (!best || c->depth > best->depth || (c->depth == best->depth && c->enabledOrder_ > best->enabledOrder_)) best = c;
  return best;
}

// This is the live list itself, so enabling or disabling a camera while looping over it
// invalidates the iterators.
const std::vector<Camera*>& Camera::allCameras() { return LiveCameras(); }

float Camera::cullDistance(int layer) const {
  if (layer < 0 || layer >= LayerCount) return farClipPlane;
  float d = layerCullDistances[static_cast<size_t>(layer)];
  // The far plane is an upper limit: with it at 1000, a layer distance of 250 gives 250 and one of
  // 5000 gives 1000.
  return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

Matrix4 Camera::worldToCameraMatrix() const {
  // Our world is left-handed (+Z forward); GL's view space looks down -Z.
  return Matrix4::Scale({1, 1, -1}) * Matrix4::InverseRigid(transform().position(), transform().rotation());
}

Matrix4 Camera::projectionMatrix(float aspect) const {
  // A zero or negative aspect is replaced by 1, which avoids a division by zero in Perspective().
  return Matrix4::Perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint(world);
  Vector3 ndc = projectionMatrix(aspect).MultiplyPoint(view);
  // The divided x and y run from -1 to 1 on screen and are mapped to 0 to 1. Depth comes from the
  // view position, not the projected z, so a point 5 metres ahead has view z -5 and returns 5.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

void Camera::OnEnable() {
  enabledOrder_ = ++nextEnabledOrder;
  LiveCameras().push_back(this);
}

void Camera::OnDisable() { forget(); }

Camera::~Camera() { forget(); }

void Camera::forget() {
  auto& cams = LiveCameras();
  // Does nothing when the camera is not listed, as when it is destroyed after being disabled.
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

}  // namespace ca
