/*
 * Finds the shape that should react to a pointer input and calls the script function named in its
 * handler text. The search begins at the instance hit last and climbs through the owners. The call
 * then goes through the scene's command target, with a message that carries the shape, its id and
 * the pointer position.
 */
#include "component/view.h"
#include "framework/host/host_object.h"
#include "framework/host/scene_service.h"
#include "player/doc/doc.h"
#include "svg/elements/svg_shape.h"

namespace reelpane {
namespace {

/// A shape that waits for the pointer to come or go takes its moves too.
bool WantsInput(const SvgShape& shape, UserInput input) {
  if (shape.HasHandler(static_cast<SvgEvent>(input))) return true;
  return input == UserInput::kMove &&
         (shape.HasHandler(SvgEvent::kMouseOver) || shape.HasHandler(SvgEvent::kMouseOut));
}

void DescribeEvent(SvgShape& shape, Point2 point, MessageInterface& message) {
  IUnknown* const object = shape.OwnerFace();
  message.SetArgument("Object", "unkn"_cc, sizeof object, &object);
  if (const std::string& id = shape.GetIdText(); !id.empty()) {
    // The size counts the terminating zero, so an id of 4 characters is passed as 5 bytes.
    message.SetArgument("ID", "str_"_cc, static_cast<uint32_t>(id.size() + 1), id.c_str());
  }
  message.SetArgument("Point", "2dpt"_cc, sizeof point, &point);
}

}  // namespace

SvgShape* ReelpaneView::FindSvgHandlerShape(UserInput input) {
  SvgShape* shape = As<SvgShape>(PlayerControl()->GetLastHitInstance());
  while (shape && !WantsInput(*shape, input)) shape = As<SvgShape>(shape->GetOwner());
  return shape;
}

bool ReelpaneView::RunSvgHandler(SvgShape* shape, UserInput input, int32_t x, int32_t y) {
  const auto event = static_cast<SvgEvent>(input);
  // The local reference keeps the scene alive through the call, even if scene_ is replaced
  // meanwhile.
  const RefPtr<SceneServiceInterface> scene = scene_;
  RefPtr<MessageInterface> message;
  if (!scene || !host_ || !shape || !shape->HasHandler(event) || Failed(host_->Create(message)) || !message) {
    return false;
  }
  DescribeEvent(*shape, {static_cast<float>(x), static_cast<float>(y)}, *message);
  const std::optional<std::string> function =
      SvgSyntax::ParseHandlerCall(shape->GetHandlerText(event), *message);

  const RefPtr<CommandTargetInterface> engine = scene->CommandTarget();
  if (!function || !engine) return false;
  // A known handle has to be released however the call is made, so no return may come between the
  // next check and ReleaseCommand.
  const int32_t handle = engine->FindCommand(function->c_str());
  if (handle == CommandTargetInterface::kUnknownCommand) return false;
  const RefPtr<ScriptObjectInterface> receiver = engine->Receiver();
  if (const RefPtr<IKvqCallbackInterface> callback = QueryKvqCallbackInterface(receiver.Get())) {
    callback->CallHandler(message.Get(), scene.Get(), TimeController());
  } else if (receiver) {
    receiver->Invoke(message.Get(), scene.Get());
  }
  engine->ReleaseCommand(handle);
  if (receiver) receiver->EndInvoke();
  // True tells that there was a receiver, not that the handler succeeded, as the results of both
  // kinds of call are dropped.
  return static_cast<bool>(receiver);
}

}  // namespace reelpane
