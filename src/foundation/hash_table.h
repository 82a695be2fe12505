#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/block_pool.h"
#include "foundation/dyn_array.h"
#include "foundation/string.h"

namespace reelpane {

/// The next of the bucket counts 13, 31, 61, 127 and so on to 2^31 - 1, or 13 when there is none.
int32_t PrimeAtLeast(int32_t n);
int32_t PrimeAbove(int32_t n);

/// How a HashTable treats its keys. This one serves String and C string keys, looked up by any text.
template <typename Key>
struct HashTraits {
  static uint32_t Hash(TextView text) {
    uint32_t hash = 0;
    for (char ch : text) hash = hash * 33 + static_cast<signed char>(ch);
    return hash;
  }
  static bool Equal(TextView a, TextView b) { return a.compare(b) == 0; }
};

template <std::integral Key>
struct HashTraits<Key> {
  static uint32_t Hash(Key key) {
    const auto bits = static_cast<uint32_t>(key);
    return std::cmp_less(key, 0) ? 0 - bits : bits;
  }
  static bool Equal(Key a, Key b) { return a == b; }
};

/// The heads of a table's chains.
template <typename Node>
using BucketArray = DynArray<Node*>;

/// A chained hash table with at most two nodes to a bucket on average. A value keeps its address until
/// it is removed. Iteration goes bucket by bucket; inserting or removing ends it.
template <typename Key, typename Value, typename Traits = HashTraits<Key>>
class HashTable {
 public:
  struct Node {
    Node* next;
    Key key;
    Value value;
  };

  template <typename VisitedNode>
  class Iterator {
   public:
    VisitedNode& operator*() const { return *node_; }
    VisitedNode* operator->() const { return node_; }
    Iterator& operator++() {
      node_ = node_->next;
      SkipEmptyBuckets();
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return node_ == nullptr; }

   private:
    friend HashTable;
    explicit Iterator(std::span<Node* const> buckets) : rest_(buckets) { SkipEmptyBuckets(); }
    void SkipEmptyBuckets() {
      for (; !node_ && !rest_.empty(); rest_ = rest_.subspan(1)) node_ = rest_.front();
    }

    VisitedNode* node_ = nullptr;
    std::span<Node* const> rest_;
  };

  HashTable() : pool_(sizeof(Node)) {}
  ~HashTable() { Clear(); }

  int32_t Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  int32_t BucketCount() const { return buckets_.Count(); }

  Iterator<Node> begin() { return Iterator<Node>(buckets_.Span()); }
  Iterator<const Node> begin() const { return Iterator<const Node>(buckets_.Span()); }
  std::default_sentinel_t end() const { return {}; }

  /// Stores `value` under `key` and answers where, or null when out of memory.
  /// `inserted` receives whether the key is new.
  Value* Insert(Key key, Value value, bool* inserted = nullptr) {
    if (!GrowIfNeeded()) return nullptr;
    Node** const link = FindLink(key);
    if (inserted) *inserted = !link;
    if (link) return &((*link)->value = std::move(value));
    void* const item = pool_.Alloc();
    if (!item) return nullptr;
    Node*& head = BucketOf(key);
    head = ::new (item) Node{head, std::move(key), std::move(value)};
    ++count_;
    return &head->value;
  }

  /// Null when the key is absent. `Lookup` is whatever the traits can hash and compare with a key.
  template <typename Lookup>
  Value* Find(const Lookup& key) {
    Node** const link = FindLink(key);
    return link ? &(*link)->value : nullptr;
  }
  template <typename Lookup>
  const Value* Find(const Lookup& key) const {
    return const_cast<HashTable*>(this)->Find(key);
  }

  /// The link that points at the key's node, or null.
  template <typename Lookup>
  Node** FindLink(const Lookup& key) {
    if (IsEmpty()) return nullptr;
    for (Node** link = &BucketOf(key); *link; link = &(*link)->next) {
      if (Traits::Equal((*link)->key, key)) return link;
    }
    return nullptr;
  }

  /// Destroys the node that `link` points at, if any.
  void RemoveLink(Node** link) {
    if (!link || !*link) return;
    --count_;
    Destroy(std::exchange(*link, (*link)->next));
  }

  /// Answers whether the key was there.
  template <typename Lookup>
  bool Remove(const Lookup& key) {
    Node** const link = FindLink(key);
    RemoveLink(link);
    return link != nullptr;
  }

  /// Keeps the storage. The table is already empty when the values' destructors run.
  void Clear() {
    Node* chain = DetachAllNodes();
    buckets_.Clear();
    count_ = 0;
    while (chain) Destroy(std::exchange(chain, chain->next));
  }

  /// Spreads the nodes over `n` buckets. On failure the old buckets stay.
  bool Rehash(int32_t n) {
    if (n == buckets_.Count()) return true;
    if (n <= 0 || !buckets_.SetCapacity(n)) return false;
    Node* chain = DetachAllNodes();
    buckets_.SetSize(n);
    while (Node* node = chain) {
      chain = node->next;
      node->next = std::exchange(BucketOf(node->key), node);
    }
    return true;
  }

 private:
  template <typename Lookup>
  Node*& BucketOf(const Lookup& key) {
    return buckets_[Traits::Hash(key) % static_cast<uint32_t>(buckets_.Count())];
  }

  bool GrowIfNeeded() { return count_ / 2 < buckets_.Count() || Rehash(PrimeAbove(buckets_.Count())); }

  /// Empties the buckets into one chain, the last bucket's nodes first.
  Node* DetachAllNodes() {
    Node* chain = nullptr;
    for (Node*& head : buckets_) {
      Node** tail = &head;
      while (*tail) tail = &(*tail)->next;
      *tail = chain;
      chain = std::exchange(head, nullptr);
    }
    return chain;
  }

  void Destroy(Node* node) {
    std::destroy_at(node);
    pool_.Free(node);
  }

  BlockPool pool_;
  BucketArray<Node> buckets_;
  int32_t count_ = 0;
};

}  // namespace reelpane
