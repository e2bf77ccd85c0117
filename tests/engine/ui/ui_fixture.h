// A fresh engine with input and the interface installed, a 1920x1080 screen and one canvas.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_factory.h"
#include "tests/support/fresh_test.h"

namespace eng::ui::test {

/// Records every pointer event it receives, as "Name:Event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  ENG_COMPONENT(Recorder)
 public:
  Recorder() = default;
  Recorder(const Recorder&) = default;
  // Shared by all recorders, so events of different objects land in one list in the order they
  // were delivered. While it is null, events are dropped.
  static inline std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }

 private:
  void Add(const char* what) {
    if (log) log->push_back(gameObject()->name + ":" + what);
  }
};

/// Records drags with their deltas.
class DragRecorder : public Behaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  ENG_COMPONENT(DragRecorder)
 public:
  DragRecorder() = default;
  DragRecorder(const DragRecorder&) = default;
  int begins = 0, drags = 0, ends = 0;
  // Sum of the deltas passed to OnDrag, so movement before the drag began is not part of it unless
  // a delta includes it.
  Vector2 total{0, 0};
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData& d) override {
    ++drags;
    total += d.delta;
  }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};

class UiTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    Install(true);
    Recorder::log = &events;
    canvas = CreateCanvas()->gameObject();
  }
  // The log is detached first: events raised during the base teardown are not recorded, and the
  // static pointer does not outlive the fixture's vector.
  void TearDown() override {
    Recorder::log = nullptr;
    FreshTest::TearDown();
  }
  // For a child of the canvas, pos is the same centre offset that At() takes: a box at {-200, 0}
  // is hit at At(-200, 0). With record false the box has no Recorder, so its pointer events can go
  // to an ancestor instead.
  Image* Box(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos,
             bool record = true) {
    Image* img = CreateImage(parent, name, size, "", pos);
    if (record) img->gameObject()->AddComponent<Recorder>();
    return img;
  }
  // Canvas centre is (960, 540) on a 1920x1080 screen.
  static Vector2 At(float x, float y) { return Vector2(960 + x, 540 + y); }
  static void Frame() { Engine::RunFrames(1); }
  // Queues the press and runs one frame, so its handlers have run on return. To put several events
  // into the same frame, queue them on Input directly and call Frame() once.
  static void Down(Vector2 p, int id = 0) {
    Input::QueuePointerDown(id, p);
    Frame();
  }
  static void Up(Vector2 p, int id = 0) {
    Input::QueuePointerUp(id, p);
    Frame();
  }
  static void Move(Vector2 p, int id = 0) {
    Input::QueuePointerMove(id, p);
    Frame();
  }
  // Takes two frames, one for the press and one for the release.
  static void Tap(Vector2 p, int id = 0) {
    Down(p, id);
    Up(p, id);
  }

  std::vector<std::string> events;
  GameObject* canvas = nullptr;
};

}  // namespace eng::ui::test
