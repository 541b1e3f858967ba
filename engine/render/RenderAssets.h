#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace ca {

// How scene files name render assets. A name is looked up as a file under the
// content folder first, then among the built-in ones:
//   textures   textures/NAME.png;            built in: White, Black, Checker, SoftParticle
//   materials  materials/NAME.json;          built in: Default (lit white), Unlit, Skidmarks,
//              Sky, Particle, ParticleAdditive, and "SHADER/#rrggbb[aa]" (e.g. "Lit/#ff8000")
//   meshes     meshes/NAME.json;             built in: Cube, Sphere, Cylinder, Plane, Quad
//   sprites    sprites/NAME.png;             built in: White, Circle; else a texture of that name
//   clips      animations/NAME.json
//   animators  animators/NAME.json
// Loading the same name again while the first is held gives the same instance.
namespace RenderAssets {
std::shared_ptr<Texture> LoadTexture(const std::string& name);
std::shared_ptr<Material> LoadMaterial(const std::string& name);
// Every loaded material someone still holds: a scene's renderers and what its
// behaviours keep to put on them later.
std::vector<std::shared_ptr<Material>> LiveMaterials();
std::shared_ptr<Mesh> LoadMesh(const std::string& name);
std::shared_ptr<Sprite> LoadSprite(const std::string& name);
std::shared_ptr<AnimationClip> LoadClip(const std::string& name);
std::shared_ptr<AnimatorController> LoadAnimator(const std::string& name);
}  // namespace RenderAssets

}  // namespace ca
