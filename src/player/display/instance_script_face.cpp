// A display instance as scripts see it: its value, its path and its properties.

#include <bit>
#include <numbers>

#include "player/core/tree_visit.h"
#include "player/display/display_instance.h"
#include "player/display/placed_timeline.h"
#include "player/doc/doc.h"
#include "player/script/script_context.h"
#include "player/swf/movie_loader.h"

namespace reelpane {
namespace {

using enum ClipProperty;

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
/// The sizes of a clip without an owner are reported this many times larger.
constexpr double kTopClipSizeFactor = 50;
constexpr int32_t kHighQualityLevel = 2;

/// Old byte code gives a property as a float, of which the interpreter keeps the upper half.
constexpr ClipProperty kFloatFormReads[] = {
    kY, kXScale, kYScale, kAlpha, kWidth, kHeight, kRotation, kName, kHighQuality, kFocusRect, kSoundBufTime};
// Differs from the reads in having kVisible and lacking kSoundBufTime.
constexpr ClipProperty kFloatFormWrites[] = {kY,      kXScale,   kYScale, kAlpha,       kVisible,  kWidth,
                                             kHeight, kRotation, kName,   kHighQuality, kFocusRect};

// A property numbered 1 is 1.0 as a float, with the bits 0x3F800000, so old code gives it as
// 0x3F80, or 16256. Zero is the same in both forms. A number that matches nothing is returned as
// it came.
ClipProperty FromFloatForm(ClipProperty number, std::span<const ClipProperty> accepted) {
  if (number <= kYMouse) return number;
  for (ClipProperty property : accepted) {
    const auto bits = std::bit_cast<int32_t>(static_cast<float>(static_cast<int32_t>(property)));
    if (bits >> 16 == static_cast<int32_t>(number)) return property;
  }
  return number;
}

// Cuts towards negative infinity: 1.239 gives 1.23, but -1.231 gives -1.24.
double CutToHundredths(double value) { return std::floor(value * 100) * 0.01; }

float ToComponent(double value) {
  // The check is made on the narrowed value, since that is what gets stored.
  const auto component = static_cast<float>(value);
  return IsBadNumber(component) ? 0 : component;
}

// Works in one pass, so inserted text is not searched again. `from` must not be empty, or the
// position would not advance.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string result;
  size_t done = 0;
  for (size_t at; (at = text.find(from, done)) != std::string::npos; done = at + from.size()) {
    result.append(text, done, at - done).append(to);
  }
  text = result.append(text, done);
}

// A missing object or member reads as an empty string.
ScriptValue MemberText(ScriptValue& clip, const ScriptString& name) {
  const ScriptValue* const member = clip.GetObject() ? clip.GetObject()->FindProperty(name) : nullptr;
  return ScriptValue::String(member ? member->Read().ToString() : ScriptString());
}

}  // namespace

void DisplayInstance::MakeSelfValue() {
  ScriptValue& value = GetExtras().selfValue;
  value = unmadeSelfValue_.Take();
  hasSelfValue_ = true;
  value.MakeInstanceRef(this);
}

int32_t DisplayInstance::InstantiateCharacter(int32_t id) {
  MovieLoader* const loader = MovieLoader::Of(*this);
  // Without a loader the id comes back unchanged.
  return loader ? loader->InstantiateCharacter(nullptr, nullptr, id, 0) : id;
}

bool DisplayInstance::ReplaceCharacter(int32_t id, std::string_view url) {
  const CountedPtr<DisplayInstance> held(this);
  // If a change is already pending, the last id is moved on to the character being replaced,
  // because Unload switches back to the last id while its handlers run.
  if (characterChanged_) SetLastCharacterId(GetCharacterId());
  std::vector<int32_t> replacedIds;
  if (InstanceTracks* const tracks = MadeTracks()) {
    // The ids are collected before the track is cleared, but the characters are forgotten only
    // after the unload event, whose handlers may still see them.
    for (const auto& key : tracks->characterId.Keys()) replacedIds.push_back(key.value);
    tracks->characterId.Clear();
  }
  SetCharacterId(id);
  SetChanged();
  DispatchEvent(ClipEvent::kUnload, false);
  for (const int32_t replacedId : replacedIds) Doc::ForgetGeneratedCharacter(*this, replacedId);
  // Set after the unload event, so its handlers still read the former address.
  if (ScriptObject* members = GetSelfValue().GetObject())
    members->SetProperty(ScriptValue::String(url), "_url");
  // DispatchEvent refuses a load event while this flag is set, so it must be cleared for the new
  // character to get one.
  SetFlag(CharFlag::kLoadDelivered, false);
  return DispatchEvent(ClipEvent::kLoad, false);
}

std::string DisplayInstance::GetTargetPath(bool dotted) {
  // An item without a name has no path, even if the clips around it are named.
  if (GetName().empty()) return {};
  std::vector<std::string_view> names;
  for (DisplayInstance* clip = GetEnclosingClip(); clip; clip = clip->GetParentClip()) {
    if (!clip->GetName().empty()) names.push_back(clip->GetName());
  }
  std::string path;
  // The names were gathered from the inside out, so taking them from the back puts the outermost
  // first.
  for (; !names.empty(); names.pop_back()) path.append(path.empty() ? "" : ".").append(names.back());
  WorkBudget::Spend(std::ssize(path));
  if (dotted) return path;
  std::replace(path.begin(), path.end(), '.', '/');
  // The longer pattern must go first. `_root/menu/item` becomes `/menu/item`, where replacing
  // `_root` alone would leave two slashes. The second call handles a path that is just `_root`.
  ReplaceAll(path, "_root/", "/");
  ReplaceAll(path, "_root", "/");
  return path;
}

ScriptValue* DisplayInstance::ResolveMember(std::string_view name) {
  // Properties share this one slot, so a returned pointer shows the new value once another
  // property of this instance is resolved.
  ScriptValue& property = GetExtras().propertyValue;
  if (GetPropertyByName(name, true, property)) return &property;
  if (ScriptValue* clip = children_.FindClip(name)) return clip;
  TimelineNode* const timeline = PlacedTimeline();
  // A timeline that is not a clip has no script scope of its own here, so its members are looked
  // up as if they were this instance's.
  if (!timeline || timeline->IsClip()) return nullptr;
  const TreeVisit visit(0);
  return visit ? timeline->GetInstance()->ResolveMember(name) : nullptr;
}

bool DisplayInstance::GetPropertyByName(std::string_view name, bool requireUnderscore, ScriptValue& value) {
  const std::optional<ClipProperty> property =
      IsClip() ? FindClipProperty(name, requireUnderscore) : std::nullopt;
  if (property) GetProperty(*property, value);
  // True means that the name is a property, even if GetProperty had nothing to write into `value`.
  return property.has_value();
}

bool DisplayInstance::SetPropertyByName(std::string_view name, bool requireUnderscore,
                                        const ScriptValue& value) {
  const std::optional<ClipProperty> property =
      IsClip() ? FindClipProperty(name, requireUnderscore) : std::nullopt;
  return property && SetProperty(*property, value);
}

void DisplayInstance::GetProperty(ClipProperty property, ScriptValue& value) {
  property = FromFloatForm(property, kFloatFormReads);
  // Geometry is handled first, and the properties for which Measure has no answer go on to the
  // switch.
  if (const std::optional<double> measure = Measure(property))
    return value.SetNumber(RoundForScript(*measure));

  const Doc* const doc = GetDoc();
  switch (property) {
    case kCurrentFrame:
      // Scripts count frames from 1, so frame 0 reads as 1, and 0 is left to mean that there is no
      // document.
      return value.SetInteger(doc ? WrapAdd(doc->CurrentFrame(), 1) : 0);
    case kTotalFrames:
    case kFramesLoaded:
      return value.SetInteger(doc ? doc->FrameCount() : 0);
    case kAlpha:
      return value.SetNumber(GetAlphaPercent());
    case kVisible:
      return value.SetBoolean(!IsHidden());
    case kTarget:
      return value.SetString(GetTargetPath(false));
    case kName: {
      // An instance whose name starts with a tilde answers with the name of its parent clip, or
      // with an empty string if it has none.
      const DisplayInstance* const named = GetName().starts_with('~') ? GetParentClip() : this;
      return value.SetString(named ? named->GetName() : std::string());
    }
    case kDropTarget:
      value = MemberText(GetSelfValue(), "_droptarget");
      return;
    case kUrl:
      value = MemberText(GetSelfValue(), "_url");
      return;
    case kHighQuality:
      return value.SetInteger(kHighQualityLevel);
    case kFocusRect:
      return value.SetNumber(focusRect_);
    case kSoundBufTime:
      return value.SetNumber(kScriptNaN);
    case kQuality:
      return value.SetString("HIGH");
    case kParent:
      value = GetParentClip() ? GetParentClip()->GetSelfValue() : ScriptValue::String({});
      return;
    case kRoot:
    case kLevel:
      // Both properties give the root variable. Without a context or that variable, `value` keeps
      // what it held.
      if (ScriptContext* context = GetScriptContext()) {
        if (const ScriptValue* root = context->FindVariable("root")) value = *root;
      }
      return;
    default:
      return;
  }
}

/// The properties that come from the geometry, before rounding.
std::optional<double> DisplayInstance::Measure(ClipProperty property) {
  const auto position = [&] {
    const ScriptTransform* const transform = GetScriptTransform();
    // The script's own transform takes precedence over the matrix when there is one.
    return transform ? transform->parts.translation : GetMatrix().Translation();
  };
  const auto size = [&](float Point3::*axis) {
    Box box;
    if (!GetBoundsInParent(box)) return 0.0;
    // At twenty twips to the pixel, a width of 400 twips reads as 20, or as 1000 for a clip
    // without an owner.
    return (double{box.max.*axis} - box.min.*axis) * kPixelsPerTwip * (GetOwner() ? 1 : kTopClipSizeFactor);
  };
  const auto mouse = [&] {
    const ScriptContext* const context = GetScriptContext();
    if (!context) return GlobalToLocalMouse(0, 0);
    return GlobalToLocalMouse(static_cast<float>(context->MouseX()), static_cast<float>(context->MouseY()));
  };
  switch (property) {
    case kX:
      return position().x * kPixelsPerTwip;
    case kY:
      return position().y * kPixelsPerTwip;
    case kXScale:
      return GetTransformParts().scale.x * 100.0;
    case kYScale:
      return GetTransformParts().scale.y * 100.0;
    case kRotation:
      return GetTransformParts().rotation.z * kDegreesPerRadian;
    case kWidth:
      return size(&Point3::x);
    case kHeight:
      return size(&Point3::y);
    case kXMouse:
      return mouse().x;
    case kYMouse:
      return mouse().y;
    default:
      return std::nullopt;
  }
}

bool DisplayInstance::SetProperty(ClipProperty property, const ScriptValue& value) {
  property = FromFloatForm(property, kFloatFormWrites);
  Doc* const doc = GetDoc();
  switch (property) {
    case kTarget:
    case kFramesLoaded:
    case kDropTarget:
    case kUrl:
      // These are read-only, and the false tells the caller that nothing was set. Other properties
      // return true, even when there is no document to act on.
      return false;
    case kCurrentFrame:
      if (doc) doc->Seek(value.ToNumber() * doc->GetFrameDuration());
      break;
    case kTotalFrames:
      // The document works in time, so a count of 50 frames at a frame duration of 0.04 is passed
      // as 2.
      if (doc) doc->SetDuration(value.ToNumber() * doc->GetFrameDuration());
      break;
    case kAlpha:
      // Written so that NaN, which fails the comparison, becomes 0 just as negative numbers do.
      SetAlpha(value.ToNumber() > 0 ? value.ToNumber() : 0);
      break;
    case kVisible:
      SetScriptVisibility(!value.ToBoolean());
      break;
    case kFocusRect:
      focusRect_ = value.ToBoolean();
      break;
    case kName:
      // A name given by a script ends the timeline's hold on it. If the saved name and the flag
      // stayed, Unload would put the earlier name back while its handlers run.
      if (InstanceTracks* const tracks = MadeTracks()) {
        tracks->name.Clear();
        tracks->names.ClearSaved();
      }
      SetFlag(CharFlag::kRenamedByTimeline, false);
      SetName(value.ToString().Text());
      break;
    default:
      SetTransformProperty(property, value.ToNumber());
  }
  return true;
}

void DisplayInstance::SetTransformProperty(ClipProperty property, double number) {
  // Scales by the ratio of the wanted size to the current one: a scale of 0.5 with a width of 40
  // becomes 0.75 for a width of 60. A size of 0 gives 0 instead of a division by zero. The
  // property must be one that Measure answers, as kWidth and kHeight are.
  const auto scaleToSize = [&](double scale) {
    const double size = RoundForScript(*Measure(property));
    return size == 0 ? 0 : scale * (CutToHundredths(number) / size);
  };
  // All parts are read, one is replaced and all are written back, so the others keep their values.
  TransformParts parts = GetTransformParts();
  switch (property) {
    case kX:
      // Cut while still in pixels: 12.349 becomes 12.34, which is 246.8 twips.
      parts.translation.x = ToComponent(CutToHundredths(number) * kTwipsPerPixel);
      break;
    case kY:
      parts.translation.y = ToComponent(CutToHundredths(number) * kTwipsPerPixel);
      break;
    case kXScale:
      parts.scale.x = ToComponent(number * 0.01);
      break;
    case kYScale:
      parts.scale.y = ToComponent(number * 0.01);
      break;
    case kWidth:
      parts.scale.x = ToComponent(scaleToSize(parts.scale.x));
      break;
    case kHeight:
      parts.scale.y = ToComponent(scaleToSize(parts.scale.y));
      break;
    case kRotation:
      parts.rotation.z = ToComponent(number * kRadiansPerDegree);
      break;
    default:
      // Leaves before SetTransformParts, so a property that is not part of the transform does not
      // touch it.
      return;
  }
  SetTransformParts(parts);
}

}  // namespace reelpane
