// What the interface draws: images and text labels, and the mask that clips scroll views.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_draw_list.h"

namespace eng::ui {

class RectTransform;

/// Base of everything drawn. Needs a RectTransform on its object.
class Graphic : public Behaviour {
 public:
  Vector4 color{1, 1, 1, 1};
  /// Whether pointer events can hit it (an invisible image still catches touches).
  bool raycastTarget = true;
  /// Multiplied into `color` when drawn; buttons set it for their pressed/disabled looks.
  Vector4 tint{1, 1, 1, 1};

  RectTransform* rectTransform() const;
  /// Appends this graphic's draw commands. `base` has position, size, rotation, pivot and clip.
  virtual void Emit(const UiDrawCommand& base, float scale, UiDrawList& out) const = 0;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
  ENG_COMPONENT(Image)
 public:
  Image() = default;
  Image(const Image&) = default;
  Sprite sprite;
  ImageType type = ImageType::Simple;
  float fillAmount = 1;  // 0..1, horizontal, for Filled
  void Emit(const UiDrawCommand& base, float scale, UiDrawList& out) const override;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public Graphic {
  ENG_COMPONENT(Text)
 public:
  /// Labels do not catch pointer events unless asked to.
  Text() { raycastTarget = false; }
  Text(const Text&) = default;
  std::string text;     // UTF-8
  float fontSize = 32;  // reference pixels
  TextAlign alignment = TextAlign::Center;
  void Emit(const UiDrawCommand& base, float scale, UiDrawList& out) const override;
};

/// Clips the drawing and the pointer hits of everything below it to its rect (scroll views).
class RectMask2D : public Behaviour {
  ENG_COMPONENT(RectMask2D)
 public:
  RectMask2D() = default;
  RectMask2D(const RectMask2D&) = default;
};

}  // namespace eng::ui
