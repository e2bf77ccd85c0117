// The track object: its curves, circuits, path, curve objects, host and templates.
//
// clang-format off
// Index of this file:
// [SECTION] fixture
// [SECTION] curves
// [SECTION] circuits
// [SECTION] path
// [SECTION] curve objects and creation
// [SECTION] host and templates
// clang-format on
#include "game/track/racetrack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/track/racetrack_error.h"
#include "game/track/racetrack_util.h"
#include "tests/game/track/track_fixture.h"

using namespace game;
using eng::Vector3;
using test::HostRecorder;
using test::Near;

// [SECTION] fixture

class RacetrackTest : public test::TrackTest {
 protected:
  // A member of the fixture because SetInstance takes its address, so it has to last through the
  // whole test body.
  HostRecorder host;
  // Reports made before this call are not in host.calls. Tests that build their curves first
  // therefore compare against the reports of the tested call alone.
  void UseRecorder() { RacetrackHostServices::SetInstance(&host); }
};

// [SECTION] curves

TEST_F(RacetrackTest, ChildrenWithoutACurveAreSkipped) {
  RacetrackCurve* a = Arc(10, {}, {}, "A");
  Root()->CreateChild("B");
  RacetrackCurve* c = Arc(10, {}, {}, "C");
  EXPECT_EQ(Track()->Curves(), (std::vector<RacetrackCurve*>{a, c}));

  // Inserting after A lands right after A's object, not at child position 1 + 1 behind B.
  RacetrackCurve* inserted = Track()->InsertCurve(0);
  EXPECT_EQ(Track()->Curves(), (std::vector<RacetrackCurve*>{a, inserted, c}));
  EXPECT_EQ(inserted->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(inserted->Index, 1);
  // Index counts curves, not children: the order is now A, the new curve, B, C, so C is child 3
  // but curve 2.
  EXPECT_EQ(c->Index, 2);
}

TEST_F(RacetrackTest, AddCurveContinuesTheLastCurve) {
  UseRecorder();
  RacetrackCurve* first = Track()->AddCurve();
  EXPECT_EQ(first->Type, RacetrackCurveType::Arc);
  EXPECT_EQ(first->Length, 50.0f);
  EXPECT_EQ(first->Angles, Vector3(0));
  EXPECT_EQ(first->Index, 0);
  EXPECT_EQ(first->name(), "Curve");
  EXPECT_EQ(first->transform()->parent(), Root()->transform());
  // The new object is reported before the track that takes it in.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"ObjectCreated:Curve", "ObjectChanging:Racetrack@Track"}));

  first->Length = 30;
  first->Angles = {5, 90, 3};
  first->Widening = {1, 2};
  first->IsJump = true;
  first->CanRespawn = false;
  first->Template = "road/asphalt";
  // The first curve was edited after its creation, so these values can only come from reading it
  // now.
  RacetrackCurve* second = Track()->AddCurve();
  EXPECT_EQ(second->Type, RacetrackCurveType::Arc);
  EXPECT_EQ(second->Length, 30.0f);
  EXPECT_EQ(second->Angles, Vector3(5, 90, 3));
  EXPECT_EQ(second->Widening, (RacetrackWidening{1, 2}));
  EXPECT_TRUE(second->IsJump);
  EXPECT_FALSE(second->CanRespawn);
  EXPECT_EQ(second->Template, "");  // not copied: the template carries on from the earlier curve
  EXPECT_EQ(second->Index, 1);
  EXPECT_EQ(Track()->Curves().back(), second);  // seen at once, in play too
}

TEST_F(RacetrackTest, AddCurveAfterABezierEndsFiftyUnitsStraightAhead) {
  BezierTo({10, 0, 20}, {0, 45, 6});
  RacetrackCurve* next = Track()->AddCurve();
  EXPECT_EQ(next->Type, RacetrackCurveType::Bezier);
  EXPECT_EQ(next->Length, 50.0f);
  // The turn and pitch are zero, which makes the new curve run straight on, while the bank of 6
  // carries over so the road does not twist at the joint.
  EXPECT_EQ(next->Angles, Vector3(0, 0, 6));
  // Heading 45 splits 50 units evenly over X and Z, about 35.36 each, so the end lies near (45.36,
  // 0, 55.36).
  float d = 50.0f * std::sqrt(0.5f);
  EXPECT_TRUE(Near(next->EndPosition, Vector3(10 + d, 0, 20 + d), 1e-3f));
}

TEST_F(RacetrackTest, InsertCurveRenumbersAndReportsInOrder) {
  RacetrackCurve* a = Arc(10);
  RacetrackCurve* b = Arc(20, {0, 30, 0});
  RacetrackCurve* c = Arc(30);
  // With c at 2 before the insertion, the 3 expected below proves that the curves behind the new
  // one are renumbered.
  b->Index = 1;
  c->Index = 2;
  Track();
  UseRecorder();
  // With three curves the valid indices are 0 to 2; these two lie just outside. The range check
  // has to come before anything is created or reported.
  for (int bad : {-1, 3}) EXPECT_THROW(Track()->InsertCurve(bad), std::out_of_range) << bad;
  EXPECT_EQ(Root()->transform()->childCount(), 3);  // nothing created
  EXPECT_TRUE(host.calls.empty());

  RacetrackCurve* mid = Track()->InsertCurve(1);
  EXPECT_EQ(Track()->Curves(), (std::vector<RacetrackCurve*>{a, b, mid, c}));
  // The values come from b, the curve in front of the new one, and not from c with its length of
  // 30.
  EXPECT_EQ(mid->Length, 20.0f);
  EXPECT_EQ(mid->Angles, Vector3(0, 30, 0));
  EXPECT_EQ(std::vector<int>({a->Index, b->Index, mid->Index, c->Index}),
            std::vector<int>({0, 1, 2, 3}));
  // Unlike AddCurve, an insertion also reports the new curve's move under the track, between its
  // creation and the change of the track.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"ObjectCreated:Curve",
                                      "SetTransformParent:Transform@Curve->Transform@Track",
                                      "ObjectChanging:Racetrack@Track"}));
}

// [SECTION] circuits

TEST_F(RacetrackTest, CreateCircuitOnATrackWithoutCurvesFails) {
  UseRecorder();
  try {
    Track()->CreateCircuit();
    FAIL() << "no error";
  } catch (const RacetrackError& e) {
    EXPECT_STREQ(e.what(), "Must have at least 1 curve to create a circuit");
  }
  // The check for curves comes first, so a refused call neither switches the track to Loop nor
  // adds a child.
  EXPECT_EQ(Track()->MeshOverrun, RacetrackMeshOverrunOption::Extrapolate);
  EXPECT_EQ(Root()->transform()->childCount(), 0);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(RacetrackTest, CreateCircuitOnALoopingTrackRewritesTheLastCurve) {
  RacetrackCurve* first = Arc(10, {0, 90, 0});
  Arc(10, {0, 90, 0});
  RacetrackCurve* last = Arc(10, {0, 90, 0});
  Track()->MeshOverrun = RacetrackMeshOverrunOption::Loop;
  Track()->StartCurveAngles = {-2, 0, 4};
  Track()->StartCurveWidening = {0.5f, 0.5f};
  last->Widening = {3, 3};
  // Holding the old path keeps it alive, so the new one cannot land at the same address and pass
  // for it in the last check.
  auto before = Track()->Path();

  // Null means that no curve was added: on a looping track the last curve is reshaped instead.
  EXPECT_EQ(Track()->CreateCircuit(), nullptr);
  EXPECT_EQ(Track()->Curves().size(), 3u);
  EXPECT_EQ(last->Type, RacetrackCurveType::Bezier);
  // The first two arcs leave the road heading 180, so the last must turn 180 more to reach 360,
  // the start heading again. Pitch and bank are the track's start values, as the road has to meet
  // its own beginning.
  EXPECT_EQ(last->Angles, Vector3(-2, 180, 4));  // LocalAngle(90 - 270)
  EXPECT_EQ(last->EndPosition, first->transform()->localPosition());
  // The start widening replaces the curve's own 3, so the road edges meet as well.
  EXPECT_EQ(last->Widening, (RacetrackWidening{0.5f, 0.5f}));
  EXPECT_NE(Track()->Path(), before);
}

TEST_F(RacetrackTest, CreateCircuitClosesAnOpenTrack) {
  Arc(20);
  // 15.75 is 63 steps of 0.25 and 20 is 80, so no arc overshoots its length and each bend turns
  // exactly 90.
  Arc(15.75f, {0, 90, 0});
  Arc(20);
  Arc(15.75f, {0, 90, 0});
  Track();
  UseRecorder();
  RacetrackCurve* added = Track()->CreateCircuit();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Track()->MeshOverrun, RacetrackMeshOverrunOption::Loop);
  EXPECT_EQ(Track()->Curves().back(), added);
  EXPECT_EQ(added->Index, 4);
  EXPECT_EQ(added->Type, RacetrackCurveType::Bezier);
  // The two bends add up to 180, which leaves 180 for the closing curve.
  EXPECT_EQ(added->Angles.y, 180.0f);
  // The last two entries are the pair that AddCurve reports; CreateCircuit reports the track once
  // more ahead of them.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"ObjectChanging:Racetrack@Track", "ObjectCreated:Curve",
                                      "ObjectChanging:Racetrack@Track"}));
  // The road comes back to its start, heading the way it started.
  const RacetrackSegment& end = *Track()->Segments().back();
  EXPECT_TRUE(Near(end.Position, Vector3(0), 1e-4f));
  // The heading comes back as a full turn, near 360, so it is reduced before being compared with
  // 0.
  EXPECT_NEAR(RacetrackUtil::LocalAngle(end.Direction.y), 0.0f, 1e-3);
}

// [SECTION] path

TEST_F(RacetrackTest, PathIsCachedUntilInvalidated) {
  RacetrackCurve* arc = Arc(1.0f);
  UseRecorder();
  auto p1 = Track()->Path();
  EXPECT_EQ(Track()->Path(), p1);
  EXPECT_TRUE(Near(arc->EndPosition, Vector3(0, 0, 1)));
  EXPECT_EQ(Track()->Segments().size(), 5u);
  // Index 9 lies past the five stored segments; a segment made up beyond the end still belongs to
  // the last curve.
  EXPECT_EQ(Track()->GetSegment(9)->Curve.Get(), arc);

  arc->Length = 2.0f;
  EXPECT_EQ(Track()->Path(), p1);  // a field change alone is not seen
  Track()->InvalidatePath();
  // The single entry is from InvalidatePath. Building the path reports nothing, although it writes
  // the curve's EndPosition.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"ObjectChanging:Racetrack@Track"}));
  auto p2 = Track()->Path();
  EXPECT_NE(p2, p1);
  // Twice the length gives 8 segments of 0.25 and the closing one.
  EXPECT_EQ(p2->Segments().size(), 9u);
  EXPECT_EQ(p1->Segments().size(), 5u);  // whoever holds the old path keeps it intact
}

TEST_F(RacetrackTest, PathParamsComeFromTheTrack) {
  Root()->transform()->SetPosition({3, 0, 0});
  Racetrack* t = Track();
  // Everything is set before the first call of Path() here, so no InvalidatePath is needed. The
  // numbers differ from one another so that mixed-up members would show.
  t->SegmentLength = 0.5f;
  t->BankAngleInterpolation = Racetrack1DInterpolationType::Bezier;
  t->StartCurveAngles = {1, 2, 3};
  t->StartCurveWidening = {4, 5};
  t->MeshOverrun = RacetrackMeshOverrunOption::Loop;
  t->LoopYOffset = -0.25f;
  // The reference outlives the pointer returned by Path() because the track keeps the path cached.
  const RacetrackPathParams& p = t->Path()->Params();
  EXPECT_EQ(eng::GetPosition(p.Transform), Vector3(3, 0, 0));
  EXPECT_EQ(p.SegmentLength, 0.5f);
  EXPECT_EQ(p.BankAngleInterpolation, Racetrack1DInterpolationType::Bezier);
  EXPECT_EQ(p.StartCurveAngles, Vector3(1, 2, 3));
  EXPECT_EQ(p.StartCurveWidening, (RacetrackWidening{4, 5}));
  EXPECT_EQ(p.Overrun, RacetrackMeshOverrunOption::Loop);
  EXPECT_EQ(p.LoopYOffset, -0.25f);
}

// [SECTION] curve objects and creation

TEST_F(RacetrackTest, CurveTrackNeedsARacetrackParent) {
  struct Case {
    bool parent, racetrack;
    const char* message;
  } cases[] = {
      {false, false,
       "Curve (Lone) parent is not set. Parent should exist and have a 'Track' component."},
      {true, false, "Curve (Lone) parent does not have a 'Racetrack' component."},
  };
  for (const Case& c : cases) {
    // Clears the objects of the previous row.
    ResetAll();
    eng::GameObject* go = eng::GameObject::Create("Lone");
    if (c.parent) go->transform()->SetParent(eng::GameObject::Create("Parent")->transform());
    auto* curve = go->AddComponent<RacetrackCurve>();
    try {
      curve->Track();
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the other row still runs.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const RacetrackError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  ResetAll();
  RacetrackCurve* arc = Arc(5);
  Racetrack* track = Track();  // first: the order of a call's arguments is the compiler's choice
  EXPECT_EQ(&arc->Track(), track);
}

TEST_F(RacetrackTest, CurveListIsKeptInPlayAndReadAfreshWhileEditing) {
  Arc(5);
  EXPECT_EQ(Track()->Curves().size(), 1u);
  RacetrackCurve* late = Arc(5);
  EXPECT_EQ(Track()->Curves().size(), 1u);  // in play the list is read once
  // From here on each call reads the children again, so the late curve appears and, once
  // destroyed, is gone.
  RacetrackHostServices::SetEditing(true);
  EXPECT_EQ(Track()->Curves().back(), late);
  eng::DestroyImmediate(late->gameObject());
  EXPECT_EQ(Track()->Curves().size(), 1u);
  RacetrackHostServices::SetEditing(false);
  EXPECT_EQ(Track()->Curves().size(), 1u);  // a destroyed curve never comes back from the cache
}

TEST_F(RacetrackTest, CreationComputesRuntimeInfoAndSetsInstance) {
  std::vector<size_t> seen;
  // Runs while the track component is being created. The arcs are made before the track, so both
  // are already in the list.
  RacetrackHostServices::SetRuntimeInfoCalculator([&](Racetrack& t) {
    seen.push_back(t.Curves().size());
    t.CurveInfos.emplace(t.Curves().size());
  });
  Arc(5);
  Arc(5);
  Racetrack* t = Track();
  // One element of value 2, not two elements: the calculator ran once and saw two curves.
  EXPECT_EQ(seen, std::vector<size_t>{2});
  ASSERT_TRUE(t->CurveInfos.has_value());
  EXPECT_EQ(t->CurveInfos->size(), 2u);
  EXPECT_EQ(Racetrack::Instance(), t);

  // A track whose information cannot be computed still loads, with the reason logged.
  RacetrackHostServices::SetRuntimeInfoCalculator(
      [](Racetrack&) { throw std::invalid_argument("bad length"); });
  // Must be in place before the component is added, as the error is logged during creation.
  eng::LogCapture log;
  Racetrack* other = eng::GameObject::Create("Other")->AddComponent<Racetrack>();
  EXPECT_FALSE(other->CurveInfos.has_value());
  EXPECT_EQ(log.Count(eng::LogLevel::Error,
                      "Racetrack (Other): cannot compute the curve information: bad length"),
            1);
  // The newest track becomes the instance even though its calculation failed.
  EXPECT_EQ(Racetrack::Instance(), other);
  eng::DestroyImmediate(other->gameObject());
  // The first track is still alive, but the instance does not fall back to it.
  EXPECT_EQ(Racetrack::Instance(), nullptr);
}

TEST_F(RacetrackTest, ACloneBuildsItsOwnPath) {
  RacetrackCurve* arc = Arc(1.0f);
  Track()->SegmentLength = 0.5f;
  // Builds the original's path before cloning. If the clone took over that cached path, its
  // segments would point at the original's arc.
  ASSERT_EQ(Track()->Segments()[0]->Curve.Get(), arc);
  eng::GameObject* copy = eng::Instantiate(Root());
  auto* copyTrack = copy->GetComponent<Racetrack>();
  ASSERT_NE(copyTrack, nullptr);
  EXPECT_EQ(copyTrack->SegmentLength, 0.5f);
  ASSERT_EQ(copyTrack->Curves().size(), 1u);
  EXPECT_NE(copyTrack->Curves()[0], arc);
  EXPECT_EQ(copyTrack->Segments()[0]->Curve.Get(), copyTrack->Curves()[0]);
}

// [SECTION] host and templates

TEST_F(RacetrackTest, RuntimeHostDestroysAtFrameEndOrAtOnceWhileEditing) {
  auto& runtime = RuntimeRacetrackHostServices::Instance();
  EXPECT_EQ(&RacetrackHostServices::Instance(), &runtime);
  // A handle turns false once its object is destroyed, which makes the moment of destruction
  // visible.
  eng::Handle<eng::GameObject> a = eng::GameObject::Create("A");
  runtime.DestroyObject(a.Get());
  EXPECT_TRUE(a);
  // A tick of zero seconds still ends the frame, and the pending destruction is carried out.
  eng::Engine::Tick(0.0f);
  EXPECT_FALSE(a);

  RacetrackHostServices::SetEditing(true);
  eng::Handle<eng::GameObject> b = eng::GameObject::Create("B");
  // The same call as above, but in editing no tick is needed.
  runtime.DestroyObject(b.Get());
  EXPECT_FALSE(b);
}

TEST_F(RacetrackTest, TemplatesAreResolvedByName) {
  eng::Resources::Register("road/test_asphalt",
                           [](eng::GameObject& root) { root.CreateChild("Mesh"); });
  RacetrackCurve* named = Arc(5);
  named->Template = "road/test_asphalt";
  RacetrackCurve* unnamed = Arc(5);
  RacetrackCurve* unknown = Arc(5);
  unknown->Template = "road/none";
  ASSERT_NE(named->ResolveTemplate(), nullptr);
  // The object is named after the last part of the registered path.
  EXPECT_EQ(named->ResolveTemplate()->name, "test_asphalt");
  EXPECT_EQ(unnamed->ResolveTemplate(), nullptr);
  // An unregistered name gives null just like no name at all, so callers cannot tell the two apart
  // by the result.
  EXPECT_EQ(unknown->ResolveTemplate(), nullptr);
  // Registrations are not tied to the test's objects, so they are dropped here to keep them out of
  // later tests.
  eng::Resources::Reset();
}
