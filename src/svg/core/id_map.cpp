/*
 * Keeps the first living node entered under each id. Entries are made on demand and stay in the
 * map; their weak pointers run empty.
 */
#include "svg/core/id_map.h"

#include "svg/core/svg_node.h"

namespace reelpane {

bool SvgIdMap::Register(SvgNode& node) {
  Entry& entry = FindOrAddEntry(node.GetIdText());
  // A dead node's entry counts as free, so its id can be taken over.
  if (!entry.node) entry.node = &node;
  return entry.node.Get() == &node;
}

SvgIdMap::Entry& SvgIdMap::FindOrAddEntry(std::string_view id) { return entries_[std::string(id)]; }

SvgNode* SvgIdMap::Find(std::string_view id) const {
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : found->second.node.Get();
}

}  // namespace reelpane
