// GearBox: the D/R selector, two indicator images and a slider lever. Every level starts in D.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/framework/game_enum.h"
#include "game/framework/singleton_game.h"

namespace game {

class GearBox : public Tamsel::SingletonGame<GearBox> {
  ENG_COMPONENT(GearBox)
 public:
  eng::Handle<eng::ui::Image> D, R;  // the indicators
  eng::ui::Sprite DSpriteOn, DSpriteOff, RSpriteOn, RSpriteOff;
  eng::Handle<eng::ui::Slider> Gear;  // the lever: 0 selects D, any other value R

  GearBoxType CurrentGear() const { return _currentGear; }
  void SetCurrentGear(GearBoxType g) { _currentGear = g; }

  void GearD();
  void GearR();
  /// R when the lever is off 0, else D; the lever's value-change event calls it.
  void ChangeGear();
  /// Moves the lever to `value`, then ChangeGear (the keys W and S).
  void PC(int value);

  void Awake() override;
  void Start() override { GearD(); }
  void OnDestroy() override;

 private:
  GearBoxType _currentGear = GearBoxType::D;
  int _listener = 0;
};

}  // namespace game
