#pragma once

#include <cstdint>

#include "foundation/ref_ptr.h"
#include "player/core/limits.h"
#include "player/core/object_pool.h"
#include "player/core/ref_counted.h"

namespace reelpane {

class Doc;
class MovieLoader;

/// The tag that made an instance, and the loader's state at the time: enough to read that tag again.
struct ParseContext {
  enum class Kind : uint8_t { kNone, kPlacement, kSprite, kButton, kEditText };

  WeakPtr<MovieLoader> loader;
  WeakPtr<Doc> doc;
  uint32_t position = 0;  ///< Of the tag's body.
  uint32_t tagEnd = 0;
  int32_t frameNumber = 0;
  Kind kind = Kind::kNone;  ///< kNone only names the loader.
};

/// A context saved on instances. It never changes, so the instances that save the same one share it.
///
/// Its count of references fills the room after the context's last field: only instances keep a saved
/// context, and there are never as many as the count can hold.
class SavedParseContext : private ParseContext {
 public:
  static void* operator new(size_t size) { return Pool().Allocate(size); }
  static void operator delete(void* saved, size_t size) { Pool().Free(saved, size); }

  explicit SavedParseContext(const ParseContext& context) : ParseContext(context) {}
  SavedParseContext(const SavedParseContext&) = delete;

  const ParseContext& Get() const { return *this; }

  void AddRef() const { ++count_; }
  void Release() const {
    if (--count_ == 0) delete this;
  }

 private:
  static constexpr int kCountBits = 24;
  static_assert(kMaxInstances < (1 << kCountBits) / 2,
                "with room for every reference that is not an instance's");

  static ObjectPool& Pool() {
    static constinit ObjectPool pool(sizeof(SavedParseContext), 16);
    return pool;
  }

  mutable uint32_t count_ : kCountBits = 0;
};
/// Half a cache line.
static_assert(sizeof(SavedParseContext) == sizeof(ParseContext));

using SavedParseContextRef = RefPtr<const SavedParseContext>;

}  // namespace reelpane
