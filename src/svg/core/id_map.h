#pragma once

#include <map>
#include <string>

#include "player/core/ref_counted.h"

namespace reelpane {

class SvgNode;

/// Finds the elements of one document by id. Every node of the document holds a reference to it.
class SvgIdMap final : public RefCounted {
 public:
  /// Lives as long as the map, so a reference may be made before its element is built.
  struct Entry {
    WeakPtr<SvgNode> node;
  };

  /// Enters `node` under its id. False when another living node has that id.
  bool Register(SvgNode& node);

  Entry& FindOrAddEntry(std::string_view id);
  /// Null for an id that no living node has.
  SvgNode* Find(std::string_view id) const;

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace reelpane
