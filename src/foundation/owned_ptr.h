#pragma once

#include <memory>

namespace reelpane {

/// The only owner of an object. The cell is already null when `reset` deletes the object.
template <typename T>
using OwnedPtr = std::unique_ptr<T>;

}  // namespace reelpane
