// The generated 3D models: cars, decorations, steering wheels and road pieces, each built
// as an object tree in the loaded scene (ready to save as glTF or to photograph for icons).
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "tools/assetgen/car_spec.h"

namespace assetgen {

/// Car space: +Z forward, +Y up, root on the ground under the body's centre. Children:
/// "CarBody" (materials "CarPaint", "CarTrim", "CarGlass", "CarHeadLight", "CarBrakeLight",
/// "CarAccent"; with the child "DecorPoint" on the roof), "Wheel_FL", "Wheel_FR", "Wheel_RL",
/// "Wheel_RR" (material "Tyre", each with a child "Rim"), "Exhaust" (the pipe) and
/// "ExhaustPoint" (its +Y points out of the pipe).
eng::GameObject* BuildCar(const CarSpec& spec);

constexpr int kDecorCount = 34;
/// Decoration `id`: a small prop about 1 m across, standing on its origin.
eng::GameObject* BuildDecor(int id);

constexpr int kSteeringWheelCount = 5;
/// Steering wheel `id`, facing -Z (towards a camera in front of it), about 1 m across.
eng::GameObject* BuildSteeringWheel(int id);

/// Road pieces in template space (+Z along the road, +X right, +Y up), 10 m long from
/// z = 0, subdivided along Z so they bend smoothly. Names: "road", "kerb", "railing", "wall",
/// "lamp_post", "sign", "jump_ramp", "finish_gate".
eng::GameObject* BuildRoadPiece(const std::string& name, const std::string& textureDir);
const char* const* RoadPieceNames();  // null-terminated

std::shared_ptr<eng::Material> MakeMaterial(const std::string& name, eng::Color c,
                                            float gloss = 0.0f);

}  // namespace assetgen
