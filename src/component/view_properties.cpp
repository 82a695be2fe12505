/*
 * Gives the host access to the view's settings as properties with an id, a type, a size and a
 * value. Lookups by id ask the zoom controller first, then the table, then the base animator, and
 * they must agree on that order, or the type of one property could be paired with the value of
 * another. Text goes through setters that may start a download; numbers are stored and, where
 * needed, passed on to the player or the device. Changes of opacity and background fill mark
 * dirty_ for the next Tick.
 */
#include <algorithm>

#include "component/limits.h"
#include "component/view.h"
#include "foundation/limit_report.h"
#include "framework/elements/property_buffer.h"
#include "framework/reflection/property_path.h"

namespace reelpane {
namespace {

constexpr FourCC kChildMode = "rtim"_cc;
constexpr FourCC kPath = "Path"_cc;
constexpr FourCC kComposeMode = "Comp"_cc;
constexpr FourCC kLoop = "Loop"_cc;
constexpr FourCC kClip = "Clip"_cc;
constexpr FourCC kBase = "Base"_cc;
constexpr FourCC kOpacity = "opac"_cc;
constexpr FourCC kFont = "Font"_cc;
constexpr FourCC kQuality = "Quty"_cc;
constexpr FourCC kAssignment = "PrpW"_cc;  ///< Write-only: "path=value" for any reflected member.

struct PropertyRow {
  FourCC id;
  FourCC type;
};

constexpr PropertyRow kProperties[] = {
    {kChildMode, "it32"_cc}, {kPath, "str_"_cc},       {kComposeMode, "it32"_cc}, {kLoop, "it32"_cc},
    {kClip, "it32"_cc},      {kBase, "str_"_cc},       {kOpacity, "real"_cc},     {kFont, "path"_cc},
    {kQuality, "it32"_cc},   {kAssignment, "str_"_cc},
};
constexpr uint32_t kOwnCount = std::size(kProperties);
constexpr uint32_t kAddedCount = kOwnCount + ZoomController::kPropertyCount;

constexpr uint32_t kNumberSize = 4;
/// The type and the size of a property that nobody knows.
constexpr uint32_t kUnknown = UINT32_MAX;

const PropertyRow* FindRow(FourCC id) {
  const auto* row = std::ranges::find(kProperties, id, &PropertyRow::id);
  return row == std::end(kProperties) ? nullptr : row;
}

}  // namespace

uint32_t ReelpaneView::PropertyCount() { return KVQ_BaseAnimator::PropertyCount() + kAddedCount; }

FourCC ReelpaneView::PropertyIdAt(uint32_t index) {
  // The table has 10 rows, so index 3 is kLoop and index 10 the first zoom property; the base
  // animator's properties follow after the last zoom property, counted from 0 again.
  if (index < kOwnCount) return kProperties[index].id;
  if (index < kAddedCount) return zoom_.PropertyIdAt(index - kOwnCount);
  return index < PropertyCount() ? KVQ_BaseAnimator::PropertyIdAt(index - kAddedCount) : kNoPropertyId;
}

FourCC ReelpaneView::PropertyType(FourCC id) {
  if (zoom_.HasProperty(id)) return zoom_.PropertyType(id);
  if (const PropertyRow* row = FindRow(id)) return row->type;
  return KVQ_BaseAnimator::HasProperty(id, 0) ? KVQ_BaseAnimator::PropertyType(id) : kUnknown;
}

uint32_t ReelpaneView::PropertySize(FourCC id, uint32_t hint) {
  if (zoom_.HasProperty(id)) return zoom_.PropertySize(id);
  // Only the low byte of the hint counts, so 256 passes like 0.
  if (id == kBase && static_cast<uint8_t>(hint) != 0) return kUnknown;
  // The extra byte is for the terminator, so an empty text has size 1.
  if (const String* text = TextProperty(id)) return text->Length() + 1;
  if (FindRow(id)) return id == kAssignment ? 0 : kNumberSize;
  return KVQ_BaseAnimator::HasProperty(id, hint) ? KVQ_BaseAnimator::PropertySize(id, hint) : kUnknown;
}

bool ReelpaneView::HasProperty(FourCC id, uint32_t hint) {
  return zoom_.HasProperty(id) || FindRow(id) || KVQ_BaseAnimator::HasProperty(id, hint);
}

bool ReelpaneView::GetProperty(FourCC id, void* buffer, uint32_t size) {
  if (zoom_.HasProperty(id)) return zoom_.GetProperty(id, buffer, size);
  if (!FindRow(id)) return KVQ_BaseAnimator::GetProperty(id, buffer, size);
  // Reading succeeds but leaves the buffer untouched, in keeping with the size 0 given by
  // PropertySize.
  if (id == kAssignment) return true;
  if (const String* text = TextProperty(id)) return text->CopyTo(static_cast<char*>(buffer), size);

  return id == kOpacity ? WriteBuffer(opacity_, buffer, size)
                        : WriteBuffer(IntegerProperty(id), buffer, size);
}

bool ReelpaneView::SetProperty(FourCC id, const void* buffer, uint32_t size) {
  if (zoom_.HasProperty(id)) return zoom_.SetProperty(id, buffer, size);
  const HostCall call(*this);
  const PropertyRow* row = FindRow(id);
  if (!row) return KVQ_BaseAnimator::SetProperty(id, buffer, size);
  if (IsTextCode(row->type)) {
    String text;
    return text.Assign(ReadTextBuffer(buffer, size)) && SetTextProperty(id, text);
  }

  // Both float and int32_t are read straight from the buffer, so any size other than 4 is refused.
  if (!buffer || size != kNumberSize) return false;
  if (id == kOpacity) {
    SetOpacity(LoadValue<float>(buffer));
  } else {
    SetIntegerProperty(id, LoadValue<int32_t>(buffer));
  }
  return true;
}

const String* ReelpaneView::TextProperty(FourCC id) const {
  switch (id) {
    case kPath:
      return &movie_.url;
    case kFont:
      return &font_.url;
    case kBase:
      return &baseUrl_;
    // This includes kAssignment, which has no stored text.
    default:
      return nullptr;
  }
}

bool ReelpaneView::SetTextProperty(FourCC id, const String& text) {
  switch (id) {
    case kPath:
      return SetPath(text);
    case kFont:
      return SetFont(text);
    case kBase:
      return baseUrl_.Assign(text);
    default:
      return AssignByPath(text);
  }
}

int32_t ReelpaneView::IntegerProperty(FourCC id) {
  switch (id) {
    case kChildMode:
      return childMode_;
    case kComposeMode:
      return composeMode_;
    case kLoop:
      return loop_;
    case kClip:
      return clip_;
    default:
      // While there is a device its own value counts, and it is remembered so that
      // CreateRenderObjects can hand it to the next device.
      if (device_) quality_ = TruncToInt(device_->GetRenderParameter(RenderParameter::kSmoothing));
      return quality_;
  }
}

void ReelpaneView::SetIntegerProperty(FourCC id, int32_t value) {
  switch (id) {
    case kChildMode:
      childMode_ = value;
      // Without a player the mode waits in childMode_ until CreateRenderObjects passes it on.
      if (Doc* player = PlayerControl()) player->SetChildMode(static_cast<PlayMode>(value));
      break;
    case kComposeMode:
      composeMode_ = value;
      break;
    case kLoop:
      // Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
      loop_ = static_cast<uint8_t>(value);
      break;
    case kClip:
      clip_ = static_cast<uint8_t>(value);
      break;
    default:
      quality_ = value;
      if (device_) device_->SetRenderParameter(RenderParameter::kSmoothing, static_cast<float>(value));
  }
}

bool ReelpaneView::AssignByPath(const String& assignment) {
  const std::string_view text = assignment;
  // The first sign splits the text, so "a.b=c=d" sets the member a.b to "c=d".
  const size_t equals = text.find('=');
  if (equals == text.npos) return false;
  // A path can lead back to this property, with a further assignment as its value; the limit ends
  // such a chain before it exhausts the stack.
  if (assignmentDepth_ == kMaxAssignmentDepth) {
    ReportLimit("property assignment depth");
    return false;
  }
  ++assignmentDepth_;
  const String path(text.substr(0, equals));
  // The outcome of SetValue is not passed on: a result of true says only that the text was split
  // and the assignment tried.
  BindPropertyPath(static_cast<ElementInterface*>(this), path.Text())
      .SetValue(String(text.substr(equals + 1)));
  --assignmentDepth_;
  return true;
}

void ReelpaneView::SetOpacity(float opacity) {
  // Setting the same value again causes no redraw.
  if (std::exchange(opacity_, opacity) != opacity) dirty_ = kWholeArea;
}

void ReelpaneView::SetFillBackground(bool fill) {
  // Without content the value is only stored, and FeedMovieLoader gives it to the player that it
  // adopts.
  if (std::exchange(fillBackground_, fill) == fill || !content_) return;
  content_->player->SetOpaqueBackground(fill);
  dirty_ = kWholeArea;
}

void ReelpaneView::SetPreload(bool preload) {
  preload_ = preload;
  // Only switching on has an effect here; downloads already started go on when preloading is
  // switched off.
  if (preload) StartPendingDownloads();
}

}  // namespace reelpane
