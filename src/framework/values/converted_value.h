#pragma once

#include "framework/values/variant.h"

namespace reelpane {

/// A pointer with storage behind it for the value that it points at. The converter makes a pointer to a
/// converted value only in one of these, which it knows by a 'ptr_' type of this size.
struct BackedPointer {
  const void* pointer = nullptr;
  Variant storage;
};

/// The temporary that lets one value be passed to a receiver of another type.
class ConvertedValue {
 public:
  /// `value` as a `type`: the value itself when it is assignable, otherwise a conversion that lasts as long
  /// as both this object and the value. Null when there is none.
  const void* Convert(TypedRef value, TypeDescriptor* type);

 private:
  BackedPointer temporary_;
};

}  // namespace reelpane
