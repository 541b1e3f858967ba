#pragma once
#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Matrix4.h"

namespace ca {

// A view into the scene from its object's pose, looking along the object's
// forward (+Z). Of all live cameras the one with the highest depth draws; among
// equal depths, the one enabled last.
class Camera : public Behaviour {
  CA_COMPONENT(Camera)
 public:
  static constexpr int LayerCount = 32;

  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 1000.0f;  // metres
  float depth = 0.0f;
  // Cleared to this when the scene has no sky material.
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  // Per layer: objects farther than this are not drawn; 0 means the far plane.
  std::array<float, LayerCount> layerCullDistances{};

  // The camera that draws, or null when no camera is live.
  static Camera* main();
  // Every live camera, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  // How far objects of `layer` are drawn.
  float cullDistance(int layer) const;
  // World to the camera's view space (right-handed, looking down -Z).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix(float aspect) const;
  // A world point in viewport space: x and y 0..1 from the bottom left, z the
  // distance in front of the camera (negative behind it).
  Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  void forget();
  unsigned long long enabledOrder_ = 0;
};

}  // namespace ca
