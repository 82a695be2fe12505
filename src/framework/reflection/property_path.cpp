#include "framework/reflection/property_path.h"

#include <optional>
#include <string>

#include "foundation/text.h"
#include "framework/com/object_interface.h"
#include "framework/host/element.h"
#include "framework/reflection/element_property.h"
#include "framework/reflection/path_accessors.h"

namespace reelpane {
namespace {

constexpr size_t kMaxPathLength = 255;

/// A segment of the form "name[index]".
struct IndexedName {
  std::string name;
  uint32_t index;
};

std::optional<IndexedName> ParseIndexedName(const std::string& segment) {
  const size_t bracket = segment.rfind('[');
  if (bracket == segment.npos || !segment.ends_with(']')) return std::nullopt;
  const std::string digits = segment.substr(bracket + 1, segment.size() - bracket - 2);
  int32_t index = 0;
  if (!ParseInt(digits.c_str(), &index)) return std::nullopt;
  return IndexedName{segment.substr(0, bracket), static_cast<uint32_t>(index)};
}

/// Follows one path from an object, segment by segment.
class PathWalk {
 public:
  enum class Goal { kProperty, kMethod };

  PathWalk(Goal goal, ObjectInfo* start, const char* path, MemberSink& sink)
      : goal_(goal), object_(start), rest_(path), sink_(sink) {}

  bool Resolve() {
    if (!object_ || !rest_ || std::strlen(rest_) > kMaxPathLength) return false;
    return Walk() || FindRestByName();
  }

 private:
  /// On failure `rest_` begins with the segment that led nowhere.
  bool Walk() {
    while (*rest_) {
      const char* dot = std::strchr(rest_, '.');
      if (!dot) {
        BindLastSegment();
        return true;
      }
      const std::string segment(rest_, dot);
      const PropertyRef step = FindStep(segment);
      if (!step || !DescendStep(step, segment, dot + 1)) return false;
    }
    return true;
  }

  /// Moves on to the object that `step` holds, or takes all that follows as a field of its value.
  bool DescendStep(const PropertyRef& step, std::string_view name, const char* following) {
    object_ = step.owner;
    const bool isInterface = HasCode(step.Type(), "unkn"_cc);
    RefPtr<ObjectInterface> next;
    if ((isInterface || HasCode(step.Type(), "vari"_cc)) && step.GetValue(&next)) {
      ObjectInfo* info = GetObjectInfo(next);
      if (!info) return false;
      object_ = info;
      keepAlive_ = next;
      rest_ = following;
      return true;
    }
    if (isInterface || goal_ == Goal::kMethod || !Report(CreateFieldPathAccessor(step, name, following))) {
      return false;
    }
    rest_ = "";
    return true;
  }

  /// The property that a segment other than the last names.
  PropertyRef FindStep(const std::string& segment) const {
    if (!segment.ends_with(']')) {
      const PropertyRef property = FindPropertyRef(object_, segment.c_str());
      return property || goal_ == Goal::kMethod ? property : FindElementProperty(segment);
    }
    const std::optional<IndexedName> indexed = ParseIndexedName(segment);
    if (!indexed) return {};
    const PropertyRef relation = FindPropertyRef(object_, indexed->name.c_str());
    return {CreateElementAccessor(relation, indexed->index), relation.owner};
  }

  void BindLastSegment() {
    if (goal_ == Goal::kMethod) {
      FindRestByName();
      return;
    }
    const std::string segment = rest_;
    if (segment.ends_with(']') && segment.find('[') == segment.npos) return;
    if (const std::optional<IndexedName> indexed = ParseIndexedName(segment)) {
      if (const PropertyRef relation = FindPropertyRef(object_, indexed->name.c_str())) {
        Report(CreateElementAccessor(relation, indexed->index));
        return;
      }
    }
    if (!FindRestByName()) Report(FindElementProperty(segment).member);
  }

  bool FindRestByName() {
    MemberQuery* query = object_ ? object_->GetMemberQuery() : nullptr;
    if (!query) return false;
    return goal_ == Goal::kMethod ? query->FindMethod(sink_, rest_) : query->FindProperty(sink_, rest_);
  }

  PropertyRef FindElementProperty(const std::string& name) const {
    if (name.size() != sizeof(FourCC)) return {};
    const FourCC id = MakeFourCC(name.c_str());
    auto* element =
        QueryInterfaceNoRef<ElementInterface>(object_->GetOwnerUnknown(), ElementInterface::kPropertyOwnerId);
    if (!element || !element->HasProperty(id, 0)) return {};
    return {CreateElementPropertyAccessor(id, element, name.c_str()), object_};
  }

  bool Report(const RefPtr<PropertyMemberInterface>& accessor) {
    if (!accessor) return false;
    sink_.SetOwner(object_);
    sink_.Accept(accessor.Get());
    return true;
  }

  const Goal goal_;
  ObjectInfo* object_;  ///< The last object reached; null after a member that needs no owner.
  RefPtr<ObjectInterface> keepAlive_;
  const char* rest_;
  MemberSink& sink_;
};

class PathService final : public EmbeddedObject<PropertyPathService, PropertyPathService::kId> {
 public:
  bool ResolveMethodPath(ObjectInfo* object, const char* path, MemberSink& sink) override {
    return reelpane::ResolveMethodPath(object, path, sink);
  }
  bool ResolvePropertyPath(ObjectInfo* object, const char* path, MemberSink& sink) override {
    return reelpane::ResolvePropertyPath(object, path, sink);
  }
};

}  // namespace

bool ResolvePropertyPath(ObjectInfo* object, const char* path, MemberSink& sink) {
  return PathWalk(PathWalk::Goal::kProperty, object, path, sink).Resolve();
}

bool ResolveMethodPath(ObjectInfo* object, const char* path, MemberSink& sink) {
  return PathWalk(PathWalk::Goal::kMethod, object, path, sink).Resolve();
}

PropertyRef BindPathRef(ObjectInfo* object, const char* path) {
  StackMemberSink<PropertyRef> sink;
  ResolvePropertyPath(object, path, sink);
  return sink.Take();
}

PropertyPathService* PropertyPathService::Instance() {
  static constinit PathService instance;
  return &instance;
}

}  // namespace reelpane
