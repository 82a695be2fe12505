/*
 * Turns the attribute tables along an SvgClass chain into reflected classes, with one holder per
 * class. Bind registers the base first and the derived class after it. Each attribute becomes a
 * text property that writes through SetAttribute, so a value set by the host also ends
 * inheritance.
 */
#include <map>

#include "foundation/locks.h"
#include "framework/reflection/class_registry.h"
#include "framework/reflection/reflected_class.h"
#include "svg/core/svg_node.h"

namespace reelpane {
namespace {

void AddTextProperty(const SvgAttribute& attribute, SvgNode& first, ClassDefinition& definition) {
  // The row is captured by reference and must outlive the registered class, as the static tables
  // do.
  const auto get = [&attribute](SvgNode& node, String& value) {
    const std::optional<std::string> text = attribute.get(node);
    return text && value.Assign(*text);
  };
  const auto set = [&attribute](SvgNode& node, const String& value) {
    return node.SetAttribute(attribute, value.CStr());
  };
  reflect::Property(attribute.name, get, set)(first, definition);
}

/// Registers each class of nodes, after its bases, when it is first asked for.
class NodeClasses {
 public:
  /// The registry must outlive the classes.
  NodeClasses() { ClassRegistry::Instance(); }

  ClassBinding Bind(const SvgClass& level, SvgNode& node) {
    if (!level.binding) return Bind(*level.base, node);
    // Binding the base takes this lock again on the same thread, so the lock must be re-entrant.
    const ScopedLock lock(lock_);
    ClassInfo* base = level.base ? Bind(*level.base, node).classInfo : nullptr;
    const auto rows = [&level, base](SvgNode& first, ClassDefinition& definition) {
      // The same SvgNode pointer is bound at each level, so the cast to the base changes nothing.
      if (base) definition.bases.push_back({base, [](void* owner) { return owner; }});
      for (const SvgAttribute& attribute : level.attributes) AddTextProperty(attribute, first, definition);
      if (level.addMembers) level.addMembers(first, definition);
    };
    return holders_.try_emplace(&level, &node, level.binding, rows).first->second.Bind(&node);
  }

 private:
  CriticalSection lock_;
  std::map<const SvgClass*, ClassInfoHolder> holders_;
};

}  // namespace

ClassBinding SvgNode::Reflect() {
  static NodeClasses classes;
  return classes.Bind(Class(), *this);
}

void SvgNode::AddMembers(SvgNode& first, ClassDefinition& definition) {
  reflect::Relation("SceneChilds", &SvgNode::interface_)(first, definition);
}

}  // namespace reelpane
