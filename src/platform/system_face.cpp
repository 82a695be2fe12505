#include "platform/system_face.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <freetype/tttables.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace reelpane {
namespace {

/// The two fields of FaceRequest::pitchAndFamily, and those of their values that choose a substitute.
constexpr uint32_t kPitchMask = 0x03;
constexpr uint32_t kFixedPitch = 0x01;
constexpr uint32_t kFamilyMask = 0xF0;
constexpr uint32_t kSerifFamily = 0x10;
constexpr uint32_t kTypewriterFamily = 0x30;

constexpr int32_t kBoldFromWeight = 600;
/// A made-up bold is thicker by this part of an em; a made-up italic leans by 12 degrees.
constexpr int32_t kEmboldenDivisor = 32;
constexpr FT_Matrix kSlant = {0x10000, 0x366A, 0, 0x10000};

constexpr uint32_t kFirstCodePageCode = 128;
constexpr std::u16string_view kCodePageCharacters = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(kCodePageCharacters.size() == 32);

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

uint32_t ToUnicode(uint32_t code) {
  if (code == '\t') return ' ';
  const uint32_t index = code - kFirstCodePageCode;
  return index < kCodePageCharacters.size() ? kCodePageCharacters[index] : code;
}

/// The families that fontconfig, or content, names by their kind of letters, and the substitute of each.
constexpr std::pair<std::string_view, const char*> kGenericFamilies[] = {
    {"monospace", "Courier New"},
    {"mono", "Courier New"},
    {"_typewriter", "Courier New"},
    {"serif", "Times New Roman"},
    {"_serif", "Times New Roman"},
    {"sans-serif", "Arial"},
    {"sans", "Arial"},
    {"_sans", "Arial"},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

/// The family to use when the requested one is not installed. Content is laid out for the measures of
/// these three, and fontconfig knows which installed families share them. A generic name says what it
/// wants as plainly as the pitch and family bits do, and neither may lose to a proportional substitute.
const char* SubstituteFamily(const FaceRequest& request) {
  const uint32_t pitch = request.pitchAndFamily & kPitchMask;
  const uint32_t family = request.pitchAndFamily & kFamilyMask;
  if (pitch == kFixedPitch || family == kTypewriterFamily) return "Courier New";
  for (const auto& [generic, substitute] : kGenericFamilies) {
    if (EqualsIgnoringCase(request.name, generic)) return substitute;
  }
  return family == kSerifFamily ? "Times New Roman" : "Arial";
}

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

const FcChar8* AsFcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

Pattern PatternOf(const FaceRequest& request) {
  Pattern pattern(FcPatternCreate(), FcPatternDestroy);
  const std::string name(request.name);
  if (!name.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, AsFcText(name.c_str()));
  const FcValue substitute{FcTypeString, {.s = AsFcText(SubstituteFamily(request))}};
  FcPatternAddWeak(pattern.get(), FC_FAMILY, substitute, FcTrue);
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(request.weight, 1, 1000)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  return pattern;
}

/// The installed fonts, and those of their files that have been opened.
class FontLibrary {
 public:
  static FontLibrary& Instance() {
    static FontLibrary library;
    return library;
  }

  ~FontLibrary() {
    FT_Done_FreeType(freeType_);
    if (config_) FcConfigDestroy(config_);
  }

  /// Guards the library, and the one glyph slot of each face.
  std::mutex& Mutex() { return mutex_; }

  FT_Face Match(const FaceRequest& request) {
    const Pattern pattern = PatternOf(request);
    if (!config_ || !FcConfigSubstitute(config_, pattern.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(pattern.get());
    FcResult result;
    const Pattern match(FcFontMatch(config_, pattern.get(), &result), FcPatternDestroy);
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return OpenFile(reinterpret_cast<const char*>(file), index);
  }

 private:
  FontLibrary() : config_(FcInitLoadConfigAndFonts()) { FT_Init_FreeType(&freeType_); }

  FT_Face OpenFile(const char* path, int index) {
    FT_Face& face = faces_[{path, index}];
    if (!face && FT_New_Face(freeType_, path, index, &face) != 0) face = nullptr;
    return face && FT_IS_SCALABLE(face) && face->units_per_EM > 0 ? face : nullptr;
  }

  std::mutex mutex_;
  FcConfig* config_;
  FT_Library freeType_ = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
};

/// Passes FreeType's segments on, closing each contour and dropping lines without length.
class ContourWalker {
 public:
  explicit ContourWalker(OutlineSink& sink) : sink_(sink) {}

  void Walk(FT_Outline& outline) {
    static constexpr FT_Outline_Funcs kSteps = {Move, Line, Quad, Cubic, kShift, 0};
    FT_Outline_Decompose(&outline, &kSteps, this);
    if (open_) sink_.Close();
  }

 private:
  /// Doubled coordinates keep the points halfway between two controls exact.
  static constexpr int kShift = 1;

  static ContourWalker& Self(void* user) { return *static_cast<ContourWalker*>(user); }
  static OutlineSink::Point Convert(const FT_Vector* point) {
    return {static_cast<double>(point->x) / (1 << kShift), static_cast<double>(point->y) / (1 << kShift)};
  }
  OutlineSink::Point Reach(const FT_Vector* point) {
    current_ = *point;
    return Convert(point);
  }

  static int Move(const FT_Vector* point, void* user) {
    ContourWalker& self = Self(user);
    if (std::exchange(self.open_, true)) self.sink_.Close();
    self.sink_.MoveTo(self.Reach(point));
    return 0;
  }
  static int Line(const FT_Vector* end, void* user) {
    ContourWalker& self = Self(user);
    if (end->x != self.current_.x || end->y != self.current_.y) self.sink_.LineTo(self.Reach(end));
    return 0;
  }
  static int Quad(const FT_Vector* control, const FT_Vector* end, void* user) {
    Self(user).sink_.QuadTo(Convert(control), Self(user).Reach(end));
    return 0;
  }
  static int Cubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* end, void* user) {
    Self(user).sink_.CubicTo(Convert(first), Convert(second), Self(user).Reach(end));
    return 0;
  }

  OutlineSink& sink_;
  FT_Vector current_{};
  bool open_ = false;
};

/// The table whose ascent and descent enclose every glyph, if the face states them.
const TT_OS2* LineMetrics(FT_Face face) {
  const auto* table = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  return table && table->usWinAscent > 0 ? table : nullptr;
}

}  // namespace

std::optional<SystemFace> SystemFace::Open(const FaceRequest& request) {
  FontLibrary& library = FontLibrary::Instance();
  std::scoped_lock lock(library.Mutex());
  const FT_Face face = library.Match(request);
  if (!face) return std::nullopt;
  return SystemFace(face, request.weight >= kBoldFromWeight && !(face->style_flags & FT_STYLE_FLAG_BOLD),
                    request.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC));
}

int32_t SystemFace::UnitsPerEm() const { return face_->units_per_EM; }

int32_t SystemFace::Ascent() const {
  const TT_OS2* table = LineMetrics(face_);
  return table ? table->usWinAscent : face_->ascender;
}

int32_t SystemFace::Descent() const {
  const TT_OS2* table = LineMetrics(face_);
  return table ? table->usWinDescent : -face_->descender;
}

double SystemFace::WalkOutline(uint32_t code, OutlineSink& sink) const {
  std::scoped_lock lock(FontLibrary::Instance().Mutex());
  const FT_UInt index = FT_Get_Char_Index(face_, ToUnicode(code));
  if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) != 0) return 0;
  FT_GlyphSlotRec& glyph = *face_->glyph;
  const FT_Pos thickening = embolden_ ? UnitsPerEm() / kEmboldenDivisor : 0;
  if (index != 0 && glyph.format == FT_GLYPH_FORMAT_OUTLINE) {
    if (embolden_) FT_Outline_EmboldenXY(&glyph.outline, thickening, 0);
    if (slant_) FT_Outline_Transform(&glyph.outline, &kSlant);
    ContourWalker(sink).Walk(glyph.outline);
  }
  return static_cast<double>(glyph.metrics.horiAdvance + thickening);
}

}  // namespace reelpane
