/*
 * Shows a symbol or a loaded movie as the content of a shape node. SetHref only stores the
 * reference and marks an instance as pending. AnimateTo then tries to make it before the base
 * class advances, and tries again in later steps until a character is found.
 */
#include "svg/elements/use.h"

#include "player/doc/doc.h"
#include "player/script/script_context.h"
#include "player/swf/movie_loader.h"
#include "svg/core/attribute_rows.h"

namespace reelpane {

SvgUse::SvgUse() { StopInheriting(kAllInherited); }

SvgUse::~SvgUse() = default;

const SvgClass& SvgUse::Class() const {
  using namespace svg_rows;
  static constexpr SvgAttribute kAttributes[] = {
      Field<Length, &SvgUse::x_>("x"),
      Field<Length, &SvgUse::y_>("y"),
      Field<Length, &SvgUse::width_>("width"),
      Field<Length, &SvgUse::height_>("height"),
      Text<&SvgUse::GetHrefText, &SvgUse::SetHrefText>("href"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgUse", &SvgShape::Class(), kAttributes};
  return kClass;
}

std::string SvgUse::GetHrefText() const { return SvgFormat::FormatHashRef(href_.name); }

bool SvgUse::SetHrefText(TextView text) {
  const std::optional<SvgMovieHref> href = SvgSyntax::ParseMovieHref(text);
  if (href) SetHref(*href);
  return href.has_value();
}

void SvgUse::SetHref(const SvgMovieHref& href) {
  // Setting the same reference again does not restart the content.
  if (href == href_) return;
  href_ = href;
  // An empty name also cancels an instance that is still pending.
  instancePending_ = !href.name.empty();
}

bool SvgUse::AnimateTo(double time) {
  if (instancePending_) Instantiate(time);
  return SvgShape::AnimateTo(time);
}

void SvgUse::Instantiate(double time) {
  ScriptContext* context = GetOwningDoc() ? GetOwningDoc()->GetScriptContext() : nullptr;
  if (!context) return;
  const int32_t id = href_.isSymbol ? InstantiateSymbol(*context) : LoadMovie(*context);
  if (id == kNoCharacter) return;
  // Cleared only now, so that a missing context or character leaves the work for the next step.
  instancePending_ = false;

  SetCharacterId(id);
  PushDisplayMatrix();
  Update(time, UpdateMode::kRestart);
  Tick(time, TickMode::kWithoutEvents);
  PushMatrix();
  NoteChange(SvgChange::kGeometryChanged);
}

int32_t SvgUse::InstantiateSymbol(ScriptContext& context) {
  const int32_t id = context.ExportId(href_.name);
  if (id == kNoCharacter) return id;
  // Set first so that GetTimeline answers for the exported character. If it has a timeline,
  // Instantiate replaces this id with that of the new instance.
  SetCharacterId(id);
  return GetTimeline() ? GetTimeline()->GetInstance()->InstantiateCharacter(id) : id;
}

int32_t SvgUse::LoadMovie(ScriptContext& context) {
  movieLoader_ = MakeCounted<MovieLoader>();
  const Doc* movie = context.LoadIntoTarget(href_.name, GetOwningDoc(), movieLoader_.Get(), /*fresh=*/true);
  return movie ? movie->GetId() : kNoCharacter;
}

Matrix34 SvgUse::ComposeMatrix() const {
  // The content is in twips, 20 to the pixel. With x_ 5, a point at 200 twips becomes 10 and then
  // 15, before the node's own transform applies.
  return Matrix34::Affine2D(kPixelsPerTwip, 0, 0, kPixelsPerTwip, x_, y_).Concat(SvgShape::ComposeMatrix());
}

}  // namespace reelpane
