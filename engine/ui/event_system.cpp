// The interface's frame work (event_system.h): canvases, the element walk, pointer dispatch
// and the draw list.
//
// clang-format off
// Index of this file:
// [SECTION] canvas registry
// [SECTION] element walk
// [SECTION] dispatch
// [SECTION] draw list
// clang-format on
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/ui_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace eng::ui {

// [SECTION] canvas registry

namespace detail {
namespace {
// Entries are handles, so a canvas that is gone yields null, which the functions below skip or
// erase.
std::vector<Handle<Canvas>>& Canvases() {
  static std::vector<Handle<Canvas>> list;
  return list;
}
}  // namespace

void RegisterCanvas(Canvas* c) {
  auto& l = Canvases();
  for (auto& h : l)
    if (h.Get() == c) return;
  l.push_back(c);
}
void UnregisterCanvas(Canvas* c) {
  auto& l = Canvases();
  l.erase(std::remove_if(l.begin(), l.end(),
                         [&](const Handle<Canvas>& h) { return !h || h.Get() == c; }),
          l.end());
}
std::vector<Canvas*> SortedCanvases() {
  std::vector<Canvas*> out;
  for (auto& h : Canvases())
    if (Canvas* c = h.Get())
      if (c->isActiveAndEnabled()) out.push_back(c);
  // The id breaks ties, so a canvas that was disabled and enabled again, now at the end of the
  // registry, keeps its place among equals.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->GetInstanceId() < b->GetInstanceId();
  });
  return out;
}
}  // namespace detail

// [SECTION] element walk

// Graphics in paint order with their clip rects.
namespace {

// One graphic as the walk saw it. The pointers are raw and the rects are copies, so a stored list
// goes stale once objects move or are destroyed.
struct Element {
  Graphic* graphic;
  RectTransform* rect;
  Rect local;  // rect->rect() at the walk
  Rect clip;   // screen, origin bottom-left
  bool clipped;
};

// Disjoint rects give zero size instead of a negative one: x ranges 0..10 and 20..30 give x0 = 20,
// x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Parents first, so each rect is worked out once from its parent's (`parentRect`: the
// parent's rect, null when the parent has none; `top`: the parent is not known yet).
void Walk(GameObject* go, const Rect* parentRect, bool top, Rect clip, bool clipped,
          std::vector<Element>* out) {
  if (!go->activeSelf()) return;
  // The rect and the mask in one look over the components (the walk visits every object).
  RectTransform* rt = nullptr;
  RectMask2D* mask = nullptr;
  for (const auto& c : go->components()) {
    if (c->isDestroyQueued()) continue;  // as GetComponent
    if (!rt)
      if (auto* r = eng::detail::As<RectTransform>(c.get())) {
        rt = r;
        continue;
      }
    if (!mask) mask = eng::detail::As<RectMask2D>(c.get());
  }
  Rect own;
  if (rt) {
    if (top) {
      rt->Sync();
      own = rt->rect();
    } else {
      rt->SyncIn(parentRect);
      own = rt->RectIn(parentRect ? parentRect->size() : Vector2(0, 0));
    }
    if (out)
      go->ForEachComponent<Graphic>([&](Graphic* g) {
        // The clip recorded here is the inherited one: a mask on this object, applied just below,
        // limits its descendants but not its own graphics.
        if (g->enabled()) out->push_back(Element{g, rt, own, clip, clipped});
      });
    if (mask && mask->enabled()) {
      Rect r = rt->ScreenBounds();
      clip = clipped ? Intersect(clip, r) : r;
      clipped = true;
    }
  }
  // clip and clipped are passed by value, so a mask's effect ends with its subtree. Children
  // follow their parent in the list, and later entries paint on top.
  for (Transform* c : go->transform()->children())
    Walk(c->gameObject(), rt ? &own : nullptr, false, clip, clipped, out);
}

void WalkAll(std::vector<Element>* out) {
  for (Canvas* c : detail::SortedCanvases()) {
    c->Fit();
    Walk(c->gameObject(), nullptr, true, Rect{}, false, out);
  }
}

std::vector<Element> Elements() {
  std::vector<Element> out;
  WalkAll(&out);
  return out;
}

// The walk made at the start of pointer routing, reused by the hit tests of that routing
// until a handler runs (a handler may change anything the walk saw).
struct RoutingWalk {
  std::vector<Element> elements;
  bool valid = false;
};
RoutingWalk& Routing() {
  static RoutingWalk w;
  return w;
}

void SyncAll() {
  WalkAll(nullptr);
}

// The mask is tested in screen space but the rect in its own local space, so a rotated rect is hit
// by its turned outline, not its bounding box.
bool Hits(const Element& e, Vector2 p) {
  if (!e.graphic->raycastTarget || !e.graphic->isActiveAndEnabled()) return false;
  if (e.clipped && !e.clip.Contains(p)) return false;
  Vector2 local;
  return e.rect->ScreenToLocal(p, local) && e.local.Contains(local);
}

// [SECTION] dispatch

bool Live(const Component* c) {
  if (!c || !Object::IsLive(c->GetInstanceId())) return false;
  if (eng::detail::IsA<Behaviour>(c)) return static_cast<const Behaviour*>(c)->isActiveAndEnabled();
  return c->gameObject()->activeInHierarchy();
}

// Takes a snapshot as handles, so handlers can add or destroy components during a dispatch without
// disturbing the loop over the list.
template <class I>
std::vector<Handle<Component>> HandlersOn(GameObject* go) {
  std::vector<Handle<Component>> out;
  if (!go) return out;
  for (auto& c : go->components())
    if (eng::detail::IsA<I>(c.get()) && Live(c.get())) out.emplace_back(c.get());
  return out;
}

/// Calls `fn` on every live handler of I on `go`; false if it had none.
template <class I, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  auto list = HandlersOn<I>(go);
  // Cleared before the first call, so a Raycast made from inside a handler already walks afresh
  // instead of reading elements the handler may have changed.
  if (!list.empty()) Routing().valid = false;
  // Each handler is checked again just before its call, since an earlier one may have destroyed or
  // disabled it. The cast is dynamic because it goes sideways, from Component to an interface the
  // component also implements.
  for (auto& h : list)
    if (Component* c = h.Get())
      if (Live(c)) fn(*dynamic_cast<I*>(c));
  return !list.empty();
}

// Bubbling: the search starts at go itself and climbs to the root, so the nearest object with a
// live handler takes the event, such as the button around a pressed label.
template <class I>
GameObject* FindHandlerObject(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn<I>(t->gameObject()).empty()) return t->gameObject();
  return nullptr;
}

// What one pointer remembers between events. press, click and drag may differ: for a button in a
// draggable list, press and click are the button and drag is the list.
struct PointerState {
  PointerEventData data;
  Handle<GameObject> hover, press, click, drag;
  bool pressed = false;
  Vector2 lastPosition{0, 0};
  float lastClickTime = -10;
  Handle<GameObject> lastClick;
};

struct Router {
  std::map<int, PointerState> pointers;
  float threshold = 10;
};
Router& R() {
  static Router r;
  return r;
}

// Copies the handles into the plain pointers handlers read, so it must run again after hover,
// press or drag changes and before the next dispatch.
void Fill(PointerState& s) {
  s.data.pointerEnter = s.data.pointerCurrentRaycast = s.hover.Get();
  s.data.pointerPress = s.press.Get();
  s.data.pointerDrag = s.drag.Get();
}

std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    out.push_back(t->gameObject());
  return out;
}

// Only the difference between the two ancestor chains gets events. Moving from a button's label to
// its icon sends an exit to the label and an enter to the icon, while the button, in both chains,
// hears nothing.
void SetHover(PointerState& s, GameObject* now) {
  GameObject* before = s.hover.Get();
  if (before == now) return;
  auto oldChain = Chain(before), newChain = Chain(now);
  s.hover = now;
  Fill(s);
  // Objects left, innermost first; then objects entered, outermost first.
  for (GameObject* go : oldChain)
    if (std::find(newChain.begin(), newChain.end(), go) == newChain.end())
      Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
      Execute<IPointerEnterHandler>(*it,
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

PointerButton ButtonOf(int id) {
  return id == kMouseRight    ? PointerButton::Right
         : id == kMouseMiddle ? PointerButton::Middle
                              : PointerButton::Left;
}

// Fixes the gesture's targets at the moment of pressing; later moves can drop them but not pick
// others. The right and middle buttons pass hoverable false, leaving hover to the left button's
// state.
void Down(PointerState& s, Vector2 p, bool hoverable) {
  s.data.position = s.data.pressPosition = p;
  s.data.delta = Vector2(0, 0);
  s.data.dragging = false;
  s.data.eligibleForClick = true;
  s.data.useDragThreshold = true;
  s.pressed = true;
  GameObject* hit = Raycast(p);
  if (hoverable) SetHover(s, hit);
  GameObject* press = FindHandlerObject<IPointerDownHandler>(hit);
  s.click = FindHandlerObject<IPointerClickHandler>(hit);
  s.press = press ? press : s.click.Get();
  s.drag = FindHandlerObject<IDragHandler>(hit);
  float now = Time::unscaledTime();
  // A repeat needs the same click object and a press within 0.3 s after the last completed click:
  // after a click at 1.0 s, a press at 1.2 s counts 2 and one at 1.4 s counts 1.
  s.data.clickCount = (s.lastClick.Get() && s.lastClick == s.click && now - s.lastClickTime < 0.3f)
                          ? s.data.clickCount + 1
                          : 1;
  Fill(s);
  if (press)
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
  if (GameObject* d = s.drag.Get())
    Execute<IInitializePotentialDragHandler>(
        d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(s.data); });
}

void Move(PointerState& s, Vector2 p, bool hover) {
  s.data.delta = p - s.data.position;
  s.data.position = p;
  if (hover) SetHover(s, Raycast(p));
  if (!s.pressed) return;
  GameObject* drag = s.drag.Get();
  if (!drag) return;
  if (!s.data.dragging) {
    float moved = glm::length(p - s.data.pressPosition);
    // Measured from the press point, so slow movement adds up. With a threshold of 10, a press at
    // (100, 100) moved to (106, 108) has gone exactly 10 pixels and starts the drag.
    if (s.data.useDragThreshold && moved < R().threshold) return;
    if (moved <= 0) return;
    s.data.dragging = true;
    Fill(s);
    // A drag taken by another object ends the press: no click, the press gets its up.
    if (GameObject* press = s.press.Get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
      // Resetting press keeps Up from sending this object a second pointer-up. When press and drag
      // are the same object this block is skipped, so a release over it can still click.
      s.press.Reset();
      s.data.eligibleForClick = false;
    }
    Fill(s);
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
  }
  if (GameObject* d = s.drag.Get()) {
    Fill(s);
    Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(s.data); });
  }
}

void Up(PointerState& s, Vector2 p, bool touch) {
  s.data.delta = p - s.data.position;
  s.data.position = p;
  // Hit-tested before the up handlers run, so the click is judged by the object under the release
  // even if a handler then moves things.
  GameObject* hit = Raycast(p);
  Fill(s);
  if (GameObject* press = s.press.Get())
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
  GameObject* clickUnder = FindHandlerObject<IPointerClickHandler>(hit);
  // Compares handler objects, not the graphics hit: pressing a button's label and releasing on its
  // icon is still a click.
  if (GameObject* click = s.click.Get(); click && click == clickUnder && s.data.eligibleForClick) {
    Execute<IPointerClickHandler>(click,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    s.lastClick = click;
    s.lastClickTime = Time::unscaledTime();
  }
  // dragging is still true during the up and click handlers above, which lets them tell a drag's
  // end from a plain release; it is cleared only after OnEndDrag.
  if (s.data.dragging)
    if (GameObject* d = s.drag.Get())
      Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
  s.pressed = false;
  s.data.dragging = false;
  s.data.eligibleForClick = false;
  s.press.Reset();
  s.click.Reset();
  s.drag.Reset();
  // A lifted finger hovers nothing, so the exits are sent; the left mouse button hovers what was
  // hit at the release. Right and middle leave hover alone.
  if (touch)
    SetHover(s, nullptr);
  else if (s.data.pointerId == kMouseLeft)
    SetHover(s, hit);
}

void Route(const PointerInput& e) {
  Router& r = R();
  PointerState& s = r.pointers[e.pointerId];
  s.data.pointerId = e.pointerId;
  s.data.button = ButtonOf(e.pointerId);
  bool touch = e.pointerId >= 0;
  switch (e.kind) {
    case PointerInput::Kind::Down:
      Down(s, e.position, e.pointerId == kMouseLeft || touch);
      break;
    case PointerInput::Kind::Move:
      Move(s, e.position, e.pointerId == kMouseLeft || touch);
      // The mouse moves its other pressed buttons too.
      if (e.pointerId == kMouseLeft)
        for (int id : {kMouseRight, kMouseMiddle}) {
          auto it = r.pointers.find(id);
          if (it != r.pointers.end() && it->second.pressed) Move(it->second, e.position, false);
        }
      break;
    case PointerInput::Kind::Up:
      Up(s, e.position, touch);
      // A later touch with this id starts from a fresh state, so its click count begins at 1.
      if (touch) r.pointers.erase(e.pointerId);
      break;
  }
}

// [SECTION] draw list

UiDrawCommand Base(const Element& e) {
  UiDrawCommand c;
  const Transform* t = e.rect->transform();
  const Rect& r = e.local;
  Vector3 pivotWorld = t->position();
  Vector3 ls = t->lossyScale();
  float w = r.width * std::fabs(ls.x), h = r.height * std::fabs(ls.y);
  float H = static_cast<float>(Screen::height());
  Vector2 pv = e.rect->pivot;
  // Flips from a bottom-left to a top-left origin. With H = 1080, the pivot at y = 200, pv.y = 0.5
  // and h = 100, the top edge is at 880 - 50 = 830 from the top.
  c.position = Vector2(pivotWorld.x - pv.x * w, (H - pivotWorld.y) - (1 - pv.y) * h);
  c.size = Vector2(w, h);
  c.pivot = Vector2(pv.x, 1 - pv.y);
  float z = t->eulerAngles().z;
  // Maps angles above 180 to negative ones: 350 becomes -10, which the next line turns into 10 on
  // screen.
  if (z > 180) z -= 360;
  c.rotation = z == 0 ? 0.0f : -z;  // counter-clockwise in the world is clockwise on screen
  if (e.clipped) c.clip = Vector4(e.clip.x, H - e.clip.yMax(), e.clip.width, e.clip.height);
  return c;
}

bool gDrawListNeeded = true;

class UiSystem final : public System {
 public:
  FramePhase Phase() const override { return FramePhase::Interface; }
  void EarlyUpdate() override {
    const auto& events = Input::PointerEvents();
    if (events.empty()) {
      SyncAll();
      return;
    }
    RoutingWalk& walk = Routing();
    walk.elements.clear();
    WalkAll(&walk.elements);
    walk.valid = true;
    for (const PointerInput& e : events) Route(e);
    // Ends the reuse even if no handler ran, since objects may move or be destroyed before the
    // next Raycast.
    walk.valid = false;
  }
  void LateUpdate() override {
    if (gDrawListNeeded) BuildDrawList();
  }
  // Drops presses, hovers and drags in progress without sending ups or exits; the drag threshold
  // is kept.
  void OnReset() override {
    R().pointers.clear();
    CurrentDrawList() = UiDrawList();
  }
};

UiSystem& TheSystem() {
  static UiSystem s;
  return s;
}
bool gInstalled = false;

}  // namespace

void BuildDrawList() {
  UiDrawList& list = CurrentDrawList();
  list.commands.clear();
  list.screenSize = Screen::size();
  // The walk visits only enabled graphics of active objects under enabled canvases.
  for (const Element& e : Elements()) {
    UiDrawCommand base = Base(e);
    if (base.size.x <= 0 || base.size.y <= 0) continue;
    if (e.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
    e.graphic->Emit(base, std::fabs(e.rect->transform()->lossyScale().y), list);
  }
}

std::vector<Graphic*> RaycastAll(Vector2 screen) {
  std::vector<Element> els = Elements();
  std::vector<Graphic*> out;
  for (auto it = els.rbegin(); it != els.rend(); ++it)
    if (Hits(*it, screen)) out.push_back(it->graphic);
  return out;
}

// While the routing walk is valid it is reused; otherwise the whole interface is synced first, so
// the answer fits the current layout at the cost of a full walk.
GameObject* Raycast(Vector2 screen) {
  auto topHit = [&](const std::vector<Element>& els) -> GameObject* {
    for (auto it = els.rbegin(); it != els.rend(); ++it)
      if (Hits(*it, screen)) return it->graphic->gameObject();
    return nullptr;
  };
  if (Routing().valid) return topHit(Routing().elements);
  return topHit(Elements());
}

bool ScreenPointOf(const GameObject* go, Vector2& point, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!go) return fail("no such object");
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) return fail("object '" + go->name + "' is not an interface object (it has no rect)");
  SyncAll();
  point = rt->ScreenCenter();
  Vector2 s = Screen::size();
  if (point.x < 0 || point.y < 0 || point.x > s.x || point.y > s.y)
    return fail("object '" + go->name + "' is off screen");
  return true;
}

void SetDrawListNeeded(bool needed) {
  gDrawListNeeded = needed;
}

float dragThreshold() {
  return R().threshold;
}
void SetDragThreshold(float px) {
  R().threshold = std::max(0.0f, px);
}

void Install(bool headless) {
  // Runs on every call, outside the guard; the system and the locator below are added once.
  Input::Install(headless);
  if (gInstalled) return;
  gInstalled = true;
  Engine::AddSystem(&TheSystem());
  input::SetObjectLocator([](std::string_view name, Vector2& p, std::string& why) {
    GameObject* go = GameObject::Find(name);
    if (!go) {
      why = "no active object named '" + std::string(name) + "'";
      return false;
    }
    if (!ScreenPointOf(go, p, &why)) return false;
    // A tap there would reach whatever is drawn on top: refuse a click on a covered object.
    GameObject* top = Raycast(p);
    // A hit on a descendant is no cover, because events bubble from it up to go; a hit on an
    // ancestor passes too. With nothing hit at all, the point is accepted.
    if (top && !top->transform()->IsChildOf(go->transform()) &&
        !go->transform()->IsChildOf(top->transform())) {
      why = "object '" + go->name + "' is covered by '" + top->name + "'";
      return false;
    }
    return true;
  });
}

}  // namespace eng::ui
