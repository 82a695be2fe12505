/*
 * Lets scripts read and change the color transform of a clip through an object that refers to it
 * by its "clip" member. OnClip charges the work, resolves that member at each call and gives false
 * if no clip is found. The setters prepare a complete transform and pass it to the clip in one
 * call. Both transform methods walk kChannels, so member names and channels stay matched in either
 * direction.
 */
#include "player/display/display_instance.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_activation.h"

namespace reelpane {
namespace {

/// The members of a transform object: a percentage and an offset for each channel.
struct ChannelMembers {
  const char* percent;
  const char* offset;
  ColorTransform::Channel ColorTransform::*channel;
};

constexpr ChannelMembers kChannels[] = {
    {"ra", "rb", &ColorTransform::red},
    {"ga", "gb", &ColorTransform::green},
    {"ba", "bb", &ColorTransform::blue},
    {"aa", "ab", &ColorTransform::alpha},
};

ColorTransform TransformOf(const DisplayInstance& clip) {
  // A clip without a transform of its own is treated as having the default one.
  return clip.GetColorTransform() ? *clip.GetColorTransform() : ColorTransform();
}

ScriptValue GetRgb(const BuiltinCall&, DisplayInstance& clip) {
  return ScriptValue::Integer(TransformOf(clip).GetRGB());
}

ScriptValue SetRgb(const BuiltinCall& call, DisplayInstance& clip) {
  // Starts from the clip's present transform, unlike SetTransform, which starts from a default
  // one.
  ColorTransform transform = TransformOf(clip);
  transform.SetRGB(call.args[0].ToInteger());
  clip.SetColorTransformByScript(transform);
  return ScriptValue::Boolean(true);
}

ScriptValue GetTransform(const BuiltinCall&, DisplayInstance& clip) {
  ScriptValue result = ScriptValue::NewObject();
  for (const ChannelMembers& members : kChannels) {
    const ColorTransform::Channel channel = TransformOf(clip).*members.channel;
    // A multiplier of 255 reads as 100 percent. The product is taken in 64 bits so that a large
    // multiplier cannot overflow.
    result.SetOwnMember(ScriptValue::Integer(SaturateToInt(int64_t{channel.multiplier} * 100 / 255)),
                        members.percent);
    result.SetOwnMember(ScriptValue::Integer(channel.addend), members.offset);
  }
  return result;
}

ScriptValue SetTransform(const BuiltinCall& call, DisplayInstance& clip) {
  ScriptValue given = call.args[0];
  // Members that the script leaves out therefore take the default and do not keep the clip's
  // present value.
  ColorTransform transform;
  for (const ChannelMembers& members : kChannels) {
    ColorTransform::Channel& channel = transform.*members.channel;
    if (const ScriptValue* percent = given.GetOwnMember(members.percent)) {
      // The division drops the fraction: 50 percent is stored as 127, which GetTransform reads
      // back as 49.
      channel.multiplier = SaturateToInt(int64_t{percent->ToInteger()} * 255 / 100);
    }
    if (const ScriptValue* offset = given.GetOwnMember(members.offset)) channel.addend = offset->ToInteger();
  }
  clip.SetColorTransformByScript(transform);
  return ScriptValue::Boolean(true);
}

template <ScriptValue (*kMethod)(const BuiltinCall&, DisplayInstance&)>
ScriptValue OnClip(const BuiltinCall& call) {
  WorkBudget::Spend(kWorkPerClipOperation);
  const ScriptValue* member = call.self.GetObject() ? call.self.GetObject()->FindProperty("clip") : nullptr;
  DisplayInstance* clip = member ? call.scope.Dereference(*member).GetInstance() : nullptr;
  return clip ? kMethod(call, *clip) : ScriptValue::Boolean(false);
}

}  // namespace

const BuiltinTable& ColorMethods() {
  static const BuiltinTable table{
      {"getRGB", OnClip<GetRgb>},
      {"getTransform", OnClip<GetTransform>},
      {"setRGB", OnClip<SetRgb>},
      {"setTransform", OnClip<SetTransform>},
  };
  return table;
}

}  // namespace reelpane
