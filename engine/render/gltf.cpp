// Reading and writing glTF 2.0 models (.gltf, .glb) as object trees with meshes and materials.
//
// clang-format off
// Index of this file:
// [SECTION] reading accessors
// [SECTION] loading
// [SECTION] saving
// clang-format on
#include "engine/render/gltf.h"

#include <cstring>
#include <filesystem>
#include <map>

#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#define TINYGLTF_USE_CPP14
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace eng::render {

namespace {

// [SECTION] reading accessors

// Mirror on X: glTF is right-handed, the engine left-handed.
Vector3 FlipX(Vector3 v) {
  // Negating twice gives the value back, so the same function serves loading and saving.
  return Vector3(-v.x, v.y, v.z);
}
// Arguments are w, x, y, z. A mirror on X keeps turns about X and reverses turns about Y and Z: 90
// degrees about Y, (0.707, 0, 0.707, 0), becomes (0.707, 0, -0.707, 0), which is -90 degrees.
Quaternion FlipX(Quaternion q) {
  return Quaternion(q.w, q.x, -q.y, -q.z);
}

// Bytes in one component. Zero marks a type the readers can't handle, and both of them reject the
// accessor on it.
int ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Where an accessor's elements lie in its buffer.
struct Elements {
  const unsigned char* data = nullptr;
  size_t stride = 0;
  // Does no range check: `i` must be below the count that Locate checked.
  const unsigned char* At(size_t i) const { return data + stride * i; }
};

// Finds the elements of `elementSize` bytes of accessor `a` (its buffer view already checked
// to exist); false, with `why` naming `what`, when its view or elements leave the buffer.
bool Locate(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t elementSize,
            const std::string& what, Elements& out, std::string& why) {
  const auto& bv = m.bufferViews[a.bufferView];
  if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size())) {
    why = "buffer view " + std::to_string(a.bufferView) + " has no buffer";
    return false;
  }
  const auto& buf = m.buffers[bv.buffer].data;
  // A byteStride of 0 means the elements are packed with no gap, so the step is the element's own
  // size.
  size_t stride = bv.byteStride ? bv.byteStride : elementSize;
  size_t start = bv.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
  // stride 16 end at 16 * 2 + 12 = 44, not 48. The count test comes first because count - 1 would
  // wrap round for an empty accessor.
  if (a.count > 0 && (start + stride * (a.count - 1) + elementSize > buf.size() ||
                      bv.byteOffset + bv.byteLength > buf.size())) {
    why = what + " reaches past the end of its buffer";
    return false;
  }
  out = {buf.data() + start, stride};
  return true;
}

// Reads an accessor as floats (normalised integers scaled to 0..1 / -1..1), `comps` per
// element. False when it points outside its buffer.
bool ReadFloats(const tinygltf::Model& m, int index, int comps, std::vector<float>& out,
                std::string& why) {
  if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
    why = "accessor " + std::to_string(index) + " does not exist";
    return false;
  }
  const auto& a = m.accessors[index];
  int n = tinygltf::GetNumComponentsInType(a.type);
  int cs = ComponentSize(a.componentType);
  // An accessor may be one component short of `comps`: RGB colours pass when 4 are asked for, and
  // the fourth keeps the 1.0 filled in below. An accessor with no buffer view is refused here,
  // which lets Locate index bufferViews without a check of its own.
  if (n < comps - 1 || n <= 0 || cs == 0 || a.bufferView < 0 ||
      a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    why = "accessor " + std::to_string(index) + " has an unsupported layout";
    return false;
  }
  Elements el;
  if (!Locate(m, a, static_cast<size_t>(n * cs), "accessor " + std::to_string(index), el, why))
    return false;
  // The fill value is what a missing last component ends up as, for example alpha 1 for an RGB
  // colour.
  out.assign(a.count * comps, 1.0f);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = el.At(i);
    // Components beyond `comps` are skipped; the stride still steps over them.
    for (int c = 0; c < std::min(n, comps); ++c) {
      const unsigned char* q = p + c * cs;
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
          // Copied rather than read through a cast pointer, because the buffer gives no promise of
          // alignment.
          std::memcpy(&v, q, 4);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          v = *q / 255.0f;
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, q, 2);
          v = s / 65535.0f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE:
          // Signed bytes run from -128 to 127, so -128 / 127 is about -1.008 and has to be clamped
          // to -1. The 16-bit case below does the same for -32768.
          v = std::max(static_cast<std::int8_t>(*q) / 127.0f, -1.0f);
          break;
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          std::int16_t s;
          std::memcpy(&s, q, 2);
          v = std::max(s / 32767.0f, -1.0f);
          break;
        }
        default:
          break;
      }
      out[i * comps + c] = v;
    }
  }
  return true;
}

// Widens 1, 2 or 4 byte indices to int. It only checks that the accessor can be read; whether the
// values fit the vertices is for ReadTriangles to check.
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<int>& out, std::string& why) {
  if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
    why = "index accessor " + std::to_string(index) + " does not exist";
    return false;
  }
  const auto& a = m.accessors[index];
  int cs = ComponentSize(a.componentType);
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()) || cs == 0 ||
      a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
    why = "index accessor " + std::to_string(index) + " has an unsupported layout";
    return false;
  }
  Elements el;
  if (!Locate(m, a, static_cast<size_t>(cs), "index accessor " + std::to_string(index), el, why))
    return false;
  out.resize(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = el.At(i);
    std::uint32_t v = 0;
    if (cs == 1) v = *p;
    if (cs == 2) {
      std::uint16_t s;
      std::memcpy(&s, p, 2);
      v = s;
    }
    if (cs == 4) std::memcpy(&v, p, 4);
    // A value too large for int turns negative here, 0xFFFFFFFF into -1, and ReadTriangles then
    // refuses it.
    out[i] = static_cast<int>(v);
  }
  return true;
}

// A primitive's triangles over its `n` vertices (all of them in order when it has no index
// accessor), checked, then moved to where its vertices start in the merged mesh.
bool ReadTriangles(const tinygltf::Model& m, int indices, size_t n, size_t base,
                   const std::string& meshName, std::vector<int>& idx, std::string& why) {
  if (indices >= 0) {
    if (!ReadIndices(m, indices, idx, why)) return false;
  } else {
    idx.resize(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<int>(i);
  }
  // Drops a trailing incomplete triangle: 8 indices become 6. Index order is otherwise kept, so
  // the mirror on X turns the file's counter-clockwise faces into clockwise ones.
  idx.resize(idx.size() / 3 * 3);
  for (int& i : idx) {
    // Tested before the shift, against this primitive's own vertices. With n = 4 and base = 100,
    // index 3 becomes 103 while index 4 fails, although 104 might exist in the merged mesh.
    if (i < 0 || static_cast<size_t>(i) >= n) {
      why = "mesh '" + meshName + "' has an index outside its vertices";
      return false;
    }
    i += static_cast<int>(base);
  }
  return true;
}


// Embedded images keep their encoded bytes (only the header is read here): the texture
// decodes them when first drawn or read, so a model loaded for a run that draws nothing (or
// never shows this part) does not pay for the pixels.
bool KeepEncodedForGltf(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                        const unsigned char* bytes, int size, void*) {
  int w = 0, h = 0;
  // Only the header is checked here, so a file whose header is fine but whose pixel data is
  // damaged still passes.
  if (size <= 0 || !PeekImageSize(bytes, static_cast<size_t>(size), w, h) || w <= 0 || h <= 0) {
    if (err) *err += "an embedded image is not a readable PNG or JPEG";
    return false;
  }
  image->width = w;
  image->height = h;
  // These three fields describe the pixels after decoding, 8-bit RGBA, and not the encoded bytes
  // stored in `image` below.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // Marks the bytes as still encoded; GetTexture makes a texture only from images with this flag.
  image->as_is = true;
  image->image.assign(bytes, bytes + size);
  return true;
}

// [SECTION] loading

struct Loader {
  // Refers to the model that CachedModel owns next to this loader, so the loader must not be used
  // after that model is gone.
  const tinygltf::Model& m;
  // The maps are keyed by glTF index. They live as long as the cache entry, so a second load of
  // the file finds the same objects here instead of building new ones.
  std::map<int, std::shared_ptr<Material>> materials;
  std::map<int, std::shared_ptr<Texture2D>> textures;
  std::map<int, std::shared_ptr<Mesh>> meshes;
  // Made on first need and shared by the primitives whose material index is missing or out of
  // range.
  std::shared_ptr<Material> fallback;

  // Null when the material has no texture (index -1) or its image can't be used; callers must
  // accept that.
  std::shared_ptr<Texture2D> GetTexture(int index) {
    if (index < 0 || index >= static_cast<int>(m.textures.size())) return nullptr;
    auto it = textures.find(index);
    if (it != textures.end()) return it->second;
    const auto& t = m.textures[index];
    std::shared_ptr<Texture2D> tex;
    if (t.source >= 0 && t.source < static_cast<int>(m.images.size())) {
      const auto& img = m.images[t.source];
      if (img.as_is && img.width > 0 && img.height > 0 && !img.image.empty()) {
        tex = Texture2D::FromEncoded(img.image, img.width, img.height);
        tex->name = img.name.empty() ? img.uri : img.name;
        // Only the horizontal wrap mode is looked at, and only clamping changes the texture; other
        // modes leave its default in place.
        if (t.sampler >= 0 && t.sampler < static_cast<int>(m.samplers.size()) &&
            m.samplers[t.sampler].wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
          tex->wrapMode = WrapMode::Clamp;
      }
    }
    // A null result is stored too, so an unusable texture is not tried again.
    return textures[index] = tex;
  }

  std::shared_ptr<Material> GetMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(m.materials.size())) {
      if (!fallback) fallback = std::make_shared<Material>("Default");
      return fallback;
    }
    auto it = materials.find(index);
    if (it != materials.end()) return it->second;
    const auto& g = m.materials[index];
    // Other alpha modes, MASK included, take the Standard shader.
    bool blend = g.alphaMode == "BLEND";
    auto mat =
        std::make_shared<Material>(g.name.empty() ? "Material " + std::to_string(index) : g.name,
                                   Shader::Find(blend ? "Transparent" : "Standard"));
    const auto& f = g.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) mat->SetColor(Color(f[0], f[1], f[2], f[3]));
    // A black emissive factor means no emission, so the property is left unset.
    if (g.emissiveFactor.size() == 3 &&
        (g.emissiveFactor[0] > 0 || g.emissiveFactor[1] > 0 || g.emissiveFactor[2] > 0))
      mat->SetColor("_EmissionColor",
                    Color(g.emissiveFactor[0], g.emissiveFactor[1], g.emissiveFactor[2], 1));
    // Glossiness is the inverse of roughness: 0.3 in the file becomes 0.7. MaterialIndex turns it
    // back when saving.
    mat->SetFloat("_Glossiness", static_cast<float>(1.0 - g.pbrMetallicRoughness.roughnessFactor));
    mat->mainTexture = GetTexture(g.pbrMetallicRoughness.baseColorTexture.index);
    // Comes after the choice by alphaMode and overrides it, so an unlit material that also blends
    // ends up with the Unlit shader.
    if (g.extensions.count("KHR_materials_unlit")) mat->shader = Shader::Find("Unlit");
    return materials[index] = mat;
  }

  // Merges a glTF mesh's primitives into one vertex list, with one submesh and one entry in `mats`
  // for each primitive it keeps, in the same order. The caller must have checked `index`, and
  // stores the result in `meshes` itself. On false, `out` is untouched but `mats` may be partly
  // filled.
  bool GetMesh(int index, std::shared_ptr<Mesh>& out, std::vector<std::shared_ptr<Material>>& mats,
               std::string& why) {
    const auto& gm = m.meshes[index];
    auto mesh = std::make_shared<Mesh>(gm.name.empty() ? "Mesh " + std::to_string(index) : gm.name);
    std::vector<Vector3> pos, nor;
    std::vector<Vector4> tan, col;
    std::vector<std::vector<Vector2>> uvs(Mesh::kMaxUVChannels);
    bool hasNormals = true, hasTangents = true, hasColors = false;
    std::vector<std::vector<int>> subs;
    std::map<std::string, std::pair<size_t, size_t>>
        shared;  // attribute set -> first vertex, count
    for (const auto& prim : gm.primitives) {
      // An unset mode (-1) counts as triangles, which is glTF's default. Strips and fans are
      // skipped as well. AddNode repeats this test and the POSITION test, and the two must stay
      // the same.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
        continue;  // points and lines are not drawn
      auto pit = prim.attributes.find("POSITION");
      if (pit == prim.attributes.end()) continue;
      // Primitives that share their vertex accessors share the vertices too.
      std::string key;
      // The attributes are a sorted map, so equal sets give equal keys, such as
      // "NORMAL=1;POSITION=0;".
      for (auto& [attr, acc] : prim.attributes) key += attr + "=" + std::to_string(acc) + ";";
      auto seen = shared.find(key);
      std::vector<int> idx;
      if (seen != shared.end()) {
        // Only the triangles are new here: they are checked against the first primitive's vertex
        // count and moved to its start, and no vertex is added.
        size_t base = seen->second.first, n = seen->second.second;
        if (!ReadTriangles(m, prim.indices, n, base, mesh->name, idx, why)) return false;
        subs.push_back(std::move(idx));
        mats.push_back(GetMaterial(prim.material));
        continue;
      }
      std::vector<float> p;
      if (!ReadFloats(m, pit->second, 3, p, why)) return false;
      // `base` is the number of vertices merged so far, and so the merged index of this
      // primitive's vertex 0. Every attribute array below has to grow by the same `n`, or later
      // primitives would read the wrong entries.
      size_t base = pos.size(), n = p.size() / 3;
      shared[key] = {base, n};
      for (size_t i = 0; i < n; ++i)
        pos.push_back(FlipX(Vector3(p[i * 3], p[i * 3 + 1], p[i * 3 + 2])));
      // Returns 1 when the attribute was read, 0 when the primitive lacks it, and -1 when it can't
      // be read or its element count differs from that of the positions.
      auto read = [&](const char* name, int comps, std::vector<float>& v) -> int {
        auto it = prim.attributes.find(name);
        if (it == prim.attributes.end()) return 0;
        if (!ReadFloats(m, it->second, comps, v, why)) return -1;
        return v.size() / comps == n ? 1 : -1;
      };
      // Shared by the reads below. After a result of 0 it still holds the previous attribute's
      // values, so it may be used only when `r` is 1.
      std::vector<float> v;
      int r = read("NORMAL", 3, v);
      if (r < 0) return false;
      // Stays true only while every primitive has normals. One without them gets placeholders to
      // keep the array in step, and the whole array is then dropped and rebuilt from the triangles
      // at the end.
      hasNormals &= r == 1;
      for (size_t i = 0; i < n; ++i)
        nor.push_back(r == 1 ? FlipX(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]))
                             : Vector3(0, 1, 0));
      r = read("TANGENT", 4, v);
      if (r < 0) return false;
      // The mirror reverses the cross product of normal and tangent, so w changes sign along with
      // x to keep the bitangent on the right side. As with normals, one primitive without tangents
      // drops them for the whole mesh, but they are not recalculated here.
      hasTangents &= r == 1;
      for (size_t i = 0; i < n; ++i)
        tan.push_back(r == 1 ? Vector4(-v[i * 4], v[i * 4 + 1], v[i * 4 + 2], -v[i * 4 + 3])
                             : Vector4(1, 0, 0, 1));
      for (int ch = 0; ch < Mesh::kMaxUVChannels; ++ch) {
        r = read(("TEXCOORD_" + std::to_string(ch)).c_str(), 2, v);
        if (r < 0) return false;
        // The channel first turns up in a later primitive, so the earlier vertices are filled with
        // zeros. If 100 vertices came before, its first own value lands at entry 100. The loop
        // below likewise pads later primitives that lack a channel already in use.
        if (r == 1 && uvs[ch].size() < base) uvs[ch].resize(base, Vector2(0));
        // V is turned over because glTF counts it from the top of the image: 0.25 becomes 0.75.
        for (size_t i = 0; i < n && (r == 1 || !uvs[ch].empty()); ++i)
          uvs[ch].push_back(r == 1 ? Vector2(v[i * 2], 1.0f - v[i * 2 + 1]) : Vector2(0));
      }
      r = read("COLOR_0", 4, v);
      if (r < 0) return false;
      // Colours start late in the same way as UVs, but with white, which leaves a material's
      // colour unchanged when multiplied.
      if (r == 1 && !hasColors) {
        col.assign(base, Vector4(1));
        hasColors = true;
      }
      if (hasColors)
        for (size_t i = 0; i < n; ++i)
          col.push_back(r == 1 ? Vector4(v[i * 4], v[i * 4 + 1], v[i * 4 + 2], v[i * 4 + 3])
                               : Vector4(1));
      if (!ReadTriangles(m, prim.indices, n, base, mesh->name, idx, why)) return false;
      subs.push_back(std::move(idx));
      mats.push_back(GetMaterial(prim.material));
    }
    mesh->SetVertices(std::move(pos));
    if (hasNormals) mesh->SetNormals(std::move(nor));
    if (hasTangents) mesh->SetTangents(std::move(tan));
    if (hasColors) mesh->SetColors(std::move(col));
    // A channel that no primitive used is still empty and fails the size test, so it is not set.
    for (int ch = 0; ch < Mesh::kMaxUVChannels; ++ch)
      if (uvs[ch].size() == static_cast<size_t>(mesh->vertexCount()))
        mesh->SetUVs(ch, std::move(uvs[ch]));
    for (size_t s = 0; s < subs.size(); ++s)
      mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s), false);
    // Done once, after all the submeshes are in place.
    mesh->RecalculateBounds();
    // Has to follow SetTriangles, since normals are worked out from the faces.
    if (!hasNormals) mesh->RecalculateNormals();
    out = mesh;
    return true;
  }

  // Creates the object for one node under `parent`, then calls itself for the node's children. The
  // object is created before its mesh or children can fail, so false may leave a partial subtree
  // behind, which LoadGltf removes.
  bool AddNode(int index, GameObject& parent, int depth, std::string& why) {
    // Roots start at depth 0, so 65 levels are allowed. The limit is what stops a node that lists
    // one of its own ancestors as a child, which would otherwise recurse without end.
    if (index < 0 || index >= static_cast<int>(m.nodes.size()) || depth > 64) {
      why = "node " + std::to_string(index) + " does not exist or the node tree loops";
      return false;
    }
    const auto& n = m.nodes[index];
    GameObject* go = parent.CreateChild(n.name.empty() ? "Node " + std::to_string(index) : n.name);
    Transform* t = go->transform();
    // A full matrix takes the place of separate translation, rotation and scale, which are then
    // not read.
    if (n.matrix.size() == 16) {
      Matrix4x4 mm;
      // glTF stores matrices column by column, so elements 12 to 14 are the translation and land
      // in mm[3].
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) mm[c][r] = static_cast<float>(n.matrix[c * 4 + r]);
      Matrix4x4 s(1);
      s[0][0] = -1;
      // Mirrors both the space going in and the space coming out. A translation of (5, 0, 0)
      // becomes (-5, 0, 0), while a scale of 2 on X stays 2, since -1 * 2 * -1 = 2.
      mm = s * mm * s;
      t->SetLocalPositionAndRotation(GetPosition(mm), GetRotation(mm));
      t->SetLocalScale(GetLossyScale(mm));
    } else {
      if (n.translation.size() == 3)
        t->SetLocalPosition(FlipX(Vector3(n.translation[0], n.translation[1], n.translation[2])));
      // glTF orders a rotation x, y, z, w, while the constructor takes w first. Normalizing
      // removes rounding left from the file.
      if (n.rotation.size() == 4)
        t->SetLocalRotation(Normalize(FlipX(
            Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                       static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])))));
      // Scale works along the axes, so the mirror doesn't change it.
      if (n.scale.size() == 3) t->SetLocalScale(Vector3(n.scale[0], n.scale[1], n.scale[2]));
    }
    // An index outside the file's meshes leaves the object without a mesh and is not an error.
    if (n.mesh >= 0 && n.mesh < static_cast<int>(m.meshes.size())) {
      std::shared_ptr<Mesh> mesh;
      std::vector<std::shared_ptr<Material>> mats;
      auto it = meshes.find(n.mesh);
      if (it != meshes.end()) {
        mesh = it->second;
        // The mesh comes from the cache but its material list does not, so the list is rebuilt
        // here with the same filter as in GetMesh. An entry more or less would shift the materials
        // of the submeshes after it.
        for (const auto& prim : m.meshes[n.mesh].primitives)
          if ((prim.mode == TINYGLTF_MODE_TRIANGLES || prim.mode == -1) &&
              prim.attributes.count("POSITION"))
            mats.push_back(GetMaterial(prim.material));
      } else {
        if (!GetMesh(n.mesh, mesh, mats, why)) return false;
        // Stored only after success, so a mesh that failed is never handed out later.
        meshes[n.mesh] = mesh;
      }
      go->AddComponent<MeshFilter>(mesh);
      // Entry i of the list belongs to submesh i.
      go->AddComponent<MeshRenderer>()->sharedMaterials = mats;
    }
    for (int c : n.children)
      if (!AddNode(c, *go, depth + 1, why)) return false;
    return true;
  }
};

// Compares case exactly. The size is tested first because size - n would wrap round for a string
// shorter than the suffix.
bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Loads of one unchanged file share its meshes, materials and textures, like copies of one
// template: the renderer then batches them together.
struct CachedModel {
  // The entry counts as current only while both the time and the size match the file on disk.
  std::filesystem::file_time_type mtime;
  std::uintmax_t size = 0;
  // Held by pointer so that its address stays the same when the entry is moved into the map; the
  // loader's reference depends on that.
  std::unique_ptr<tinygltf::Model> model;
  // Declared after the model so that it is destroyed before it.
  std::unique_ptr<Loader> loader;
};
// Keyed by the path text as given, so two spellings of one path make two entries. An entry stays
// until its file is read again or the cache is cleared.
std::map<std::string, CachedModel>& ModelCache() {
  static std::map<std::string, CachedModel> cache;
  return cache;
}

}  // namespace

// Drops the cache's own references; the next LoadGltf of any path reads its file again and builds
// new objects.
void ClearModelCache() {
  ModelCache().clear();
}

// Adds the scene's root nodes as children of `root`. The file is parsed only when the cache has no
// current entry; the objects are created anew on each call, while their meshes, materials and
// textures come from the cached loader.
bool LoadGltf(const std::string& path, GameObject& root, std::string& error) {
  std::error_code ec;
  auto mtime = std::filesystem::last_write_time(path, ec);
  // With a file system error the size is 0 and `ec` forces a fresh parse below, so a missing file
  // is reported through the parser's message.
  auto size = ec ? 0 : std::filesystem::file_size(path, ec);
  auto& cache = ModelCache();
  auto hit = cache.find(path);
  if (hit == cache.end() || ec || hit->second.mtime != mtime || hit->second.size != size) {
    auto model = std::make_unique<tinygltf::Model>();
    tinygltf::TinyGLTF loader;
    // Must be set before loading, so that images arrive still encoded as GetTexture expects.
    loader.SetImageLoader(&KeepEncodedForGltf, nullptr);
    std::string err, warn;
    bool ok = EndsWith(path, ".glb") ? loader.LoadBinaryFromFile(model.get(), &err, &warn, path)
                                     : loader.LoadASCIIFromFile(model.get(), &err, &warn, path);
    if (!ok) {
      while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
      // Turns the parser's message into a single line.
      for (char& c : err)
        if (c == '\n') c = ' ';
      error = "model '" + path + "': " + (err.empty() ? "cannot be read" : err);
      // An older entry for this path no longer matches the file, so it goes too.
      cache.erase(path);
      return false;
    }
    CachedModel c;
    c.mtime = mtime;
    c.size = size;
    // The loader takes its reference before the pointer is moved on the next line; the move
    // changes the owner, not the model's address.
    c.loader = std::make_unique<Loader>(Loader{*model, {}, {}, {}, nullptr});
    c.model = std::move(model);
    hit = cache.insert_or_assign(path, std::move(c)).first;
  }
  const tinygltf::Model& model = *hit->second.model;
  Loader& l = *hit->second.loader;
  // A missing or invalid default scene falls back to the first one.
  int scene = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                  ? model.defaultScene
                  : 0;
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    roots = model.scenes[scene].nodes;
  } else {
    // No scene: every node that is nobody's child.
    std::vector<bool> child(model.nodes.size(), false);
    // Out-of-range children are ignored here; AddNode reports them when it reaches them.
    for (auto& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && c < static_cast<int>(child.size())) child[c] = true;
    for (size_t i = 0; i < child.size(); ++i)
      if (!child[i]) roots.push_back(static_cast<int>(i));
  }
  // New children are appended after these. If `root` had 2 and the load fails with 5, the last
  // three are destroyed and the original two stay.
  size_t before = static_cast<size_t>(root.transform()->childCount());
  std::string why;
  for (int r : roots) {
    if (!l.AddNode(r, root, 0, why)) {
      // Leave root as it was.
      while (static_cast<size_t>(root.transform()->childCount()) > before)
        DestroyImmediate(
            root.transform()->GetChild(root.transform()->childCount() - 1)->gameObject());
      error = "model '" + path + "': " + why;
      return false;
    }
  }
  return true;
}

// [SECTION] saving

namespace {
struct Writer {
  tinygltf::Model m;
  // The file has a single buffer. SaveGltf must add it to the model before anything is written
  // through here.
  std::vector<unsigned char>& bin() { return m.buffers[0].data; }
  // The maps are keyed by address, so an object used in several places is written once and
  // referred to by index afterwards. The objects must stay alive until the save is done.
  std::map<const Material*, int> materials;
  std::map<const Texture2D*, int> textures;
  std::map<const Mesh*, int> meshes;

  // Appends a block to the buffer and returns the index of its new view. It pads to a multiple of
  // 4 first, because floats and 32-bit indices have to start on one: after a 10-byte image the
  // next block starts at 12.
  int View(const void* data, size_t bytes, int target) {
    auto& b = bin();
    while (b.size() % 4) b.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = b.size();
    v.byteLength = bytes;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    b.insert(b.end(), p, p + bytes);
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size()) - 1;
  }
  int Accessor(const std::vector<float>& data, int comps, int type, bool minmax) {
    tinygltf::Accessor a;
    a.bufferView = View(data.data(), data.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.count = data.size() / comps;
    a.type = type;
    // glTF requires the bounds for positions, the one attribute that asks for them here. An empty
    // accessor gets none, as the starting values would otherwise be written as its range.
    if (minmax && a.count > 0) {
      a.minValues.assign(comps, 1e30);
      a.maxValues.assign(comps, -1e30);
      for (size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < comps; ++c) {
          a.minValues[c] = std::min<double>(a.minValues[c], data[i * comps + c]);
          a.maxValues[c] = std::max<double>(a.maxValues[c], data[i * comps + c]);
        }
    }
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
  }
  int TextureIndex(const Texture2D& t) {
    auto it = textures.find(&t);
    if (it != textures.end()) return it->second;
    // Encoded again from the pixels, so a texture that came from a JPEG is saved as PNG.
    std::vector<unsigned char> png = EncodePng(t.width(), t.height(), t.pixels());
    tinygltf::Image img;
    img.name = t.name;
    img.mimeType = "image/png";
    // Target 0, because the bytes are neither vertices nor indices.
    img.bufferView = View(png.data(), png.size(), 0);
    m.images.push_back(img);
    tinygltf::Sampler s;
    s.wrapS = s.wrapT = t.wrapMode == WrapMode::Clamp ? TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE
                                                      : TINYGLTF_TEXTURE_WRAP_REPEAT;
    s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    m.samplers.push_back(s);
    tinygltf::Texture tex;
    tex.source = static_cast<int>(m.images.size()) - 1;
    tex.sampler = static_cast<int>(m.samplers.size()) - 1;
    m.textures.push_back(tex);
    return textures[&t] = static_cast<int>(m.textures.size()) - 1;
  }
  int MaterialIndex(const Material& mat) {
    auto it = materials.find(&mat);
    if (it != materials.end()) return it->second;
    tinygltf::Material g;
    g.name = mat.name;
    Color c = mat.color();
    g.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
    // Written out because glTF's default is 1, which would make the material fully metallic in
    // other programs.
    g.pbrMetallicRoughness.metallicFactor = 0.0;
    // Undoes the conversion in GetMaterial: glossiness 0.7 becomes roughness 0.3. The clamp keeps
    // the result within glTF's 0 to 1.
    g.pbrMetallicRoughness.roughnessFactor = 1.0 - Clamp01(mat.GetFloat("_Glossiness", 0.0f));
    Color e = mat.GetColor("_EmissionColor");
    if (e.r > 0 || e.g > 0 || e.b > 0) g.emissiveFactor = {e.r, e.g, e.b};
    if (mat.isTransparent()) g.alphaMode = "BLEND";
    // Using the extension also means it has to be listed in extensionsUsed, which SaveGltf does at
    // the end.
    if (mat.shader && mat.shader->kind() == ShaderKind::Unlit)
      g.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
    if (mat.mainTexture)
      g.pbrMetallicRoughness.baseColorTexture.index = TextureIndex(*mat.mainTexture);
    m.materials.push_back(g);
    return materials[&mat] = static_cast<int>(m.materials.size()) - 1;
  }
  int MeshIndex(const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& mats) {
    auto it = meshes.find(&mesh);
    if (it != meshes.end()) return it->second;
    tinygltf::Mesh gm;
    gm.name = mesh.name;
    const size_t n = mesh.vertices().size();
    std::vector<float> pos, nor, uv, col;
    for (auto& v : mesh.vertices()) pos.insert(pos.end(), {-v.x, v.y, v.z});
    int posAcc = Accessor(pos, 3, TINYGLTF_TYPE_VEC3, true);
    int norAcc = -1, uvAcc = -1, colAcc = -1;
    // An attribute is written only when it has one entry per vertex; otherwise its accessor stays
    // -1 and the primitives leave it out.
    if (mesh.normals().size() == n) {
      for (auto& v : mesh.normals()) nor.insert(nor.end(), {-v.x, v.y, v.z});
      norAcc = Accessor(nor, 3, TINYGLTF_TYPE_VEC3, false);
    }
    if (mesh.uv(0).size() == n) {
      for (auto& v : mesh.uv(0)) uv.insert(uv.end(), {v.x, 1.0f - v.y});
      uvAcc = Accessor(uv, 2, TINYGLTF_TYPE_VEC2, false);
    }
    if (mesh.colors().size() == n) {
      for (auto& v : mesh.colors()) col.insert(col.end(), {v.r, v.g, v.b, v.a});
      colAcc = Accessor(col, 4, TINYGLTF_TYPE_VEC4, false);
    }
    // The submeshes share the vertex accessors and differ only in their indices. GetMesh
    // recognises this by its key, so the vertices are not multiplied on loading.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const auto& tris = mesh.GetTriangles(s);
      // An empty submesh is left out, but `s` still counts it, so the others keep their own
      // materials.
      if (tris.empty()) continue;
      std::vector<std::uint32_t> idx(tris.begin(), tris.end());
      tinygltf::Accessor a;
      a.bufferView = View(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
      a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
      a.count = idx.size();
      a.type = TINYGLTF_TYPE_SCALAR;
      m.accessors.push_back(a);
      tinygltf::Primitive p;
      p.mode = TINYGLTF_MODE_TRIANGLES;
      p.indices = static_cast<int>(m.accessors.size()) - 1;
      p.attributes["POSITION"] = posAcc;
      if (norAcc >= 0) p.attributes["NORMAL"] = norAcc;
      if (uvAcc >= 0) p.attributes["TEXCOORD_0"] = uvAcc;
      if (colAcc >= 0) p.attributes["COLOR_0"] = colAcc;
      // Without a material the primitive's index stays unset, and loading gives it the default
      // one.
      if (s < static_cast<int>(mats.size()) && mats[s]) p.material = MaterialIndex(*mats[s]);
      gm.primitives.push_back(p);
    }
    m.meshes.push_back(gm);
    return meshes[&mesh] = static_cast<int>(m.meshes.size()) - 1;
  }
  int Node(const GameObject& go) {
    tinygltf::Node n;
    n.name = go.name;
    const Transform* t = go.transform();
    Vector3 p = FlipX(t->localPosition());
    Quaternion q = FlipX(t->localRotation());
    Vector3 s = t->localScale();
    // Values equal to glTF's defaults are left out to keep the file small.
    if (p != Vector3(0)) n.translation = {p.x, p.y, p.z};
    if (q != Identity()) n.rotation = {q.x, q.y, q.z, q.w};
    if (s != Vector3(1)) n.scale = {s.x, s.y, s.z};
    auto* f = go.GetComponent<MeshFilter>();
    auto* r = go.GetComponent<MeshRenderer>();
    if (f && r && f->sharedMesh && f->sharedMesh->vertexCount() > 0)
      n.mesh = MeshIndex(*f->sharedMesh, r->sharedMaterials);
    // The node is added before its children so that its index is fixed.
    int index = static_cast<int>(m.nodes.size());
    m.nodes.push_back(n);
    for (Transform* c : t->children()) {
      // The child is written first and its parent looked up by index afterwards, because the
      // recursion grows m.nodes and may move its elements, which would break a reference held
      // across the call.
      int ci = Node(*c->gameObject());
      m.nodes[index].children.push_back(ci);
    }
    return index;
  }
};
}  // namespace

// `root` itself is not written as a node: its children become the scene's root nodes and its name
// the scene's. LoadGltf puts them back under whatever root it is given.
bool SaveGltf(const GameObject& root, const std::string& path, std::string& error) {
  Writer w;
  w.m.asset.version = "2.0";
  w.m.asset.generator = "stuntway";
  w.m.buffers.emplace_back();
  tinygltf::Scene scene;
  scene.name = root.name;
  for (Transform* c : root.transform()->children()) scene.nodes.push_back(w.Node(*c->gameObject()));
  w.m.scenes.push_back(scene);
  w.m.defaultScene = 0;
  // glTF requires extensions in use to be listed at the top of the file; one unlit material is
  // enough for that.
  for (auto& [mat, i] : w.materials)
    if (w.m.materials[i].extensions.count("KHR_materials_unlit")) {
      w.m.extensionsUsed.push_back("KHR_materials_unlit");
      break;
    }
  tinygltf::TinyGLTF t;
  // The images already lie in the buffer as PNG, so there are no image files to write.
  t.SetImageWriter(nullptr, nullptr);
  bool binary = EndsWith(path, ".glb");
  // The flags embed the buffer and turn off pretty printing, so a .gltf holds its data in the same
  // file, as a .glb does.
  if (!t.WriteGltfSceneToFile(&w.m, path, false, true, false, binary)) {
    error = "cannot write model '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace eng::render
