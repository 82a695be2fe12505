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
#include <vector>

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

uint32_t ToUnicode(uint32_t code) {
  if (code == '\t') return ' ';
  const uint32_t index = code - kFirstCodePageCode;
  return index < kCodePageCharacters.size() ? kCodePageCharacters[index] : code;
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* AsFcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

/// Family names, in fontconfig's order.
using Families = std::vector<std::string>;

bool SameFamily(const std::string& a, const char* b) {
  return FcStrCmpIgnoreCase(AsFcText(a.c_str()), AsFcText(b)) == 0;
}

bool Contains(const Families& families, const char* family) {
  return std::ranges::any_of(families, [&](const std::string& each) { return SameFamily(each, family); });
}

Families FamiliesOf(const FcPattern& pattern) {
  Families families;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(&pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    families.emplace_back(reinterpret_cast<const char*>(family));
  }
  return families;
}

/// The family to use when the requested one is not installed. Content is laid out for the measures of
/// these three, and fontconfig knows which installed families share them. The pitch and family bits
/// choose it, then the kind of letters that fontconfig's rules give the requested family (`own`).
const char* SubstituteFamily(const FaceRequest& request, const Families& own) {
  const uint32_t pitch = request.pitchAndFamily & kPitchMask;
  const uint32_t family = request.pitchAndFamily & kFamilyMask;
  if (pitch == kFixedPitch || family == kTypewriterFamily || request.name == "_typewriter" ||
      Contains(own, "monospace")) {
    return "Courier New";
  }
  return family == kSerifFamily || request.name == "_serif" || Contains(own, "serif") ? "Times New Roman"
                                                                                      : "Arial";
}

/// The request, with a weak `substitute` for a family that is not installed.
Pattern PatternOf(const FaceRequest& request, const char* substitute) {
  Pattern pattern(FcPatternCreate());
  const std::string name(request.name);
  if (!name.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, AsFcText(name.c_str()));
  if (substitute)
    FcPatternAddWeak(pattern.get(), FC_FAMILY, {FcTypeString, {.s = AsFcText(substitute)}}, FcTrue);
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

  /// The family that fontconfig makes of the name wins: a face of one of the families that its rules put
  /// in the name's place, beyond those that any request gets. Only when none of those is installed does
  /// the substitute have a say.
  FT_Face Match(const FaceRequest& request) {
    if (!config_) return nullptr;
    Families own;
    if (const Pattern named = request.name.empty() ? nullptr : Substituted(PatternOf(request, nullptr))) {
      own = FamiliesOf(*named);
      std::erase_if(own, [&](const std::string& family) { return Contains(defaults_, family.c_str()); });
      const Pattern match = own.empty() ? nullptr : BestMatch(*named);
      if (match && std::ranges::any_of(FamiliesOf(*match), [&](const std::string& family) {
            return Contains(own, family.c_str());
          })) {
        return Open(*match);
      }
    }
    const Pattern pattern = Substituted(PatternOf(request, SubstituteFamily(request, own)));
    const Pattern match = pattern ? BestMatch(*pattern) : nullptr;
    return match ? Open(*match) : nullptr;
  }

 private:
  FontLibrary() : config_(FcInitLoadConfigAndFonts()) {
    FT_Init_FreeType(&freeType_);
    if (!config_) return;
    if (const Pattern defaults = Substituted(PatternOf({}, nullptr))) defaults_ = FamiliesOf(*defaults);
  }

  /// The pattern with the configuration's rules applied; null when they cannot be.
  Pattern Substituted(Pattern pattern) const {
    if (!pattern || !FcConfigSubstitute(config_, pattern.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(pattern.get());
    return pattern;
  }

  Pattern BestMatch(FcPattern& substituted) const {
    FcResult result;
    return Pattern(FcFontMatch(config_, &substituted, &result));
  }

  FT_Face Open(const FcPattern& match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(&match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(&match, FC_INDEX, 0, &index);
    return OpenFile(reinterpret_cast<const char*>(file), index);
  }

  FT_Face OpenFile(const char* path, int index) {
    FT_Face& face = faces_[{path, index}];
    if (!face && FT_New_Face(freeType_, path, index, &face) != 0) face = nullptr;
    return face && FT_IS_SCALABLE(face) && face->units_per_EM > 0 ? face : nullptr;
  }

  std::mutex mutex_;
  FcConfig* config_;
  FT_Library freeType_ = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  Families defaults_;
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
