#pragma once

#include <gmock/gmock.h>

#include "support/fake_scene.h"

namespace reelpane {

/// A test with a scene, which checks at its end that no reference is left.
class SceneTest : public testing::Test {
 protected:
  void TearDown() override {
    scene.Release();
    EXPECT_EQ(ModuleLock::Count(), 0);
  }

  static int32_t IntOf(ElementInterface& element, FourCC id) {
    int32_t value = -1;
    EXPECT_TRUE(element.ReadProperty(id, value));
    return value;
  }

  RefPtr<ComObject<FakeScene>> scene = MakeComObject<FakeScene>();
};

}  // namespace reelpane
