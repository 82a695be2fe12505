#include <algorithm>
#include <bit>

#include "framework/elements/property_buffer.h"
#include "framework/elements/reflected_properties.h"
#include "framework/elements/time_base.h"

namespace reelpane {

/// The properties of a time base's clock and play state. Each is one 32-bit word.
class TimePropertyInterface {
 public:
  using Self = KVQ_TimeBase;
  using Word = uint32_t;
  using Reading = std::optional<Word>;

  enum class Kind {
    kValue,    ///< Needs its word.
    kCommand,  ///< Needs its word; reading it succeeds and yields nothing, as with all that follow.
    kTrigger,  ///< Fires on a word other than 0, or on no buffer at all.
    kRestart,  ///< Fires on any word, and no buffer stands for 0.
    kSignal,   ///< Fires whatever the buffer.
  };

  struct Row {
    FourCC id;
    FourCC type;
    Kind kind;
    bool (*set)(Self&, Word);
    Reading (*get)(Self&) = nullptr;
  };

  /// The first rows are enumerated; the others are known by their ids alone.
  static constexpr uint32_t kListedRows = 4;
  static const Row kRows[];

  static const Row* Find(FourCC id);
  static bool Get(Self& self, const Row& row, void* buffer, uint32_t size);
  static bool Set(Self& self, const Row& row, const void* buffer, uint32_t size);

 private:
  static bool LowByte(Word word) { return static_cast<uint8_t>(word) != 0; }
  static float AsReal(Word word) { return std::bit_cast<float>(word); }
  static Word FromReal(float value) { return std::bit_cast<Word>(value); }

  static bool SetVisible(Self& self, Word word) {
    self.SetVisible(LowByte(word));
    return true;
  }
  static bool SetPaused(Self& self, Word word) {
    self.SetPaused(LowByte(word));
    return true;
  }
  static bool AddTime(Self& self, Word word) {
    return self.SetTime(self.GetTime() + (self.IsReverse() ? -AsReal(word) : AsReal(word)));
  }
  static bool SetRate(Self& self, Word word) {
    const auto control = QueryRateControl(self.TimeSource());
    if (control) control->SetRate(AsReal(word));
    return static_cast<bool>(control);
  }
  static Reading GetRate(Self& self) {
    const auto control = QueryRateControl(self.TimeSource());
    return control ? Reading(FromReal(control->GetRate())) : std::nullopt;
  }
  static bool SetLoop(Self& self, Word word) {
    const auto notifier = QueryLoopNotifier(self.TimeSource());
    if (notifier) notifier->SetLoop(static_cast<int32_t>(word));
    return static_cast<bool>(notifier);
  }
  static Reading GetLoop(Self& self) {
    const auto notifier = QueryLoopNotifier(self.TimeSource());
    return notifier ? Reading(notifier->GetLoop()) : std::nullopt;
  }
};

// clang-format off
const TimePropertyInterface::Row TimePropertyInterface::kRows[] = {
    {"runs"_cc, "it32"_cc, Kind::kValue,   [](Self& s, Word on) { return s.SetActive(on != 0); },
                                           [](Self& s) -> Reading { return s.IsActive(); }},
    {"clps"_cc, "it32"_cc, Kind::kValue,   [](Self& s, Word off) { return s.SetActive(off == 0); },
                                           [](Self& s) -> Reading { return s.IsInactive(); }},
    {"strt"_cc, "it32"_cc, Kind::kTrigger, [](Self& s, Word) { return s.SetActive(true); }},
    {"stop"_cc, "it32"_cc, Kind::kTrigger, [](Self& s, Word) { return s.SetActive(false); }},
    {"stpc"_cc, "it32"_cc, Kind::kTrigger, [](Self& s, Word) { return s.StopChildren(); }},
    {"trgr"_cc, "it32"_cc, Kind::kTrigger, [](Self& s, Word) { return s.Trigger(); }},
    {"rst_"_cc, "it32"_cc, Kind::kRestart, [](Self& s, Word all) { return s.Reset(LowByte(all)); }},
    {"rwnd"_cc, "it32"_cc, Kind::kRestart, [](Self& s, Word all) { return s.Rewind(LowByte(all)); }},
    {"lodw"_cc, "it32"_cc, Kind::kSignal,  [](Self& s, Word) { return s.PassOnLoadWhen(); }},
    {"ccmd"_cc, "it32"_cc, Kind::kCommand, [](Self& s, Word id) {
                                             return id != "ccmd"_cc && s.SetProperty(id, nullptr, 0); }},
    {"pdir"_cc, "it32"_cc, Kind::kValue,   [](Self& s, Word back) { return s.SetDirection(back != 0, false); },
                                           [](Self& s) -> Reading { return s.IsReverse(); }},
    {"visb"_cc, "it32"_cc, Kind::kValue,   SetVisible, [](Self& s) -> Reading { return s.IsVisible(); }},
    {"paus"_cc, "it32"_cc, Kind::kValue,   SetPaused,
                                           [](Self& s) -> Reading { return s.TestFlags(ElementState::kPaused); }},
    {"time"_cc, "real"_cc, Kind::kValue,   [](Self& s, Word time) { return s.SetTime(AsReal(time)); },
                                           [](Self& s) -> Reading { return FromReal(s.GetTime()); }},
    {"tinc"_cc, "real"_cc, Kind::kValue,   AddTime},
    {"tmap"_cc, "real"_cc, Kind::kValue,   SetRate, GetRate},
    {"Loop"_cc, "it32"_cc, Kind::kValue,   SetLoop, GetLoop},
};
// clang-format on

const TimePropertyInterface::Row* TimePropertyInterface::Find(FourCC id) {
  const auto* found = std::ranges::find(kRows, id, &Row::id);
  return found == std::end(kRows) ? nullptr : found;
}

bool TimePropertyInterface::Get(Self& self, const Row& row, void* buffer, uint32_t size) {
  if (row.kind != Kind::kValue) return true;
  if (!row.get) {
    WriteBuffer(Word{0}, buffer, size);
    return false;
  }
  const Reading value = row.get(self);
  return value && WriteBuffer(*value, buffer, size);
}

bool TimePropertyInterface::Set(Self& self, const Row& row, const void* buffer, uint32_t size) {
  if (row.kind == Kind::kSignal) return row.set(self, 0);
  const bool fires = row.kind == Kind::kTrigger || row.kind == Kind::kRestart;
  if (!fires) {
    const Reading word = ReadBuffer<Word>(buffer, size);
    return word && row.set(self, *word);
  }
  if (!buffer) return size == 0 ? row.set(self, 0) : row.id != "trgr"_cc;

  // A trigger takes a buffer of any size, so read no more than there is.
  Word word = 0;
  std::memcpy(&word, buffer, std::min<size_t>(size, sizeof word));
  return (word == 0 && row.kind == Kind::kTrigger) || row.set(self, word);
}

uint32_t KVQ_TimeBase::PropertyCount() {
  return TimePropertyInterface::kListedRows + ElementBase::PropertyCount() +
         ReflectedProperties(this).Count();
}

FourCC KVQ_TimeBase::PropertyIdAt(uint32_t index) {
  if (index < TimePropertyInterface::kListedRows) return TimePropertyInterface::kRows[index].id;
  index -= TimePropertyInterface::kListedRows;
  if (index < ElementBase::PropertyCount()) return ElementBase::PropertyIdAt(index);
  return ReflectedProperties(this).IdAt(index - ElementBase::PropertyCount());
}

FourCC KVQ_TimeBase::PropertyType(FourCC id) {
  if (const auto* row = TimePropertyInterface::Find(id)) return row->type;
  if (id == kChildren) return "mult"_cc;
  if (ElementBase::HasProperty(id, 0)) return ElementBase::PropertyType(id);
  return ReflectedProperties(this).Type(id);
}

uint32_t KVQ_TimeBase::PropertySize(FourCC id, uint32_t hint) {
  if (TimePropertyInterface::Find(id)) return sizeof(TimePropertyInterface::Word);
  if (id == kChildren) return ChildCount();
  if (ElementBase::HasProperty(id, hint)) return ElementBase::PropertySize(id, hint);
  return ReflectedProperties(this).Size(id);
}

bool KVQ_TimeBase::HasProperty(FourCC id, uint32_t) {
  return IsOwnProperty(id) || ReflectedProperties(this).Has(id);
}

bool KVQ_TimeBase::PropertyFlags(FourCC id, uint8_t mask) {
  return IsOwnProperty(id) ? ElementBase::PropertyFlags(id, mask)
                           : ReflectedProperties(this).HasFlags(id, mask);
}

bool KVQ_TimeBase::IsOwnProperty(FourCC id) {
  return TimePropertyInterface::Find(id) || id == kChildren || ElementBase::HasProperty(id, 0);
}

bool KVQ_TimeBase::GetProperty(FourCC id, void* buffer, uint32_t size) {
  const auto* row = TimePropertyInterface::Find(id);
  return (row ? TimePropertyInterface::Get(*this, *row, buffer, size)
              : ElementBase::GetProperty(id, buffer, size)) ||
         ReflectedProperties(this).Get(id, buffer, size);
}

bool KVQ_TimeBase::SetProperty(FourCC id, const void* buffer, uint32_t size) {
  const auto* row = TimePropertyInterface::Find(id);
  return (row ? TimePropertyInterface::Set(*this, *row, buffer, size)
              : ElementBase::SetProperty(id, buffer, size)) ||
         ReflectedProperties(this).Set(id, buffer, size);
}

}  // namespace reelpane
