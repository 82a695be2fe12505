#pragma once

#include "foundation/unknown.h"

namespace reelpane {

class ElementInterface;
class SceneServiceInterface;

/// Finds an element of the scene by name; made by the scene's object factory for one search.
class ElementFinderInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E75-095D-11D5-8409-444553540001");
  static constexpr Guid kClassId = MakeGuid("04228AC3-634A-11D5-85D2-00E0299E6AD5");

  /// `scene` outlives the search.
  virtual void SetScene(SceneServiceInterface* scene) = 0;
  /// Copies `name`.
  virtual void SetName(const char* name) = 0;
  /// Borrowed; null when the scene has no such element.
  virtual ElementInterface* Find() = 0;

 protected:
  ~ElementFinderInterface() = default;
};

}  // namespace reelpane
