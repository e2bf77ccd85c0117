// stuntway-assetgen OUT_DIR [CONTENT_DIR]: writes every generated asset of the game into
// OUT_DIR (models as glTF, textures as PNG, sprite atlases), reading car sizes from
// CONTENT_DIR/cars when present. Run by the build; nothing it makes is committed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/gltf.h"
#include "engine/render/image_io.h"
#include "tools/assetgen/icons.h"
#include "tools/assetgen/models.h"
#include "tools/assetgen/sprites.h"
#include "tools/assetgen/textures.h"

namespace {

// Returns the exit code, so main can report and leave in one statement.
int Fail(const std::string& msg) {
  std::fprintf(stderr, "assetgen: %s\n", msg.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace assetgen;
  using namespace eng;
  if (argc < 2 || argc > 3) return Fail("usage: stuntway-assetgen OUT_DIR [CONTENT_DIR]");
  const std::string out = argv[1];
  const std::string content = argc > 2 ? argv[2] : "";
  std::error_code ec;
  for (const char* sub : {"cars", "decor", "steering", "road", "textures", "sprites"}) {
    // A folder that already exists is no error here, so the tool can run again over its earlier
    // output.
    std::filesystem::create_directories(std::filesystem::path(out) / sub, ec);
    if (ec) return Fail("cannot create " + out + "/" + sub + ": " + ec.message());
  }
  std::string err;

  // The name list ends with a null pointer. Textures are written first, before the road pieces are
  // built with the path of this folder.
  for (const char* const* n = TextureNames(); *n; ++n) {
    auto t = GeneratedTexture(*n);
    if (!render::WritePng(out + "/textures/" + *n + ".png", t->width(), t->height(), t->pixels(),
                          err))
      return Fail(err);
  }

  IconCamera icons;
  // Must come before the model loops, as they photograph each model right after saving it.
  if (!icons.Init(256, err)) return Fail("cannot render the icons: " + err);
  const Vector3 threeQuarter(-1.0f, 0.55f, 1.1f);  // front-left, from above

  std::vector<Picture> carIcons, decorIcons, wheelIcons;
  for (const CarSpec& spec : LoadCarSpecs(content)) {
    GameObject* car = BuildCar(spec);
    // The order in the three model loops matters: save, photograph, then destroy. A model left
    // alive would still be in the scene when the next one is photographed. The icon gets the same
    // base name as the model file, which ties the two together.
    if (!render::SaveGltf(*car, out + "/cars/car_" + std::to_string(spec.id) + ".glb", err))
      return Fail(err);
    carIcons.push_back(icons.Shoot(car, threeQuarter, "car_" + std::to_string(spec.id)));
    DestroyImmediate(car);
  }
  for (int id = 0; id < kDecorCount; ++id) {
    GameObject* d = BuildDecor(id);
    if (!render::SaveGltf(*d, out + "/decor/cs_" + std::to_string(id) + ".glb", err))
      return Fail(err);
    decorIcons.push_back(icons.Shoot(d, threeQuarter, "cs_" + std::to_string(id)));
    DestroyImmediate(d);
  }
  for (int id = 0; id < kSteeringWheelCount; ++id) {
    GameObject* w = BuildSteeringWheel(id);
    if (!render::SaveGltf(*w, out + "/steering/steering_wheel_" + std::to_string(id) + ".glb", err))
      return Fail(err);
    // Seen straight on from -Z, the side the rim and its centre cap face, instead of the
    // three-quarter view used for cars and decorations.
    wheelIcons.push_back(icons.Shoot(w, Vector3(0, 0, -1), "steering_wheel_" + std::to_string(id)));
    DestroyImmediate(w);
  }
  for (const char* const* n = RoadPieceNames(); *n; ++n) {
    // Road pieces get no icon, so they are only saved and destroyed.
    GameObject* piece = BuildRoadPiece(*n, out + "/textures");
    if (!render::SaveGltf(*piece, out + "/road/" + *n + ".glb", err)) return Fail(err);
    DestroyImmediate(piece);
  }

  // The atlases come after the loops because each is packed from a complete list of pictures.
  if (!WriteAtlas(out + "/sprites", "ui", DrawUiSprites(), err)) return Fail(err);
  if (!WriteAtlas(out + "/sprites", "cars", carIcons, err)) return Fail(err);
  if (!WriteAtlas(out + "/sprites", "decor", decorIcons, err)) return Fail(err);
  if (!WriteAtlas(out + "/sprites", "steering", wheelIcons, err)) return Fail(err);

  Engine::Reset();
  // Written last: every failure reported above returns 1 before this line, so a run that stops
  // early does not write the stamp. The temporary stream closes at the end of the statement.
  std::ofstream(out + "/assets.stamp") << "generated\n";
  return 0;
}
