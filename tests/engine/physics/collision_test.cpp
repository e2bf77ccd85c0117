// Collision::GetContact guards its index.
#include "engine/physics/collision.h"

#include <gtest/gtest.h>

#include "tests/engine/core/assert_thrower.h"

namespace eng {
namespace {

TEST(CollisionTest, GetContactAssertsOutsideTheContacts) {
  Collision c;
  c.contacts.resize(2);
  c.contacts[1].separation = -0.5f;
  test::AssertThrower thrower;
  EXPECT_EQ(c.GetContact(1).separation, -0.5f);
  // With two contacts the valid indexes are 0 and 1, so -1 and 2 are the nearest misses on either
  // side.
  for (int i : {-1, 2}) EXPECT_THROW(c.GetContact(i), test::AssertFailure) << i;
}

}  // namespace
}  // namespace eng
