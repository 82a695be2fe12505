#pragma once

// Reelpane's boundary with its host: the six entry points of libreelpane.so, the class that it creates,
// the interfaces that the component offers and those that it calls on the host, and the descriptor of
// the pixels that it draws into. This header stands alone; C++20, 64-bit.
//
// Every interface is called on the host's thread alone. An interface pointer handed back by
// QueryInterface or a creating call carries one reference that the caller owns; one that an operation
// merely answers is borrowed, unless its comment says otherwise. Arguments are borrowed for the call.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace reelpane {

// ---------------------------------------------------------------------------------------------------
// Results

/// The result codes that cross the plug-in boundary. Negative means failure.
using Result = int32_t;

inline constexpr Result kOk = 0;
inline constexpr Result kErrBadIndex = -4;
inline constexpr Result kErrDataTooShort = -39;
inline constexpr Result kErrNotFound = -43;
inline constexpr Result kErrBadArgument = -50;
inline constexpr Result kErrOutOfMemory = -108;   ///< Also stands for a failure of no other kind.
inline constexpr Result kErrNoInterface = -1000;  ///< No such service, object or interface.
inline constexpr Result kErrBadUrl = -1001;
inline constexpr Result kErrNullOutput = -1002;
inline constexpr Result kErrNoRegistry = static_cast<Result>(0x80000008);

constexpr bool Succeeded(Result result) { return result >= 0; }
constexpr bool Failed(Result result) { return result < 0; }

// ---------------------------------------------------------------------------------------------------
// Ids and the root interface

/// The 16-byte id of an interface or a class, compared by value.
struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

/// The id that `text` spells, as in "8E7C5E11-7DBF-11D3-A5C2-00105AE20BF6".
consteval Guid MakeGuid(const char (&text)[37]) {
  auto hex = [&](size_t start, size_t digits) {
    uint32_t value = 0;
    for (char digit : std::string_view(text + start, digits)) {
      value = value * 16 + static_cast<uint32_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
    }
    return value;
  };
  Guid id{hex(0, 8), static_cast<uint16_t>(hex(9, 4)), static_cast<uint16_t>(hex(14, 4))};
  for (size_t i = 0; i < 8; ++i) id.data4[i] = static_cast<uint8_t>(hex((i < 2 ? 19 : 20) + 2 * i, 2));
  return id;
}

/// The root of every interface that crosses the plug-in boundary. Each interface names its id `kId`.
class IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("00000000-0000-0000-C000-000000000046");

  /// Stores the object's face for `id` in `*out`, with one reference that the caller owns.
  /// kErrNullOutput for a null `out`, kErrNoInterface for an id that the object does not answer.
  virtual Result QueryInterface(const Guid& id, void** out) = 0;
  /// Both answer the new count. The last Release destroys the object.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

// ---------------------------------------------------------------------------------------------------
// Four-character codes: the ids of properties, value types and casts

/// Four characters in one word, the first in the top byte: "real"_cc is 0x7265616C.
using FourCC = uint32_t;

/// The code that the first four characters of `text` spell.
constexpr FourCC MakeFourCC(const char* text) {
  FourCC code = 0;
  for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
  return code;
}

/// A literal that only compiles when it has exactly four characters.
struct FourCCLiteral {
  consteval FourCCLiteral(const char (&text)[5]) : code(MakeFourCC(text)) {}
  FourCC code;
};

template <FourCCLiteral kLiteral>
constexpr FourCC operator""_cc() {
  return kLiteral.code;
}

/// A set of the bits that `Enum` names; one word across the boundary.
template <typename Enum>
class Flags {
 public:
  using Word = std::underlying_type_t<Enum>;

  constexpr Flags() = default;
  constexpr Flags(Enum flag) : bits_(static_cast<Word>(flag)) {}
  constexpr Flags(std::initializer_list<Enum> flags) {
    for (Enum flag : flags) Set(flag);
  }

  /// For words that come from a file or cross the plug-in boundary.
  static constexpr Flags FromBits(Word bits) { return Flags(static_cast<Enum>(bits)); }
  constexpr Word Bits() const { return bits_; }

  /// True when any of `flags` is set.
  constexpr bool Has(Flags flags) const { return (bits_ & flags.bits_) != 0; }
  constexpr bool HasAll(Flags flags) const { return (bits_ & flags.bits_) == flags.bits_; }
  constexpr bool IsEmpty() const { return bits_ == 0; }

  constexpr void Set(Flags flags, bool on = true) { bits_ = on ? bits_ | flags.bits_ : bits_ & ~flags.bits_; }
  constexpr void Clear(Flags flags) { Set(flags, false); }

  friend constexpr Flags operator|(Flags a, Flags b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr Flags operator&(Flags a, Flags b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(Flags, Flags) = default;

 private:
  Word bits_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// Rectangles and pixels

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend constexpr bool operator==(IntPoint, IntPoint) = default;
};

/// The pixels from `left` and `top` up to, but without, `right` and `bottom`.
struct IntRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  /// The rectangle between two opposite corners.
  static constexpr IntRect FromPoints(IntPoint a, IntPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  constexpr void Set(int32_t l, int32_t t, int32_t r, int32_t b) { *this = {l, t, r, b}; }
  /// Null gives all zeros.
  constexpr IntRect& Assign(const IntRect* other) { return *this = other ? *other : IntRect{}; }

  /// Both saturate.
  constexpr int32_t Width() const { return Saturate(int64_t{right} - left); }
  constexpr int32_t Height() const { return Saturate(int64_t{bottom} - top); }
  constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
  constexpr bool Contains(IntPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }

  /// The bounds of both. The corners of an empty rectangle count too.
  [[nodiscard]] constexpr IntRect Union(const IntRect& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  constexpr void UnionWith(const IntRect& other) { *this = Union(other); }

  /// The common part, which may be empty or inside out.
  [[nodiscard]] constexpr IntRect Intersection(const IntRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

  /// Whether the two overlap; touching is not enough. `out` receives the Intersection in either case.
  constexpr bool Intersect(const IntRect& other, IntRect* out = nullptr) const {
    if (!out) return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    *out = Intersection(other);
    return !out->IsEmpty();
  }

  constexpr bool Equals(const IntRect& other) const { return *this == other; }
  friend constexpr bool operator==(const IntRect&, const IntRect&) = default;

 private:
  static constexpr int32_t Saturate(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
  }
};

/// The widths of red, green and blue in a 16-bit pixel; blue is lowest.
enum class PixelLayout : uint32_t { kNone = 0, k555 = 9, k655 = 10, k556 = 11, k565 = 12 };

/// Says where pixels are and how their rows lie; it owns nothing. A 32-bit pixel is 0xAARRGGBB in one
/// native word (on this platform the bytes blue, green, red, alpha), a 24-bit one the bytes red, green,
/// blue, and a 16-bit one a native word laid out as `format` says. Fill it with Set (or SetSameDepth),
/// which also derives the row fields; after changing a field by hand, call ComputeRows.
struct PixelBuffer {
  uint8_t* base = nullptr;  ///< The lowest address.
  int32_t pitch = 0;        ///< Bytes from a row to the next in memory.
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t depth = 0;  ///< The bits that the blitter steps for each pixel.
  int32_t bytesPerPixel = 0;
  bool topDown = false;  ///< Whether the top row is the first in memory.
  PixelLayout format = PixelLayout::kNone;
  bool valid = false;

  // Derived by ComputeRows.
  uint8_t* firstRow = nullptr;  ///< The top row.
  int32_t stride = 0;           ///< Bytes from a row to the one below it.
  int32_t rowBytes = 0;
  int32_t rowPadding = 0;
  int32_t rowSkip = 0;  ///< Bytes from the end of a row to the start of the one below it.

  /// Describes an image in memory and marks it valid. The sign of `height` is ignored.
  void Set(void* pixels, int32_t rowPitch, int32_t pixelsWide, int32_t rowsHigh, int32_t bits,
           int32_t stepBits, int32_t bytes, bool firstRowOnTop, PixelLayout layout = PixelLayout::kNone) {
    *this = {.base = static_cast<uint8_t*>(pixels),
             .pitch = rowPitch,
             .width = pixelsWide,
             .height = rowsHigh >= 0           ? rowsHigh
                       : rowsHigh == INT32_MIN ? INT32_MAX
                                               : -rowsHigh,
             .bitsPerPixel = bits,
             .depth = stepBits,
             .bytesPerPixel = bytes,
             .topDown = firstRowOnTop,
             .format = layout,
             .valid = true};
    ComputeRows();
  }
  void SetSameDepth(void* pixels, int32_t rowPitch, int32_t pixelsWide, int32_t rowsHigh, int32_t bits,
                    int32_t bytes, bool firstRowOnTop, PixelLayout layout = PixelLayout::kNone) {
    Set(pixels, rowPitch, pixelsWide, rowsHigh, bits, bits, bytes, firstRowOnTop, layout);
  }
  /// Derives the row fields from the others; nothing for a buffer that is not valid.
  void ComputeRows() {
    if (!valid) return;
    rowBytes = Wrap(int64_t{width} * bytesPerPixel);
    rowPadding = Wrap(int64_t{pitch} - rowBytes);
    stride = topDown ? pitch : Wrap(-int64_t{pitch});
    rowSkip = Wrap(int64_t{stride} - rowBytes);
    firstRow = topDown || height == 0 || !base ? base : base + ptrdiff_t{height - 1} * pitch;
  }
  void Clear() { *this = {}; }

  IntRect GetBounds() const { return {0, 0, width, height}; }

  /// Row `y` from the top, which must exist.
  template <typename Pixel = uint8_t>
  Pixel* Row(int32_t y) const {
    return reinterpret_cast<Pixel*>(firstRow + ptrdiff_t{y} * stride);
  }

  /// The part of the same pixels that lies in `rect`; not valid when there is none.
  PixelBuffer View(const IntRect& rect) const {
    PixelBuffer view;
    IntRect part;
    if (!valid || !rect.Intersect(GetBounds(), &part)) return view;
    uint8_t* const lowest = Row(topDown ? part.top : part.bottom - 1) + ptrdiff_t{part.left} * bytesPerPixel;
    view.Set(lowest, pitch, part.Width(), part.Height(), bitsPerPixel, depth, bytesPerPixel, topDown, format);
    return view;
  }

 private:
  /// 32-bit arithmetic wraps around, as the plug-in's own does.
  static constexpr int32_t Wrap(int64_t value) { return static_cast<int32_t>(value); }
};

// ---------------------------------------------------------------------------------------------------
// Texts that cross the boundary

/// The plug-in's own text. Two operations hand one out, NameString and LogBuffer, so a host that
/// implements them gives the plug-in an object laid out as StringFields, and reaches it through AsString.
class String;

/// The layout of a String: NUL-terminated text and its length, the buffer's size and who owns it.
/// All zeros is a valid empty text.
struct StringFields {
  enum class Storage : uint8_t {
    kOwned = 0,  ///< Grown and freed by the plug-in's heap; a host cannot free it.
    kLent = 1,  ///< The host's buffer of `capacity` bytes, which the plug-in writes but never grows or frees.
    kReadOnly = 2,  ///< The host's text, which the plug-in only reads.
  };
  char* text = nullptr;
  uint32_t length = 0;    ///< Without the NUL.
  uint32_t capacity = 0;  ///< In bytes, the NUL included.
  Storage storage = Storage::kOwned;
};

inline String* AsString(StringFields& fields) { return reinterpret_cast<String*>(&fields); }

// ---------------------------------------------------------------------------------------------------
// The host's services and log, given to KVQSetGlobalServices

enum class LogKind : int32_t { kError = 0, kMessage = 1 };

/// The host's debug log. The module holds it from KVQSetGlobalServices until it is unloaded, so it
/// must outlive the module's exit handlers. It may also answer ModuleRegistrarInterface.
class HostServicesInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("9A70A3B0-8999-453C-A90E-70FE006668EB");

  /// Both texts are borrowed for the call. `moduleCookie` is what the registrar gave the module.
  virtual void Log(const char* category, LogKind kind, const char* text, uint32_t moduleCookie) = 0;
  /// Below 1 the host does not want script traces.
  virtual int32_t LogLevel() = 0;
  /// The host's scratch text, to which the caller appends the message that it is about to log.
  virtual String& LogBuffer() = 0;

 protected:
  ~HostServicesInterface() = default;
};

/// What the argument of KVQSetGlobalServices must answer, under either of two ids.
class ServicesProviderInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("2E5E2B4D-E7E7-4E5E-8015-5B7550F10B03");

  /// The object that answers HostServicesInterface; borrowed.
  virtual IUnknown* Services() = 0;

 protected:
  ~ServicesProviderInterface() = default;
};

/// Asked for when ServicesProviderInterface is not answered.
class AltServicesProviderInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("B5D5B153-628E-44CB-83BA-4D11E75FBA0F");

  /// The object that answers HostServicesInterface; borrowed.
  virtual IUnknown* Services() = 0;

 protected:
  ~AltServicesProviderInterface() = default;
};

/// Keeps track of the modules that hold the host's services.
class ModuleRegistrarInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("B0FAFB3D-6CAB-4004-81DF-F67E6F1FB564");

  /// The module has taken the services. Stores its cookie, or refuses and is then not called again.
  virtual bool Attach(void* module, uint32_t* cookie) = 0;
  /// The module lets go of them, usually while it is being unloaded.
  /// Answers a library handle that the module must free, or null.
  virtual void* Detach(void* module, uint32_t* cookie) = 0;

 protected:
  ~ModuleRegistrarInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// Registration, given to KVQRegisterComponent and KVQUnregisterComponent

/// Makes an object and stores its IUnknown face in `*out`, with one reference that the caller owns.
using CreatorFunction = Result (*)(IUnknown** out);

/// The host's list of the classes that it can create. The texts are only valid during the call.
class HostClassRegistry : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("DFDA1301-69F2-11D4-8EA9-0001031CB0AB");

  virtual Result Register(const Guid& classId, const char* classPath, uint32_t flags) = 0;
  virtual Result Unregister(const Guid& classId) = 0;

 protected:
  ~HostClassRegistry() = default;
};

/// The host's list of its own modules that a plug-in relies on.
class ModuleRegistry : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("EF14F419-4BBA-4F78-8BE0-8A744CBD119A");

  /// `version` is four numbers of one byte each, the most significant first.
  virtual Result Register(const char* moduleName, uint32_t version, bool flag) = 0;

 protected:
  ~ModuleRegistry() = default;
};

/// The one class of the plug-in, registered under both paths with the same id.
inline constexpr Guid kReelpaneClassId = MakeGuid("34810B21-29FB-11D5-85D2-0010A4B9A2C3");
inline constexpr const char* kReelpaneClassPath = "Classes/Corvanta/Reelpane";
inline constexpr const char* kVectorClassPath = "Classes/Corvanta/Vector";

// ---------------------------------------------------------------------------------------------------
// Downloads

/// Receives one download. The component implements it and the host's stream calls it, on the
/// host's thread: between frames, or from within StreamInterface::Open.
class StreamSinkInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("8E7C5E11-7DBF-11D3-A5C2-00105AE20BF6");

  /// `count` more bytes are ready. The sink fetches them with StreamInterface::Read before it returns.
  virtual void OnData(uint32_t count) = 0;
  /// The download is over: complete when `status` is kOk, else failed. No call follows.
  virtual void OnEnd(Result status) = 0;

 protected:
  ~StreamSinkInterface() = default;
};

/// One download, made by HostObjectInterface::CreateObject with kClassId.
///
/// A sink may drop its reference to the stream during any call, so the stream keeps both itself and
/// the sink alive while it calls.
class StreamInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("8E7C5E14-7DBF-11D3-A5C2-00105AE20BF6");
  static constexpr Guid kClassId = kId;

  /// Copies the next `count` announced bytes. Only during StreamSinkInterface::OnData.
  virtual Result Read(void* destination, uint32_t count) = 0;
  /// Before Open. The stream holds a reference to `sink` until it has ended, stopped or failed to open.
  virtual void SetSink(StreamSinkInterface* sink) = 0;
  /// Abandons the download. The sink hears nothing more.
  virtual void Stop() = 0;
  /// Starts the download; `url` is borrowed for the call.
  virtual Result Open(const char* url) = 0;

 protected:
  ~StreamInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// The scene's elements

class ElementInterface;
class RenderTarget;
class SceneServiceInterface;
class ScriptObjectInterface;
class CommandTargetInterface;
class EventInterface;
class HostObjectInterface;
class XmlNodeInterface;
class Blitter;

enum class ElementState : uint32_t {
  kVisible = 0x1,
  kSelected = 0x2,
  kRunOnce = 0x4,
  kDirty = 0x8,
  kHostBit16 = 0x10,  ///< Kept for the host; it means nothing here.
  kHostBit32 = 0x20,  ///< Likewise.
  kActive = 0x40,
  kReverse = 0x80,
  kTimeSet = 0x4000,  ///< The time was set since the last AdvanceTime.
  kDrawn = 0x8000,
  kRenderForeground = 0x10000,  ///< Rendered in the foreground passes.
  kRenderBackground = 0x20000,  ///< Rendered in the background pass.
  kPaused = 0x40000,
  kStopAtEnd = 0x80000,
};
using ElementStates = Flags<ElementState>;

/// Which of the host's passes over the scene a Render call belongs to. Any other value renders everything.
enum class RenderMode : uint32_t { kAll = 0, kBackground = 1, kForeground = 2, kOverlay = 3 };

/// What PropertyIdAt answers past the last property.
inline constexpr FourCC kNoPropertyId = 0xFFFFFFFF;

/// One argument of an element message.
struct MessageArgument {
  void* value;  ///< For the type "unkn" the interface pointer itself, otherwise a pointer to the value.
  FourCC type;
  uintptr_t reserved;
};

/// A property that the host implements and attaches to an element with AddDynamicObject.
class DynamicObject {
 public:
  /// Called once, when the element is done with the object.
  virtual void Dispose() = 0;
  /// The property's id, whose four characters are also its name.
  virtual FourCC Code() = 0;
  virtual FourCC TypeCode() = 0;
  virtual uint32_t ValueSize() = 0;
  /// `element`, which may be null, is borrowed for the call.
  virtual bool Read(void* destination, uint32_t size, ElementInterface* element) = 0;
  virtual bool Write(const void* source, uint32_t size, ElementInterface* element) = 0;

 protected:
  ~DynamicObject() = default;
};

/// The list of linked elements that a parent offers as CastByCode("repo"). It takes no references.
class RepoInterface {
 public:
  static constexpr FourCC kCast = "repo"_cc;

  /// Answers the element's index, or -1 to refuse it.
  virtual int32_t AddElement(ElementInterface* element) = 0;
  virtual void RemoveElement(ElementInterface* element) = 0;
  /// The linked element called `name`, or null.
  virtual ElementInterface* FindElement(const char* name) = 0;

 protected:
  ~RepoInterface() = default;
};

/// How the host drives everything that it places in a scene; the component is one such element.
/// Every call is made on the host's thread. Pointers passed in are borrowed for the call, and those
/// answered carry no reference. Times are seconds.
class ElementInterface : public IUnknown {
 public:
  /// The interface goes by three ids, and an element answers them all.
  static constexpr Guid kId = MakeGuid("F7713E2A-095D-11D5-8409-444553540001");
  static constexpr Guid kPropertyOwnerId = MakeGuid("F7713E59-095D-11D5-8409-444553540001");
  static constexpr Guid kSceneObjectId = MakeGuid("F7713E79-095D-11D5-8409-444553540001");
  static constexpr bool HasId(const Guid& id) {
    return id == kId || id == kPropertyOwnerId || id == kSceneObjectId;
  }
  /// The id that an element answers when it can be the parent of others, which is to offer "repo".
  static constexpr Guid kParentId = MakeGuid("9C1E0700-132C-11D5-8409-444553540001");

  // Properties, by four-character id. A buffer has exactly the property's size; a text has its length + 1.
  // `hint` is the host's own.
  virtual uint32_t PropertyCount() = 0;
  virtual FourCC PropertyIdAt(uint32_t index) = 0;
  /// The type code, or 0 for an unknown property.
  virtual FourCC PropertyType(FourCC id) = 0;
  virtual uint32_t PropertySize(FourCC id, uint32_t hint) = 0;
  virtual bool HasProperty(FourCC id, uint32_t hint) = 0;
  virtual bool GetProperty(FourCC id, void* buffer, uint32_t size) = 0;
  virtual bool SetProperty(FourCC id, const void* buffer, uint32_t size) = 0;
  /// True when the property has any of the access flags in `mask`.
  virtual bool PropertyFlags(FourCC id, uint8_t mask) = 0;
  virtual uint32_t Reserved11() { return 0; }
  virtual uint32_t Reserved12() { return 0; }

  // Identity.
  virtual uint32_t GetRefCount() = 0;
  virtual FourCC TypeCode() = 0;
  virtual FourCC FamilyCode() = 0;
  /// A cheaper QueryInterface: the face that `code` names, or null.
  virtual void* CastByCode(FourCC code) = 0;
  /// Never null; see StringFields.
  virtual String* NameString() = 0;
  virtual bool SetName(const char* text) = 0;

  // The link to a parent, which holds one reference to the parent and one to the element.
  virtual int32_t IndexInParent() = 0;
  virtual ElementInterface* GetParent() = 0;
  /// Null unlinks, which destroys an element that nothing else holds.
  virtual bool SetParent(ElementInterface* parent) = 0;
  virtual bool IsAttached() = 0;

  // State.
  virtual ElementStates GetStateFlags() = 0;
  virtual ElementStates SetStateFlags(ElementStates state) = 0;
  virtual bool TestFlags(ElementStates mask) = 0;
  virtual void SetFlags(ElementStates mask, bool on) = 0;
  virtual bool IsVisible() { return TestFlags(ElementState::kVisible); }
  virtual bool IsSelected() { return TestFlags(ElementState::kSelected); }
  virtual bool TestBit4() { return TestFlags(ElementState::kRunOnce); }
  virtual bool IsDirty() { return TestFlags(ElementState::kDirty); }
  virtual bool TestBit16() { return TestFlags(ElementState::kHostBit16); }
  virtual bool TestBit32() { return TestFlags(ElementState::kHostBit32); }
  virtual void SetVisible(bool on) { SetFlags(ElementState::kVisible, on); }
  virtual void SetSelected(bool on) { SetFlags(ElementState::kSelected, on); }
  virtual void SetBit4(bool on) { SetFlags(ElementState::kRunOnce, on); }
  virtual void SetDirty(bool on) { SetFlags(ElementState::kDirty, on); }
  virtual void SetBit16(bool on) { SetFlags(ElementState::kHostBit16, on); }
  virtual void SetBit32(bool on) { SetFlags(ElementState::kHostBit32, on); }
  virtual bool Reserved39(uint32_t, uint32_t) { return false; }
  virtual bool Reserved40(uint32_t, uint32_t) { return false; }
  virtual bool Reserved41(uint32_t, uint32_t) { return false; }

  // Reflection, and members added at run time.
  /// Answers the reflection request `selector` into `out`; "QOVA" asks for the element's member
  /// lookup. An element without reflection answers false.
  virtual bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) = 0;
  /// Adds a stored property of a built-in type, named by the four characters of `id`.
  virtual bool AddDynamicValue(FourCC id, FourCC typeCode) = 0;
  /// The element owns `object` from here on, unless it already has a property with the object's code.
  virtual bool AddDynamicObject(DynamicObject* object, uint32_t hint) = 0;
  virtual bool RemoveDynamicMember(FourCC id, uint32_t hint) = 0;
  virtual bool ClearDynamicMembers() = 0;
  virtual uint32_t Reserved47() { return 0; }

  // Properties that hold several values. An ordinary property is a list of one.
  virtual uint32_t ValueCount(FourCC id) = 0;
  virtual bool IndexIsZero(uint32_t index) { return index == 0; }
  virtual uint32_t ValueSize(FourCC id) = 0;
  virtual FourCC ValueType(FourCC id) = 0;
  virtual bool GetValueAt(FourCC id, uint32_t index, void* buffer, uint32_t size) = 0;
  virtual bool SetValueAt(FourCC id, uint32_t index, const void* buffer, uint32_t size) = 0;
  virtual bool IsMultiValued(FourCC id) = 0;

  /// Drops everything that the element holds, while it is still whole. The last Release calls it.
  virtual void Shutdown() = 0;
  virtual void ReleaseContent() = 0;

  // Children. The element holds a reference to each.
  /// Appends `child` and links it to `parent`, or for null to this element's own parent.
  virtual bool AddChild(ElementInterface* child, ElementInterface* parent) = 0;
  virtual bool RemoveChild(ElementInterface* child) = 0;
  virtual bool RemoveChildAt(uint32_t index) = 0;
  /// Removes all children and tears each down in turn.
  virtual void Teardown() = 0;

  // The element's own clock.
  virtual float GetTime() = 0;
  virtual bool SetTime(float seconds) = 0;
  /// Both return to the start; with `allChildren` every child follows, whatever its version.
  virtual bool Reset(bool allChildren) = 0;
  virtual bool Rewind(bool allChildren) = 0;
  /// To be called after the time source or the properties have changed.
  virtual void Reconnect() = 0;
  virtual void ResetTimeService() = 0;

  virtual ElementInterface* ChildAt(uint32_t index) = 0;
  virtual uint32_t SceneChildCount() = 0;
  virtual uint32_t ChildCount() = 0;

  // Each frame: Tick, then Render. They answer whether anything moved or was drawn.
  virtual bool AdvanceTime(float hostTime) = 0;
  virtual bool ApplyTime(RenderTarget* target, float time) = 0;
  virtual bool Tick(RenderTarget* target, float hostTime) = 0;
  virtual bool RenderChildren(RenderTarget* target, float time, RenderMode mode) = 0;
  virtual bool Render(RenderTarget* target, float time, RenderMode mode) = 0;

  // Play state.
  virtual bool IsInactive() { return !IsActive(); }
  virtual bool IsActive() = 0;
  virtual bool SetDirection(bool reverse, bool recurse) = 0;
  virtual bool IsReverse() = 0;
  virtual bool IsReverseTime() { return IsReverse(); }
  virtual bool IsForward() { return !IsReverse(); }
  virtual bool SetActive(bool active) = 0;

  /// Only the last Release destroys an element.
  virtual ~ElementInterface() = default;
  /// Whether the element outlives its unlinking when the link held its last reference.
  virtual bool KeepAliveWhenDetached() { return false; }

  virtual uint32_t ListLength(FourCC id, uint32_t hint) = 0;
  virtual bool AddValue(FourCC id, const void* buffer, uint32_t size) = 0;
  virtual bool RemoveValueAt(FourCC id, uint32_t index) = 0;

  /// `code` decides what `argument` is; mostly it points to `size` bytes of MessageArgument.
  virtual bool HandleMessage(IUnknown* sender, FourCC code, uintptr_t argument, uint32_t size) = 0;
  /// Tells the element that `object` is leaving the scene, so that it forgets it.
  virtual bool RemoveObject(IUnknown* object) = 0;
  /// The version of the scene description that made the element, which selects older behaviour.
  virtual bool SetVersion(int32_t version) = 0;
  virtual int32_t GetVersion() = 0;

  /// GetProperty and SetProperty for a plain value.
  template <typename T>
  bool ReadProperty(FourCC id, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetProperty(id, &value, sizeof value);
  }
  template <typename T>
  bool WriteProperty(FourCC id, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return SetProperty(id, &value, sizeof value);
  }
};

/// The surface that the host passes to Tick and Render; borrowed for the call.
class RenderTarget {
 public:
  /// Null when the target has none. The component writes the pixels only during Render.
  virtual PixelBuffer* Pixels() = 0;
  /// The part of the surface that the content is fitted into.
  virtual IntRect Bounds() = 0;
  /// The part that this Render is to draw. The host has already put the background there.
  virtual IntRect UpdateRect() = 0;

 protected:
  ~RenderTarget() = default;
};

/// What an animation target's cast by 'txtr' gives: an image that the component draws into during
/// Tick, in place of the render target. It lives as long as its element.
class TextureInterface {
 public:
  static constexpr FourCC kCast = "txtr"_cc;
  /// The state bit that is cleared before the texture is drawn into.
  static constexpr uint32_t kUnchangingFlag = 0x800;

  /// Null when the texture has none.
  virtual PixelBuffer* Pixels() = 0;
  virtual IntRect Bounds() = 0;
  virtual void SetTextureFlags(uint32_t mask, bool on) = 0;
  /// While true the whole texture is drawn again. The component sets it after drawing.
  virtual bool IsTextureDirty() = 0;
  virtual void SetTextureDirty(bool dirty) = 0;

 protected:
  ~TextureInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// Events

/// An event on its way to the host: made by HostObjectInterface, named, then given to
/// SceneServiceInterface::PostEvent.
class EventInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E7A-095D-11D5-8409-444553540001");
  static constexpr Guid kClassId = kId;
  static constexpr const char* kClassPath = "Classes/Corvanta/KVQEvent";

  /// Copies `name`.
  virtual bool SetName(const char* name) = 0;
  /// Gives the event a property of the value type `type`, for SetProperty to fill.
  virtual bool AddDynamicValue(FourCC id, FourCC type) = 0;
  virtual bool SetProperty(FourCC id, const void* buffer, uint32_t size) = 0;

 protected:
  ~EventInterface() = default;
};

class EventTargetContainerInterface;

/// Takes events. The component has this face for mouse and keys; the page's script engine has it too.
class EventTargetInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("1DD119E1-82C8-11D4-85D1-0010A4B9A2C3");

  /// Handles `scene`'s current event; both objects are borrowed. `arguments` may be null; its "x",
  /// "y" and "MouseEvent" override the event's own. Input reaches a movie once it has been ticked.
  virtual Result HandleEvent(ScriptObjectInterface* arguments, SceneServiceInterface* scene) = 0;
  /// Enters the target in `container` under its element name, unless it has none.
  virtual Result RegisterEventTarget(EventTargetContainerInterface* container) = 0;

 protected:
  ~EventTargetInterface() = default;
};

/// The host's list of event targets by name.
class EventTargetContainerInterface : public IUnknown {
 public:
  /// Copies `name`. The container takes a reference to `target` if it needs one.
  virtual Result AddTarget(const char* name, EventTargetInterface* target) = 0;
  /// The index of the target called `name`; negative when there is none.
  virtual int32_t FindTarget(const char* name) = 0;
  /// Borrowed.
  virtual EventTargetInterface* TargetAt(int32_t index) = 0;

 protected:
  ~EventTargetContainerInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// Commands and page script

/// The named arguments of a command, made by HostObjectInterface::CreateObject and filled by the component.
class MessageInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("A9C650C1-4047-45B8-9A8D-8A3C92BC3630");
  static constexpr Guid kClassId = MakeGuid("BF8BA078-AFA6-4A06-A7C1-D7764DDD9409");

  /// Copies `name` and the `size` bytes at `value`: for 'str_' a text with its NUL, for '2dpt' two
  /// floats, for 'unkn' one IUnknown pointer, to which the message takes a reference if it keeps it.
  virtual bool SetArgument(const char* name, FourCC type, uint32_t size, const void* value) = 0;

 protected:
  ~MessageInterface() = default;
};

/// One call in the host's scripting world: it has named values, and it receives commands.
/// While it runs a command the host may call back into the component, and even release it.
class ScriptObjectInterface : public IUnknown {
 public:
  /// Runs the command that CommandTargetInterface::FindCommand found last. Both objects are borrowed.
  virtual bool Invoke(MessageInterface* message, SceneServiceInterface* scene) = 0;
  /// The command is over.
  virtual void EndInvoke() = 0;

  /// The value called `name`: null or false when there is none. Texts and objects are borrowed.
  virtual const char* FindText(const char* name) = 0;
  virtual bool FindInteger(const char* name, int32_t* out) = 0;
  virtual IUnknown* FindObject(const char* name) = 0;

 protected:
  ~ScriptObjectInterface() = default;
};

/// Takes the place of ScriptObjectInterface::Invoke when the script object holds one under kName.
/// All objects are borrowed.
class IKvqCallbackInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("4CB82D32-1C05-4ED2-9E05-0F6300671E66");
  static constexpr const char* kName = "IKvqCallbackInterface";

  /// A movie's command; `version` is that of the scene description that made the component.
  virtual bool CallCommand(MessageInterface* message, SceneServiceInterface* scene, int32_t version) = 0;
  /// A drawing's event handler; `timeSourceClient` is the component's time controller.
  virtual bool CallHandler(MessageInterface* message, SceneServiceInterface* scene,
                           IUnknown* timeSourceClient) = 0;

 protected:
  ~IKvqCallbackInterface() = default;
};

/// The scene's script engine, which knows the host's commands and functions by name.
/// A command runs as FindCommand, Receiver and its Invoke, ReleaseCommand, and the receiver's EndInvoke.
class CommandTargetInterface : public IUnknown {
 public:
  static constexpr int32_t kUnknownCommand = -1;

  /// A handle for the command called `name`, or kUnknownCommand.
  virtual int32_t FindCommand(const char* name) = 0;
  /// The current script object; borrowed.
  virtual ScriptObjectInterface* Receiver() = 0;
  /// Gives the handle back and answers the command's result.
  virtual Result ReleaseCommand(int32_t handle) = 0;

 protected:
  ~CommandTargetInterface() = default;
};

enum class ScriptLanguage : int32_t { kJavaScript = 0, kVbScript = 1 };

/// Runs script in the web page around the host; made by HostObjectInterface::CreateObject and kept by
/// the component. It also answers EventTargetInterface, whose HandleEvent runs the script that was set last.
class PageScriptEngineInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("4EF36EC2-D78C-4AA5-9C61-9B1B13C04C85");
  static constexpr Guid kClassId = MakeGuid("D1AA8FE1-9F16-11D4-8EAB-0001031CB0AB");

  /// Copies `script`, which comes straight from the content: whether to run it is the host's decision.
  virtual Result SetScript(const char* script, ScriptLanguage language) = 0;

 protected:
  ~PageScriptEngineInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// XML, for drawings

enum class XmlNodeType : int32_t { kOther = 0, kText = 1, kElement = 2 };

/// A node of a parsed document. Nodes and their texts belong to the document and live until it
/// parses again or is destroyed. Texts are UTF-8, end in a NUL, and are never null.
class XmlNodeInterface {
 public:
  virtual XmlNodeType Type() const = 0;
  /// Null when there is none.
  virtual const XmlNodeInterface* FirstChild() const = 0;
  virtual const XmlNodeInterface* NextSibling() const = 0;
  /// An element's name with its prefix, or a text node's text.
  virtual const char* Text() const = 0;

  virtual uint32_t AttributeCount() const = 0;
  virtual const char* AttributeName(uint32_t index) const = 0;
  virtual const char* AttributeValue(uint32_t index) const = 0;
  /// The value of the attribute called `name`; empty when there is none.
  virtual const char* FindAttribute(const char* name) const = 0;

  /// Reads a setting of the host's from a document that it hands to AttachRenderer.
  virtual bool GetOption(const char* name, int32_t* out) const = 0;

 protected:
  ~XmlNodeInterface() = default;
};

/// The document of one parser, which owns it.
class XmlDocumentInterface {
 public:
  /// Replaces the document by what `size` bytes of untrusted text hold. `title` is for messages.
  virtual bool Parse(const void* text, uint32_t size, const char* title) = 0;
  /// Null before a successful Parse. The first child of this node stands for the whole text: its
  /// children are the text's top-level elements.
  virtual const XmlNodeInterface* TopNode() const = 0;

 protected:
  ~XmlDocumentInterface() = default;
};

/// Made by HostObjectInterface::CreateObject on the scene's own object factory.
class XmlParserInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("1102695C-688C-4D3E-8196-B687F55EA0EC");
  static constexpr Guid kClassId = MakeGuid("00887108-6F7B-47F1-A207-4C304F04CCD0");

  /// Borrowed; never null.
  virtual XmlDocumentInterface* Document() = 0;

 protected:
  ~XmlParserInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// The host's own compressed format

/// Unpacks the host's own compressed format, whose files begin 01 00 00.
class FormatConverterInterface {
 public:
  /// With a null `output`, stores the unpacked size in `*outputSize`. Otherwise fills the
  /// `*outputSize` bytes at `output`, which the caller owns. The input is untrusted.
  virtual bool Convert(void* output, const void* input, uint32_t inputSize, uint32_t* outputSize) = 0;

 protected:
  ~FormatConverterInterface() = default;
};

/// A face of the host object and of the scene's own object factory.
class ConverterServiceInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("ED175665-CCBE-4F8D-B2D1-4D53CBFBCC7B");

  /// Borrowed; null when the host has none.
  virtual FormatConverterInterface* Converter() = 0;
  /// Four bytes, the most significant first: 0x03000D28 is 3.0.13.40.
  virtual int32_t HostVersion() = 0;

 protected:
  ~ConverterServiceInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// Compositing

/// The host's compositor, made by HostObjectInterface::CreateObjectByPath when a renderer is attached.
/// Without it the component can neither show a layer cache nor compose two textures.
class RendererToolInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("258B1FA1-9895-11D3-869E-0050048D50A3");
  static constexpr const char* kClassPath = "Classes/Tools/Velmorix";

  /// Both apply to the next DrawImage.
  virtual void SetSourceAlpha(bool on) = 0;
  virtual void SetClipRect(const IntRect& clip) = 0;
  /// Draws `source` into `area` of `destination`.
  virtual void DrawImage(PixelBuffer& destination, const PixelBuffer& source, const IntRect& area) = 0;
  /// Borrowed; may be null, and a host without the plug-in's blitter answers null.
  virtual Blitter* GetBlitter() = 0;

 protected:
  ~RendererToolInterface() = default;
};

/// The part of the host that is reading a scene description and attaches a renderer for it.
class RendererHostInterface {
 public:
  /// Lets the host apply its own attributes of `document` to `element`. False fails the attach.
  virtual bool AdoptElement(ElementInterface* element, const XmlNodeInterface* document) = 0;

 protected:
  ~RendererHostInterface() = default;
};

/// The component's face for a drawing that is written inside the host's scene description.
class RendererAttachInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("D6E82DA0-28F0-11D5-85D2-0010A4B9A2C3");

  /// Builds the "svg" child of `document`, merging it into the drawing that is already shown.
  /// Both objects are borrowed for the call. Only after the services have been connected.
  virtual bool AttachRenderer(const XmlNodeInterface* document, RendererHostInterface* host) = 0;

 protected:
  ~RendererAttachInterface() = default;
};

// ---------------------------------------------------------------------------------------------------
// The scene, and the host object that leads to it

/// Finds an element of the scene by name; made by the scene's object factory for one search.
class ElementFinderInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E75-095D-11D5-8409-444553540001");
  static constexpr Guid kClassId = MakeGuid("04228AC3-634A-11D5-85D2-00E0299E6AD5");

  /// `scene` outlives the search.
  virtual void SetScene(SceneServiceInterface* scene) = 0;
  /// Copies `name`.
  virtual void SetName(const char* name) = 0;
  /// Borrowed; null when the scene has no such element.
  virtual ElementInterface* Find() = 0;

 protected:
  ~ElementFinderInterface() = default;
};

/// The scene that an element lives in. It must outlive every element that was connected to it.
/// The objects that it hands out are borrowed, and may be null.
class SceneServiceInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("F7713E26-095D-11D5-8409-444553540001");
  static constexpr const char* kPath = "Services/KVQScene";

  /// An IntRect, read while drawing: when not empty it replaces the render target's bounds.
  static constexpr FourCC kRenderBounds = "rbnr"_cc;
  /// An IntRect, written once for each change: a part of the target that must be rendered again.
  /// It may reach far beyond the target.
  static constexpr FourCC kDirtyRect = "drct"_cc;

  virtual bool GetProperty(FourCC id, void* buffer, uint32_t size) = 0;
  virtual bool SetProperty(FourCC id, const void* buffer, uint32_t size) = 0;

  /// Delivers `event` now or later; the scene takes a reference if it keeps it.
  virtual bool PostEvent(EventInterface* event, float time) = 0;
  /// The input event that EventTargetInterface::HandleEvent is being called for. Its name says what the
  /// mouse did, at 'ucrd' and 'vcrd'. A key has 'char', 'key_' and a reflected text "EventName".
  virtual ElementInterface* CurrentEvent() = 0;

  /// The element from which the paths of animation targets start.
  virtual ElementInterface* SceneRoot() = 0;
  /// Runs the commands of movies and the event handlers of drawings.
  virtual CommandTargetInterface* CommandTarget() = 0;
  /// The scene's own object factory. It answers ConverterServiceInterface too.
  virtual HostObjectInterface* HostSceneObject() = 0;

  /// Tells the scene that it now holds a component of `type`.
  virtual bool NoteComponentType(uint32_t type, uint32_t argument) = 0;

 protected:
  ~SceneServiceInterface() = default;
};

/// A face of the host object that finds services by path.
class PathServiceManagerInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("5BCF9581-6569-11D5-85D2-00E0299E6AD5");

  /// Stores the service's face `interfaceId` in `*out`; the caller owns one reference.
  virtual Result FindServiceByPath(const char* path, const Guid& interfaceId, void** out) = 0;

 protected:
  ~PathServiceManagerInterface() = default;
};

/// A face of the host object that finds services by id.
class IdServiceManagerInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("99260B11-4D8E-11D4-A5E6-00105AE20BF6");

  /// Stores the service's face `interfaceId` in `*out`; the caller owns one reference.
  virtual Result FindServiceById(const Guid& serviceId, const Guid& interfaceId, void** out) = 0;

 protected:
  ~IdServiceManagerInterface() = default;
};

/// The host's object factory, which the component receives when its services are connected.
///
/// The component also queries it for the scene service or the service managers, for the converter
/// service, and for an element face whose 'curs' property names the cursor. Like every host
/// interface it is called only on the host's thread, from within a call that the host made.
class HostObjectInterface : public IUnknown {
 public:
  /// Both make a new object and store its face `interfaceId` in `*out`; the caller owns one reference.
  virtual Result CreateObjectByPath(const char* classPath, const Guid& interfaceId, void** out) = 0;
  virtual Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) = 0;

  /// Makes an object of the class that `Interface::kClassId` names, into a smart pointer that has
  /// Adopt, which takes over the reference.
  template <template <typename> class Holder, typename Interface>
  Result Create(Holder<Interface>& out) {
    void* object = nullptr;
    const Result result = CreateObject(Interface::kClassId, Interface::kId, &object);
    out = Holder<Interface>::Adopt(static_cast<Interface*>(object));
    return result;
  }

  /// Makes an object of the class that `Interface::kClassPath` names.
  template <template <typename> class Holder, typename Interface>
  Result CreateByPath(Holder<Interface>& out) {
    void* object = nullptr;
    const Result result = CreateObjectByPath(Interface::kClassPath, Interface::kId, &object);
    out = Holder<Interface>::Adopt(static_cast<Interface*>(object));
    return result;
  }

 protected:
  ~HostObjectInterface() = default;
};

/// The component's face through which it is given the host. Call it once, before anything else that
/// needs time or the scene.
class ServicesConnection : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("1C4A59A1-6563-11D5-85D2-00E0299E6AD5");

  /// The scene service that `host` leads to must outlive the object.
  virtual Result ConnectServices(HostObjectInterface* host) = 0;

 protected:
  ~ServicesConnection() = default;
};

// ---------------------------------------------------------------------------------------------------
// The entry points of libreelpane.so

extern "C" {

/// 1 when no object of the module is alive and no reference into it is held; the library may go.
uint32_t KVQCanUnloadNow();
/// The same answer, but only from the fifth poll in a row that finds the module idle.
uint32_t KVQCanUnload();
/// The creator of the class `classId` names (kReelpaneClassId), or null.
CreatorFunction KVQGetCreatorFunction(const Guid* classId);
/// Hands the class paths to the host's HostClassRegistry and the host modules that they need to its
/// ModuleRegistry, whichever `host` answers; kErrNoRegistry when it answers neither.
Result KVQRegisterComponent(IUnknown* host);
/// Withdraws the class paths from the host's HostClassRegistry.
Result KVQUnregisterComponent(IUnknown* host);
/// Takes the host's services (the log) from the provider that `host` answers. Only the first call has
/// an effect. Answers 0.
uint32_t KVQSetGlobalServices(IUnknown* host);

}  // extern "C"

}  // namespace reelpane
