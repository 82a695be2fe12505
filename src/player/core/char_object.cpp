/*
 * Keeps an object's name, either in the object's own bytes or in a heap block that it owns, as the
 * tag byte tells, and its weak link to its document.
 */
#include "player/core/char_object.h"

#include <algorithm>

#include "foundation/limit_report.h"
#include "player/core/limits.h"
#include "player/doc/doc.h"

namespace reelpane {

void CompactName::Assign(std::string_view text) {
  // The text may lie in the block that is given back, so it is copied first.
  if (text.size() <= kInside) {
    char copy[kInside];
    std::copy_n(text.data(), text.size(), copy);
    Release();
    std::copy_n(copy, text.size(), inside_);
    if (text.size() < kInside) inside_[text.size()] = 0;
    // Four characters give a tag of 11; fifteen give 0, which then serves as the zero byte after
    // the full array.
    tag_ = static_cast<uint8_t>(kInside - text.size());
    return;
  }
  char* const block = new char[text.size() + 1];
  std::copy_n(text.data(), text.size(), block);
  block[text.size()] = 0;
  Release();
  const auto size = static_cast<uint32_t>(text.size());
  std::memcpy(inside_, &block, sizeof block);
  std::memcpy(inside_ + sizeof block, &size, sizeof size);
  tag_ = kOutside;
}

// Ends as an empty name inside, so that calling it again frees nothing.
void CompactName::Release() {
  if (!IsInside()) delete[] Outside().text;
  inside_[0] = 0;
  tag_ = kInside;
}

void CharObject::SetName(std::string_view name) {
  if (name.size() > kMaxNameLength) ReportLimit("name length");
  static_assert(kMaxNameLength <= UINT32_MAX);
  name_.Assign(name.substr(0, kMaxNameLength));
}

Doc* CharObject::GetOwningDoc() const { return owningDoc_.Get(); }

void CharObject::SetOwningDoc(Doc* doc) { owningDoc_ = doc; }

}  // namespace reelpane
