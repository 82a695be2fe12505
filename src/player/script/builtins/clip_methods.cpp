/*
 * Implements the methods that scripts call on a movie clip: timeline control, attaching, removing
 * and dragging clips, geometry, and loads. The table at the end maps names to functions, most of
 * them through OnClip, which finds the receiver's clip and turns the C++ result into a script
 * value. Timeline and byte count methods act on the target document of the scope and not on the
 * clip handed to them. The geometry methods carry boxes from one coordinate space to another and
 * differ in which space they end in.
 */
#include "foundation/text.h"
#include "player/doc/doc.h"
#include "player/render/render_driver.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_runtime.h"
#include "player/script/stage/clip_operations.h"
#include "player/script/stage/loads.h"

namespace reelpane {
namespace {

using Clip = DisplayInstance;

ScriptValue ToValue(ScriptValue value) { return value; }
ScriptValue ToValue(bool truth) { return ScriptValue::Boolean(truth); }

/// A method that needs its clip to be there, and gives false otherwise.
template <auto kMethod>
ScriptValue OnClip(const BuiltinCall& call) {
  // The clip is looked up at each call, since a script value can outlive the clip it names.
  // ToValue lets a method return either a bool or a script value.
  Clip* clip = call.self.GetInstance();
  return clip ? ToValue(kMethod(call, *clip)) : ToValue(false);
}

// The timeline.

template <void (Doc::*kPlayOrStop)()>
bool PlayOrStop(const BuiltinCall& call, Clip&) {
  // A target without a document is no error: nothing happens and the script still gets true.
  if (Doc* doc = call.scope.GetTargetDoc()) (doc->*kPlayOrStop)();
  return true;
}

template <void (Doc::*kPlayOrStop)()>
bool GoTo(const BuiltinCall& call, Clip& clip) {
  // Without an argument the frame stays as it is, but playing or stopping still takes effect.
  if (call.args.Count() > 0) GoToFrameOperand(call.scope, call.args[0]);
  return PlayOrStop<kPlayOrStop>(call, clip);
}

template <void (Doc::*kStep)(int32_t)>
bool StepFrame(const BuiltinCall& call, Clip& clip) {
  // The step is counted from the current frame, and the document is stopped afterwards even if it
  // was playing.
  if (Doc* doc = call.scope.GetTargetDoc()) (doc->*kStep)(doc->CurrentFrame());
  return PlayOrStop<&Doc::Stop>(call, clip);
}

// Making, moving and removing clips.

bool AttachMovie(const BuiltinCall& call, Clip& clip) {
  // With too few arguments nothing is attached, yet the result is true.
  if (call.args.Count() < 3) return true;
  // An export name wins over a number: the argument is read as a character id only if no export
  // has that name.
  int32_t id = call.scope.Runtime().context.ExportId(call.args[0].ToString().Text());
  if (id == kNoCharacter) id = call.args[0].ToInteger();
  AttachClip(call.scope, clip, id, call.args[1].ToString().Text(), call.args[2].ToInteger());
  return true;
}

bool DuplicateMovieClip(const BuiltinCall& call, Clip& clip) {
  return CloneClip(call.scope, &clip, call.args[0].ToString(), call.args[1].ToInteger());
}

bool RemoveMovieClip(const BuiltinCall& call, Clip& clip) {
  RemoveClip(call.scope, clip);
  return true;
}

bool SwapDepthsWith(const BuiltinCall& call, Clip& clip) {
  // Without an argument this is false and SwapDepths is not called.
  return call.args.Count() > 0 && SwapDepths(clip, call.args[0]);
}

bool StartDrag(const BuiltinCall& call, Clip& clip) {
  const Arguments& args = call.args;
  std::optional<IntRect> bounds;
  // Two arguments are enough to set bounds, which are read from the second to the fifth. With
  // fewer, the drag is started with no bounds.
  if (args.Count() >= 2)
    bounds = {args[1].ToInteger(), args[2].ToInteger(), args[3].ToInteger(), args[4].ToInteger()};
  call.scope.Runtime().realm->drag.Start(&clip, args[0].ToBoolean(), bounds);
  return true;
}

bool StopDrag(const BuiltinCall& call, Clip&) { return EndDrag(call.scope); }

// Geometry.

ScriptValue Coordinate(float pixels) { return ScriptValue::Number(RoundForScript(pixels)); }

ScriptValue GetBounds(const BuiltinCall& call) {
  ScriptValue result = ScriptValue::NewObject();
  Clip* clip = call.self.GetInstance();
  // A missing clip gives an object without the four members, whereas a clip with no bounds gives
  // four zeros.
  if (!clip) return result;

  Box box;
  if (clip->GetBoundsWithChildren(box)) {
    const Clip* space = call.scope.FindTarget(call.args[0]);
    // The box goes up to root pixels first and then down into the space of the clip named by the
    // argument, or of this clip if none is found. The shared root space is what allows bounds to
    // be told in terms of another clip.
    clip->GetRootPixelMatrix().TransformBox(box, true);
    box = (space ? space : clip)->GlobalToLocal(box);
  } else {
    box = {};
  }
  result.SetOwnMember(Coordinate(box.min.x), "xMin");
  result.SetOwnMember(Coordinate(box.max.x), "xMax");
  result.SetOwnMember(Coordinate(box.min.y), "yMin");
  result.SetOwnMember(Coordinate(box.max.y), "yMax");
  return result;
}

template <Box (Clip::*kConvert)(Box) const>
ScriptValue ConvertPoint(const BuiltinCall& call, Clip& clip) {
  // A clip without a parent, such as a root, gives false and leaves the point alone.
  if (call.args.Count() == 0 || !clip.GetParent()) return ToValue(false);
  ScriptValue point = call.args[0];
  // These pointers lead to the members inside the object, so the results below overwrite them in
  // place. A member that is missing enters the conversion as NaN and is not created.
  ScriptValue* x = point.GetObject() ? point.GetObject()->FindProperty("x") : nullptr;
  ScriptValue* y = point.GetObject() ? point.GetObject()->FindProperty("y") : nullptr;
  const auto read = [](const ScriptValue* member) {
    return static_cast<float>(member ? member->ToNumber() : kScriptNaN);
  };

  Box box;
  box.SetToPoint({read(x), read(y), 0});
  box = (clip.*kConvert)(box);
  if (x) *x = Coordinate(box.min.x);
  if (y) *y = Coordinate(box.min.y);
  return point;
}

/// The pixels of the surface that the bounds of `clip` touch.
IntRect SurfaceRect(Clip& clip) {
  Box box;
  if (!clip.GetBoundsWithChildren(box)) return {};
  clip.GetWorldMatrix().TransformBox(box, true);
  // Moving each edge outwards by half a pixel before rounding covers partly touched pixels: 10.3
  // to 20.3 becomes 10 to 21.
  return {RoundToInt(box.min.x - 0.5), RoundToInt(box.min.y - 0.5), RoundToInt(box.max.x + 0.5),
          RoundToInt(box.max.y + 0.5)};
}

IntPoint SurfacePoint(Clip& root, int32_t x, int32_t y) {
  // A mapped vector leaves out the translation, so this yields the factors alone and the origin is
  // added separately.
  const Point3 scale = root.GetWorldMatrix().MapVector({1, 1, 0});
  const Point3 origin = root.GetWorldMatrix().Translation();
  const auto map = [](double factor, int32_t pixels, double offset) {
    // The scaled part is truncated before the offset is added, and the sum once more. With 12.7
    // and 3.5 this gives 12 + 3.5 = 15.5 and then 15, where a single truncation would give 16.
    return TruncToInt(std::trunc(factor * pixels * kTwipsPerPixel) + offset);
  };
  return {map(scale.x, x, origin.x), map(scale.y, y, origin.y)};
}

bool HitTest(const BuiltinCall& call, Clip& clip) {
  const Arguments& args = call.args;
  // Against another clip only the rectangles are compared, never the shapes.
  if (Clip* other = args[0].GetInstance()) {
    IntRect overlap;
    return SurfaceRect(clip).Intersect(SurfaceRect(*other), &overlap);
  }
  ScriptRuntime& runtime = call.scope.Runtime();
  if (args.Count() < 2 || !runtime.TopDoc()) return false;
  const IntPoint point = SurfacePoint(*runtime.RootClip(), args[0].ToInteger(), args[1].ToInteger());
  // The rectangle settles most misses without the costlier shape test below.
  if (!SurfaceRect(clip).Contains(point)) return false;

  RenderDriver* driver = runtime.realm->input.driver.Get();
  // The rectangle alone decides when there is no driver or the third argument is given and false.
  // Leaving that argument out asks for the shape test.
  if (!driver || (args.Count() > 2 && !args[2].ToBoolean())) return true;
  WorkBudget::Spend(kWorkPerHitTest);
  // The whole top document is tested at the point, and the driver is then asked whether this clip
  // was among the hits.
  runtime.TopDoc()->HitTest(*driver, point.x, point.y);
  return driver->IsHit(&clip);
}

// Loads.

ScriptValue ByteCount(const BuiltinCall& call, const char* member) {
  const Doc* doc = call.scope.GetTargetDoc();
  // No document gives undefined, while a document whose root lacks the member gives false.
  if (!doc) return {};
  const ScriptValue* count = doc->GetRoot()->GetSelfValue().GetOwnMember(member);
  return count ? count->Read() : ToValue(false);
}

bool LoadMovie(const BuiltinCall& call, Clip& clip) {
  return call.args.Count() > 0 && QueueMovieLoad(call.scope.Runtime(), clip, call.args[0].ToString().Text());
}

bool LoadClipVariables(const BuiltinCall& call, Clip&) {
  if (call.args.Count() == 0) return false;
  LoadVariables(call.scope.Runtime(), call.args[0].ToString().Text(), call.self.ToString().Text());
  return true;
}

/// The name is taken, so that it hides a function of the script, but the method does nothing.
ScriptValue Reserved(const BuiltinCall&) { return {}; }

ScriptValue ValueOf(const BuiltinCall& call) {
  constexpr std::string_view kRoot = "_root.";
  if (!call.self.GetInstance()) return {};
  const ScriptString path = call.self.ToString();
  // The prefix is matched in any letter case and includes the dot: "_root.a.b" gives
  // "_level0.a.b", but a bare "_root" is returned unchanged.
  if (!StartsWithNoCase(path.Text(), kRoot)) return ScriptValue::String(path);
  return ScriptValue::String(ScriptString("_level0.").Append(path.Text().substr(kRoot.size())));
}

}  // namespace

// The table is built on the first call and kept. The name "goto" does the same as "gotoAndPlay".
const BuiltinTable& MovieClipMethods() {
  static const BuiltinTable table{
      {"attachMovie", OnClip<AttachMovie>},
      {"duplicateMovieClip", OnClip<DuplicateMovieClip>},
      {"getBounds", GetBounds},
      {"getBytesLoaded", [](const BuiltinCall& call) { return ByteCount(call, "getBytesLoaded"); }},
      {"getBytesTotal", [](const BuiltinCall& call) { return ByteCount(call, "getBytesTotal"); }},
      {"getURL", Reserved},
      {"globalToLocal", OnClip<ConvertPoint<&Clip::GlobalToLocal>>},
      {"gotoAndPlay", OnClip<GoTo<&Doc::Play>>},
      {"gotoAndStop", OnClip<GoTo<&Doc::Stop>>},
      {"hitTest", OnClip<HitTest>},
      {"loadMovie", OnClip<LoadMovie>},
      {"loadVariables", OnClip<LoadClipVariables>},
      {"localToGlobal", OnClip<ConvertPoint<&Clip::LocalToGlobal>>},
      {"nextFrame", OnClip<StepFrame<&Doc::NextFrame>>},
      {"play", OnClip<PlayOrStop<&Doc::Play>>},
      {"prevFrame", OnClip<StepFrame<&Doc::PrevFrame>>},
      {"removeMovieclip", OnClip<RemoveMovieClip>},
      {"startDrag", OnClip<StartDrag>},
      {"stop", OnClip<PlayOrStop<&Doc::Stop>>},
      {"stopDrag", OnClip<StopDrag>},
      {"swapDepths", OnClip<SwapDepthsWith>},
      {"unloadMovie", Reserved},
      {"goto", OnClip<GoTo<&Doc::Play>>},
      {"valueOf", ValueOf},
  };
  return table;
}

}  // namespace reelpane
