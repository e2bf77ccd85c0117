// Short ways to build interface objects in scene code.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

/// A root object with a Canvas (and its RectTransform).
Canvas* CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
/// A child with a RectTransform of `size` at `anchoredPosition` (centre anchors and pivot).
RectTransform* CreateRect(GameObject* parent, std::string name, Vector2 size,
                          Vector2 anchoredPosition = {0, 0});
Image* CreateImage(GameObject* parent, std::string name, Vector2 size, std::string sprite = "",
                   Vector2 anchoredPosition = {0, 0});
Text* CreateText(GameObject* parent, std::string name, std::string text, Vector2 size,
                 float fontSize = 32, Vector2 anchoredPosition = {0, 0});
/// An image with a button on it.
Button* CreateButton(GameObject* parent, std::string name, Vector2 size, std::string sprite = "",
                     Vector2 anchoredPosition = {0, 0});

}  // namespace eng::ui
