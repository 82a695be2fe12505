#include "player/script/values/script_string.h"

#include <algorithm>
#include <new>

#include "foundation/limit_report.h"
#include "foundation/text.h"
#include "player/script/values/number_text.h"

namespace reelpane {

/// The bodies that stand for names. It holds no references, and no memory once the last name has died.
class ScriptString::KeyTable {
 public:
  /// Seeded with an address, so that content cannot prepare names that collide.
  static uint32_t Hash(std::string_view name) {
    uint64_t hash = reinterpret_cast<uintptr_t>(&chains_);
    for (char ch : name) {
      hash = (hash ^ static_cast<uint8_t>(ToLowerAscii(ch))) * kHashMultiplier;
      hash ^= hash >> 32;
    }
    return static_cast<uint32_t>(hash);
  }

  static Body* Find(std::string_view name, uint32_t hash) {
    Body* body = chains_ ? ChainOf(hash) : nullptr;
    while (body && !(body->hash == hash && EqualsNoCase(body->Text(), name))) body = body->nextKey;
    return body;
  }

  static void Add(Body* body) {
    if (count_++ == chainCount_) Resize(std::max<size_t>(256, 2 * chainCount_));
    Link(body);
  }

  static void Remove(Body* body) {
    Body** link = &ChainOf(body->hash);
    while (*link != body) link = &(*link)->nextKey;
    *link = body->nextKey;
    if (--count_ == 0) Resize(0);
  }

 private:
  static Body*& ChainOf(uint32_t hash) { return chains_[hash & (chainCount_ - 1)]; }
  static void Link(Body* body) { body->nextKey = std::exchange(ChainOf(body->hash), body); }

  static void Resize(size_t chainCount) {
    Body** old = std::exchange(chains_, chainCount ? new Body*[chainCount]() : nullptr);
    const size_t oldCount = std::exchange(chainCount_, chainCount);
    for (size_t i = 0; i < oldCount; ++i) {
      for (Body* body = old[i]; body;) Link(std::exchange(body, body->nextKey));
    }
    delete[] old;
  }

  static inline Body** chains_ = nullptr;
  static inline size_t chainCount_ = 0;
  static inline size_t count_ = 0;
};

ScriptString::Body* ScriptString::Body::Allocate(size_t capacity) {
  if (!ScriptMemory::Reserve(sizeof(Body) + capacity)) return nullptr;
  Body* body = new (operator new(sizeof(Body) + capacity)) Body;
  body->references = 1;
  body->capacity = static_cast<uint32_t>(capacity);
  return body;
}

ScriptString::Body* ScriptString::Body::Make(std::string_view head, std::string_view tail, size_t spare) {
  const size_t length = head.size() + tail.size();
  if (length == 0) return nullptr;
  if (length > kMaxStringLength) {
    ReportLimit("script string length");
    return nullptr;
  }
  Body* body = Allocate(std::min(length + spare, kMaxStringLength));
  if (!body) return nullptr;
  ChargeBulk(length);
  std::ranges::copy(tail, std::ranges::copy(head, body->Characters()).out);
  body->length = body->used = static_cast<uint32_t>(length);
  return body;
}

void ScriptString::Body::Destroy(Body* body) {
  if (body->key == body) KeyTable::Remove(body);
  for (Body* held : {body->key, body->store}) {
    if (held && held != body && --held->references == 0) Destroy(held);
  }
  ScriptMemory::Return(sizeof(Body) + body->capacity);
  operator delete(body);
}

ScriptString::Body* ScriptString::Body::Intern() {
  ChargeSteps(kWorkPerAllocation + length / 4);
  hash = KeyTable::Hash(Text());
  if ((key = KeyTable::Find(Text(), hash))) {
    ++key->references;
  } else {
    key = this;
    isPlainName = std::ranges::none_of(Text(), IsPathSeparator);
    KeyTable::Add(this);
  }
  return key;
}

double ScriptString::Body::ToNumber() {
  if (!std::exchange(hasNumber, true)) number = TextToNumber(Text());
  return number;
}

ScriptString ScriptString::Append(std::string_view tail) const {
  constexpr size_t kShortestWithSpareRoom = 128;

  if (tail.empty()) return *this;
  Body* store = body_ ? body_->store : nullptr;
  if (!store || store->used != body_->length || store->capacity - store->used < tail.size()) {
    return Adopt(Body::Make(Text(), tail, Length() < kShortestWithSpareRoom ? 0 : Length() / 2));
  }

  // Nothing follows this text in its characters yet, so the longer text can share them.
  Body* longer = Body::Allocate(0);
  if (!longer) return {};
  ChargeBulk(tail.size());
  std::ranges::copy(tail, store->Characters() + store->used);
  longer->length = store->used += static_cast<uint32_t>(tail.size());
  longer->store = store;
  ++store->references;
  return Adopt(longer);
}

}  // namespace reelpane
