/*
 * Finds textures, materials, meshes, sprites, animation clips and animators by name and builds
 * them from content files or, for the first four, from built-in definitions. A load goes through a
 * cache for its type; on a miss the content folder is searched, and JSON files pass through a
 * parser that throws on the first problem. FromJsonFile turns such an exception into a log entry
 * and a null result, so the parsers need not clean up or return half-built assets. Assets that
 * name other assets fetch them through AssetLoader, whose functions are set at the end.
 */
#include "engine/render/RenderAssets.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/AssetCache.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/object/FieldTraits.h"
#include "engine/object/GameObject.h"

namespace ca {

namespace {

// A type of its own lets ParseClip catch just these errors and add the curve's number, while
// FromJsonFile catches them with everything else as std::exception.
class AssetFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Asset files name no objects.
struct NoObjects : ReadContext {
  GameObject* resolvePath(const std::string&) override { return nullptr; }
};

// Reads a value with the scene settings' rules, naming the key on failure.
template <class T>
T Read(const json& j, const char* key, T fallback) {
  // Only a missing key gives the fallback; a key whose value cannot be read is an error, even
  // where a default exists.
  if (!j.contains(key)) return fallback;
  NoObjects ctx;
  try {
    FieldTraits<T>::read(j.at(key), fallback, ctx);
  } catch (const FieldError& e) {
    throw AssetFileError(std::string("\"") + key + "\": " + e.what());
  }
  return fallback;
}

// Turns a misspelt key into an error instead of a silently used default. The parsers call it
// first, so the reads that follow can count on having an object.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys) {
  if (!j.is_object()) throw AssetFileError("expected a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw AssetFileError("unknown key \"" + it.key() + "\"");
  }
}

// Loads `folder/name.json` through `parse`; null (and logged) when missing or bad.
template <class A, class Parse>
std::shared_ptr<A> FromJsonFile(const char* kind, const char* folder, const std::string& name, Parse parse) {
  std::filesystem::path file = FindAssetFile(folder, name, ".json");
  // Nothing is logged here for a missing file; only one that was found but fails to read or parse
  // gets an error entry.
  if (file.empty()) return nullptr;
  try {
    return parse(ReadJsonFile(file));
  } catch (const std::exception& e) {
    Log::Error(std::string(kind) + " \"" + name + "\" (" + folder + "/" + name + ".json): " + e.what());
    return nullptr;
  }
}

// The content folder is part of the key, so the same name under another folder is a separate entry
// and not a stale hit.
std::string CacheKey(const std::string& name) { return ContentFolder().string() + "|" + name; }

// ---- textures ----

std::shared_ptr<Texture> Checker() {
  const int size = 64, cell = 8;
  auto t = std::make_shared<Texture>(size, size, std::vector<uint8_t>{});
  // Cells whose column and row add up to an odd number are grey: texel (8, 0) gives 1 and is grey,
  // (8, 8) gives 2 and is white. With 8 cells a side, an even number, the pattern carries on
  // unbroken across the repeat.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? Color{0.75f, 0.75f, 0.75f} : Color::white());
  t->wrapMode = WrapMode::Repeat;
  return t;
}

// A disc of radius 1 over a square, with `edge` the width of the fade at its rim (1: a soft blob).
std::shared_ptr<Texture> Disc(int size, float edge) {
  auto t = std::make_shared<Texture>(size, size, std::vector<uint8_t>{});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measures from texel centres, which keeps the disc symmetric: at size 64 the first column
      // lies at -0.984 and the last at 0.984.
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((1 - r) / edge, 0.0f, 1.0f);
      // Eases the fade at both ends: a = 0.25 becomes 0.156 and 0.5 stays 0.5. Colour stays white
      // even where alpha is 0, so filtering across the rim brings in no dark fringe.
      t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  t->wrapMode = WrapMode::Clamp;
  return t;
}

std::shared_ptr<Texture> BuiltInTexture(const std::string& name) {
  if (name == "White") return Texture::Solid(Color::white());
  if (name == "Black") return Texture::Solid(Color::black());
  if (name == "Checker") return Checker();
  if (name == "SoftParticle") return Disc(64, 1.0f);
  return nullptr;
}

// ---- materials ----

constexpr const char* kShaderNames[] = {"Lit", "Unlit", "VertexColorAlpha", "Particle", "ParticleAdditive", "Sky"};

// The index in kShaderNames is cast straight to Shader, so the table must keep the enum's order; a
// shader added to one needs its place in the other.
std::optional<Shader> ShaderFromName(const std::string& s) {
  for (size_t i = 0; i < std::size(kShaderNames); ++i)
    if (s == kShaderNames[i]) return static_cast<Shader>(i);
  return std::nullopt;
}

// Passing the new material's own values as fallbacks leaves most defaults to Material; the shader
// defaults to Lit.
std::shared_ptr<Material> ParseMaterial(const json& j) {
  OnlyKeys(j, {"shader", "color", "mainTexture", "tiling", "offset", "transparent", "horizonColor", "groundColor", "cloudTexture",
                "cloudScale", "worldScale"});
  auto m = std::make_shared<Material>();
  std::string shader = Read<std::string>(j, "shader", "Lit");
  auto kind = ShaderFromName(shader);
  if (!kind) throw AssetFileError("\"shader\": expected Lit, Unlit, VertexColorAlpha, Particle, ParticleAdditive or Sky, got \"" + shader + "\"");
  m->shader = *kind;
  m->color = Read<Color>(j, "color", m->color);
  std::string texture = Read<std::string>(j, "mainTexture", "");
  if (!texture.empty()) {
    m->mainTexture = AssetLoader<Texture>::Load(texture);
    // A named texture that does not load fails the whole material, so the mistake shows up in the
    // log under the material's name.
    if (!m->mainTexture) throw AssetFileError("\"mainTexture\": no texture named \"" + texture + "\"");
  }
  m->mainTextureScale = Read<Vector2>(j, "tiling", m->mainTextureScale);
  m->mainTextureOffset = Read<Vector2>(j, "offset", m->mainTextureOffset);
  m->transparent = Read<bool>(j, "transparent", false);
  m->worldScale = Read<float>(j, "worldScale", 0);
  m->horizonColor = Read<Color>(j, "horizonColor", m->horizonColor);
  m->groundColor = Read<Color>(j, "groundColor", m->groundColor);
  std::string clouds = Read<std::string>(j, "cloudTexture", "");
  if (!clouds.empty()) {
    m->cloudTexture = AssetLoader<Texture>::Load(clouds);
    if (!m->cloudTexture) throw AssetFileError("\"cloudTexture\": no texture named \"" + clouds + "\"");
  }
  m->cloudScale = Read<float>(j, "cloudScale", m->cloudScale);
  return m;
}

std::shared_ptr<Material> MaterialOf(Shader shader, Color color) {
  auto m = std::make_shared<Material>();
  m->shader = shader;
  m->color = color;
  // Goes through the loader instead of calling Disc, so the texture is shared by cache, and a PNG
  // named SoftParticle in the textures folder replaces the built-in one.
  if (shader == Shader::Particle || shader == Shader::ParticleAdditive) m->mainTexture = AssetLoader<Texture>::Load("SoftParticle");
  return m;
}

std::shared_ptr<Material> BuiltInMaterial(const std::string& name) {
  if (name == "Default") return MaterialOf(Shader::Lit, Color::white());
  if (name == "Unlit") return MaterialOf(Shader::Unlit, Color::white());
  if (name == "Skidmarks") return MaterialOf(Shader::VertexColorAlpha, Color::black());
  if (name == "Particle") return MaterialOf(Shader::Particle, Color::white());
  if (name == "ParticleAdditive") return MaterialOf(Shader::ParticleAdditive, Color::white());
  if (name == "Sky") {
    auto m = MaterialOf(Shader::Sky, {0.25f, 0.45f, 0.8f, 1});
    return m;
  }
  // "SHADER/#rrggbb": a material of one colour.
  size_t slash = name.find('/');
  if (slash == std::string::npos) return nullptr;
  // For "Unlit/#ff0000" the part before the slash picks the shader and the rest is read as a
  // colour. An unknown shader gives null without a log entry, a bad colour gives null with one.
  auto shader = ShaderFromName(name.substr(0, slash));
  if (!shader) return nullptr;
  NoObjects ctx;
  Color c;
  try {
    // Wrapping the text as a JSON string lets it follow the same colour rules as a material file.
    FieldTraits<Color>::read(json(name.substr(slash + 1)), c, ctx);
  } catch (const FieldError& e) {
    Log::Error("material \"" + name + "\": " + e.what());
    return nullptr;
  }
  return MaterialOf(*shader, c);
}

// ---- meshes ----

template <class T>
std::vector<T> ReadList(const json& j, const char* key) {
  return Read<std::vector<T>>(j, key, {});
}

std::shared_ptr<Mesh> ParseMesh(const json& j) {
  OnlyKeys(j, {"vertices", "normals", "tangents", "colors", "uv", "triangles"});
  auto m = std::make_shared<Mesh>();
  m->SetVertices(ReadList<Vector3>(j, "vertices"));
  m->SetNormals(ReadList<Vector3>(j, "normals"));
  m->SetTangents(ReadList<Vector4>(j, "tangents"));
  m->SetColors(ReadList<Color>(j, "colors"));
  m->SetUVs(ReadList<Vector2>(j, "uv"));
  m->SetTriangles(ReadList<int>(j, "triangles"));
  std::string problem;
  // Checked before normals are worked out, so RecalculateNormals runs only on lists that fit
  // together.
  if (!m->IsConsistent(&problem)) throw AssetFileError(problem);
  if (m->normals().empty()) m->RecalculateNormals();
  return m;
}

std::shared_ptr<Mesh> BuiltInMesh(const std::string& name) {
  if (name == "Cube") return Mesh::Cube();
  if (name == "Sphere") return Mesh::Sphere();
  if (name == "Cylinder") return Mesh::Cylinder();
  if (name == "Plane") return Mesh::Plane();
  if (name == "Quad") return Mesh::Quad();
  return nullptr;
}

// ---- sprites ----

std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> t, const std::string& name) {
  // Passes a failed texture load on as a null sprite, so callers can hand over a loader's result
  // unchecked.
  if (!t) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture = Asset<Texture>(name, std::move(t));
  return s;
}

// ---- clips and animators ----

constexpr const char* kWrapNames[] = {"Once", "Loop", "PingPong", "ClampForever"};
// Must keep the order of ClipProperty, as kWrapNames must that of ClipWrap, because EnumFrom casts
// the index it finds.
constexpr const char* kPropertyNames[] = {"localPosition", "localEulerAngles", "localScale", "active"};

template <class E, size_t N>
E EnumFrom(const json& j, const char* key, const char* const (&names)[N], E fallback) {
  if (!j.contains(key)) return fallback;
  std::string s = Read<std::string>(j, key, "");
  for (size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<E>(i);
  std::string expected;
  for (const char* n : names) expected += std::string(expected.empty() ? "" : ", ") + n;
  throw AssetFileError(std::string("\"") + key + "\": expected one of " + expected + ", got \"" + s + "\"");
}

std::shared_ptr<AnimationClip> ParseClip(const json& j, const std::string& name) {
  OnlyKeys(j, {"length", "wrap", "curves"});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = Read<float>(j, "length", 1.0f);
  clip->wrap = EnumFrom(j, "wrap", kWrapNames, ClipWrap::Once);
  // The key is required, but an empty array is accepted and gives a clip without curves.
  if (!j.contains("curves") || !j["curves"].is_array()) throw AssetFileError("\"curves\": expected an array of curves");
  for (size_t i = 0; i < j["curves"].size(); ++i) {
    const json& cj = j["curves"][i];
    try {
      OnlyKeys(cj, {"path", "property", "keys"});
      AnimationCurve c;
      c.path = Read<std::string>(cj, "path", "");
      c.property = EnumFrom(cj, "property", kPropertyNames, ClipProperty::LocalPosition);
      // An "active" key is [time, 0 or 1]; the other properties take [time, x, y, z].
      size_t width = c.property == ClipProperty::Active ? 2 : 4;
      for (const std::vector<float>& k : Read<std::vector<std::vector<float>>>(cj, "keys", {})) {
        if (k.size() != width)
          throw AssetFileError(width == 2 ? "each key is [time, 0 or 1]" : "each key is [time, x, y, z]");
        // Only going back in time is refused; two keys at the same time are accepted.
        if (!c.keys.empty() && k[0] < c.keys.back().time) throw AssetFileError("keys must be in time order");
        // An "active" value travels in x with y and z at 0: [0.5, 1] becomes time 0.5 and (1, 0,
        // 0).
        c.keys.push_back({k[0], width == 2 ? Vector3{k[1], 0, 0} : Vector3{k[1], k[2], k[3]}});
      }
      clip->curves.push_back(std::move(c));
    } catch (const AssetFileError& e) {
      // Adds the position, counted from 0, since curves have no names: a bad key in the second one
      // reads "curve 1: keys must be in time order".
      throw AssetFileError("curve " + std::to_string(i) + ": " + e.what());
    }
  }
  return clip;
}

std::shared_ptr<AnimatorController> ParseAnimator(const json& j) {
  OnlyKeys(j, {"parameters", "states", "default"});
  auto a = std::make_shared<AnimatorController>();
  // Read before the states, because each condition is checked against this list.
  a->parameters = Read<std::vector<std::string>>(j, "parameters", {});
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    throw AssetFileError("\"states\": expected a non-empty array of states");
  for (const json& sj : j["states"]) {
    OnlyKeys(sj, {"name", "clip", "when"});
    AnimatorController::State s;
    s.name = Read<std::string>(sj, "name", "");
    std::string clip = Read<std::string>(sj, "clip", "");
    // A state may leave out its clip, but one that is named must load.
    if (!clip.empty()) {
      s.clip = AssetLoader<AnimationClip>::Load(clip);
      if (!s.clip) throw AssetFileError("state \"" + s.name + "\": no clip named \"" + clip + "\"");
    }
    if (sj.contains("when")) {
      if (!sj["when"].is_object()) throw AssetFileError("state \"" + s.name + "\": \"when\" is an object of parameter: true/false");
      for (auto it = sj["when"].begin(); it != sj["when"].end(); ++it) {
        if (!it.value().is_boolean()) throw AssetFileError("state \"" + s.name + "\": condition \"" + it.key() + "\" must be true or false");
        // Catches a misspelt parameter at load time, where the state's name can still be reported.
        if (std::find(a->parameters.begin(), a->parameters.end(), it.key()) == a->parameters.end())
          throw AssetFileError("state \"" + s.name + "\": unknown parameter \"" + it.key() + "\"");
        s.conditions[it.key()] = it.value().get<bool>();
      }
    }
    a->states.push_back(std::move(s));
  }
  // Without "default" the first state is used; front() is valid because an empty list was refused
  // above.
  std::string def = Read<std::string>(j, "default", a->states.front().name);
  a->defaultState = a->FindState(def);
  if (a->defaultState < 0) throw AssetFileError("\"default\": no state named \"" + def + "\"");
  return a;
}

template <class A>
AssetCache<A>& Cache() {
  // One cache per asset type, made on first use. A material loading its texture, or an animator
  // its clips, therefore works on a different cache from the one being filled.
  static AssetCache<A> cache;
  return cache;
}

}  // namespace

namespace RenderAssets {

std::shared_ptr<Texture> LoadTexture(const std::string& name) {
  return Cache<Texture>().get(CacheKey(name), [&]() -> std::shared_ptr<Texture> {
    std::filesystem::path file = FindAssetFile("textures", name, ".png");
    // A PNG in the content folder takes precedence over a built-in texture of the same name.
    return file.empty() ? BuiltInTexture(name) : Texture::FromFile(file);
  });
}

std::shared_ptr<Material> LoadMaterial(const std::string& name) {
  return Cache<Material>().get(CacheKey(name), [&]() -> std::shared_ptr<Material> {
    // Tests for the file first so that a broken one gives null; returning FromJsonFile's null to a
    // fallback would quietly put the built-in material in its place.
    if (!FindAssetFile("materials", name, ".json").empty()) return FromJsonFile<Material>("material", "materials", name, ParseMaterial);
    return BuiltInMaterial(name);
  });
}

std::vector<std::shared_ptr<Material>> LiveMaterials() { return Cache<Material>().live(); }

std::shared_ptr<Mesh> LoadMesh(const std::string& name) {
  return Cache<Mesh>().get(CacheKey(name), [&]() -> std::shared_ptr<Mesh> {
    if (!FindAssetFile("meshes", name, ".json").empty()) return FromJsonFile<Mesh>("mesh", "meshes", name, ParseMesh);
    return BuiltInMesh(name);
  });
}

std::shared_ptr<Sprite> LoadSprite(const std::string& name) {
  return Cache<Sprite>().get(CacheKey(name), [&]() -> std::shared_ptr<Sprite> {
    std::filesystem::path file = FindAssetFile("sprites", name, ".png");
    // Sprite files come first, then the two built-in shapes, and last any texture of that name,
    // which the sprite then shares with the texture cache.
    if (!file.empty()) return SpriteOf(Texture::FromFile(file), name);
    if (name == "White") return SpriteOf(Texture::Solid(Color::white()), name);
    // The fade takes 3% of the radius, about 2 of its 64 texels, enough to smooth the edge.
    if (name == "Circle") return SpriteOf(Disc(128, 0.03f), name);
    return SpriteOf(LoadTexture(name), name);
  });
}

std::shared_ptr<AnimationClip> LoadClip(const std::string& name) {
  return Cache<AnimationClip>().get(CacheKey(name), [&] {
    // The lambda passes the name on because ParseClip stores it in the clip; the JSON itself has
    // no name key.
    return FromJsonFile<AnimationClip>("animation clip", "animations", name, [&](const json& j) { return ParseClip(j, name); });
  });
}

std::shared_ptr<AnimatorController> LoadAnimator(const std::string& name) {
  return Cache<AnimatorController>().get(CacheKey(name), [&] {
    return FromJsonFile<AnimatorController>("animator", "animators", name, ParseAnimator);
  });
}

}  // namespace RenderAssets

namespace {
// Scene files find render assets by name through these.
[[maybe_unused]] const bool installed = [] {
  // Runs during static initialisation and only stores function pointers, so no asset or cache is
  // touched that early.
  AssetLoader<Texture>::function() = RenderAssets::LoadTexture;
  AssetLoader<Material>::function() = RenderAssets::LoadMaterial;
  AssetLoader<Mesh>::function() = RenderAssets::LoadMesh;
  AssetLoader<Sprite>::function() = RenderAssets::LoadSprite;
  AssetLoader<AnimationClip>::function() = RenderAssets::LoadClip;
  AssetLoader<AnimatorController>::function() = RenderAssets::LoadAnimator;
  return true;
}();
}  // namespace

}  // namespace ca
