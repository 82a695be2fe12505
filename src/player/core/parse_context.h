#pragma once

#include <cstdint>
#include <utility>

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

/// Where saved contexts and their origins live, three words each, on small pages: the walks never read them.
inline ObjectPool& SavedContextPool() {
  static constinit ObjectPool pool(3 * sizeof(uint64_t), alignof(uint64_t), ObjectPool::BlockPages::kSmall);
  return pool;
}

/// The loader and the timeline of saved contexts: those saved from one timeline share them.
class ParseOrigin {
 public:
  static void* operator new(size_t size) { return SavedContextPool().Allocate(size); }
  static void operator delete(void* origin, size_t size) { SavedContextPool().Free(origin, size); }

  explicit ParseOrigin(const ParseContext& context) : loader(context.loader), doc(context.doc) {}
  ParseOrigin(const ParseOrigin&) = delete;

  void AddRef() const { ++count_; }
  void Release() const {
    if (--count_ == 0) delete this;
  }

  const WeakPtr<MovieLoader> loader;
  const WeakPtr<Doc> doc;

 private:
  mutable uint32_t count_ = 0;
};

/// A context saved on instances. It never changes, so the instances that save the same one share it.
///
/// Its count of references fills the room after the context's last field: only instances keep a saved
/// context, and there are never as many as the count can hold.
class SavedParseContext {
 public:
  static void* operator new(size_t size) { return SavedContextPool().Allocate(size); }
  static void operator delete(void* saved, size_t size) { SavedContextPool().Free(saved, size); }

  /// `origin` names the context's loader and timeline.
  SavedParseContext(const ParseContext& context, RefPtr<const ParseOrigin> origin)
      : origin_(std::move(origin)),
        position_(context.position),
        tagEnd_(context.tagEnd),
        frameNumber_(context.frameNumber),
        kind_(context.kind) {}
  SavedParseContext(const SavedParseContext&) = delete;

  ParseContext Get() const {
    return {origin_->loader, origin_->doc, position_, tagEnd_, frameNumber_, kind_};
  }
  const ParseOrigin& Origin() const { return *origin_; }
  ParseContext::Kind Kind() const { return kind_; }
  /// Whether Get() would hold the same tag and frame as `context`, whatever its origin.
  bool HoldsTagOf(const ParseContext& context) const {
    return position_ == context.position && tagEnd_ == context.tagEnd &&
           frameNumber_ == context.frameNumber && kind_ == context.kind;
  }

  void AddRef() const { ++count_; }
  void Release() const {
    if (--count_ == 0) delete this;
  }

 private:
  static constexpr int kCountBits = 24;
  static_assert(kMaxInstances < (1 << kCountBits) / 2,
                "with room for every reference that is not an instance's");

  RefPtr<const ParseOrigin> origin_;
  uint32_t position_;
  uint32_t tagEnd_;
  int32_t frameNumber_;
  ParseContext::Kind kind_;
  mutable uint32_t count_ : kCountBits = 0;
};
/// Three words: a clip of an empty sprite keeps one of its own.
static_assert(sizeof(SavedParseContext) == 3 * sizeof(uint64_t) &&
              sizeof(ParseOrigin) <= sizeof(SavedParseContext));

using SavedParseContextRef = RefPtr<const SavedParseContext>;

}  // namespace reelpane
