/*
 * Brings the player's picture to the host in one of two ways. With a texture target, the picture
 * is drawn straight into the texture and the host's render passes are switched off. Otherwise a
 * tick advances the clock, draws the changes into the layer cache if there is one, and reports the
 * changed area; a render pass then copies or draws it onto the host's surface. Both entry points
 * go through UpdateAndDraw, which must pick the destination and aim the device before it runs the
 * clock, and drawnOnce_ keeps a render pass from repeating a tick's work.
 */
#include "component/view.h"
#include "foundation/blitter.h"
#include "foundation/dib_surface.h"
#include "foundation/pixel_format.h"
#include "foundation/window.h"

namespace reelpane {
namespace {

/// Up to this version of the scene description, children are ticked even when the time stands still.
constexpr int32_t kLastVersionThatAlwaysTicksChildren = 313;

constexpr ElementStates kRenderClasses = {ElementState::kRenderForeground, ElementState::kRenderBackground};

/// The first 16-bit target is the occasion to learn how the screen packs its pixels.
void Probe16BitFormat(const PixelBuffer& surface) {
  static bool probed = false;
  // The exchange stands last, so that a 32-bit surface or one without a layout does not use up the
  // single probe.
  if (surface.bitsPerPixel != 16 || surface.format == PixelLayout::kNone || std::exchange(probed, true)) {
    return;
  }
  int32_t red = 0, green = 0, blue = 0;
  if (Screen::GetRGBBits(red, green, blue) == 16) PixelFormat::Set16BitLayout(red, green, blue);
}

}  // namespace

RefPtr<RenderDevice> CreateRenderDevice() {
  const RefPtr<RenderDevice> device = new (std::nothrow) RenderDevice;
  return device && device->IsValid() ? device : nullptr;
}

bool ReelpaneView::Tick(RenderTarget* target, float hostTime) {
  reserve_->Refill();
  const HostCall call(*this);
  if (const std::optional<bool> active = std::exchange(pendingActivation_, {})) ApplyActivation(*active);
  zoom_.ApplyQueue();
  if (std::exchange(loaded_, false)) {
    PostHostEvent("AnimationDone:");
    PostHostEvent("KVQLoadDone:");
  }

  if (!AdvanceTime(hostTime)) {
    // The time did not move, so nothing is drawn, but a new viewport must still reach the matrix,
    // and areas made dirty by property changes must still reach the host.
    UpdateViewTransform(target, hostTime);
    if (!dirty_.IsEmpty()) ReportDirtyRect(std::exchange(dirty_, {}));
    if (GetVersion() <= kLastVersionThatAlwaysTicksChildren) ApplyTime(target, GetTime());
    return false;
  }

  const bool drawn = UpdateAndDraw(target, GetTime(), Pass::kTick);
  if (drawn) zoom_.SetChanged(false);
  // Tells the next Render that the clock has been run. Without a target UpdateAndDraw gave up at
  // once, so the flag stays as it is and Render does the work.
  if (target) drawnOnce_ = true;
  return ApplyTime(target, GetTime()) || drawn;
}

bool ReelpaneView::Render(RenderTarget* target, float hostTime, RenderMode mode) {
  if (IsInactive() || !target || !HasRenderClass()) return false;
  reserve_->Refill();
  const HostCall call(*this);
  if (drawnOnce_ && !emptyTarget_) {
    UpdateViewTransform(target, GetTime());
  } else {
    zoom_.ApplyQueue();
    // After an empty target the time is not advanced again. ResolveSurfaces sets the flag anew if
    // this target has no pixels either.
    if (!std::exchange(emptyTarget_, false)) AdvanceTime(hostTime);
    UpdateAndDraw(target, GetTime(), Pass::kRender);
  }

  const bool drawn = content_ && device_ && renderObjectsReady_ && DrawOnTarget(*target);
  const bool childrenDrawn = RenderChildren(target, GetTime(), mode);
  drawnOnce_ = false;
  return drawn || childrenDrawn;
}

bool ReelpaneView::HasRenderClass() { return TestFlags(kRenderClasses); }

void ReelpaneView::RenewPaintBudget() {
  if (!device_) return;
  // The spent amount is read before Renew replaces the budget, so that the next share is cut from
  // what is left.
  reserve_->Take(device_->Budget().Spent());
  device_->Budget().Renew(reserve_->ShareOf(kPaintWorkPerHostCall));
}

bool ReelpaneView::CreateRenderObjects() {
  // Stays false on each early return below, so the next UpdateAndDraw starts over.
  renderObjectsReady_ = false;
  driver_.Release();
  device_.Release();
  Doc* player = PlayerControl();
  if (!player) return false;
  player->Reset();
  player->Rewind();

  TextureInterface* texture = TargetTexture(0);
  if (TargetCount() > 0 && !texture) return false;
  device_ = CreateRenderDevice();
  if (!device_) return false;
  device_->SetRenderParameter(RenderParameter::kSmoothing, static_cast<float>(quality_));
  if (texture && texture->Pixels() && !device_->SetTarget(*texture->Pixels())) device_.Release();

  driver_ = MakeCounted<ViewRenderDriver>();
  driver_->SetSurface(device_.Get());
  player->SetChildMode(static_cast<PlayMode>(childMode_));
  renderObjectsReady_ = true;
  return true;
}

TextureInterface* ReelpaneView::TargetTexture(uint32_t index) {
  ElementInterface* element = index < TargetCount() ? TargetElement(index) : nullptr;
  return element ? static_cast<TextureInterface*>(element->CastByCode(TextureInterface::kCast)) : nullptr;
}

std::optional<ReelpaneView::Destination> ReelpaneView::ResolveSurfaces(RenderTarget* target) {
  PixelBuffer* surface = target ? target->Pixels() : nullptr;
  Destination destination;
  if (TargetCount() > 0) {
    TextureInterface* texture = TargetTexture(0);
    PixelBuffer* pixels = texture ? texture->Pixels() : nullptr;
    if (!pixels) return std::nullopt;
    // If the host's surface and the texture share the same memory, the texture is dropped as the
    // destination and the drawing counts as the host's.
    if (!surface || surface->base != pixels->base) destination = {pixels, texture, texture->Bounds()};
  }

  if (destination.texture) {
    // A texture is drawn during Tick, so the host's render passes have nothing to do.
    SetFlags(kRenderClasses, false);
  } else {
    if (!HasRenderClass()) SetFlags(ElementState::kRenderForeground, true);
    if (!surface) return std::nullopt;
    emptyTarget_ = surface->width == 0 || surface->height == 0;
    IntRect bounds;
    const bool confined =
        scene_ && scene_->GetProperty(SceneServiceInterface::kRenderBounds, &bounds, sizeof bounds);
    destination = {surface, nullptr, confined && !bounds.IsEmpty() ? bounds : target->Bounds()};
  }
  return destination.bounds.IsEmpty() ? std::nullopt : std::optional(destination);
}

void ReelpaneView::UpdateViewTransform(RenderTarget* target, float time) {
  const CountedPtr<Content> content = content_;
  const std::optional<Destination> destination = content ? ResolveSurfaces(target) : std::nullopt;
  if (!destination) return;

  Doc& player = *content->player;
  zoom_.SetContentRect(player.GetDocBounds());
  zoom_.SetViewport(destination->bounds);
  zoom_.Step(time);
  // The content's top left corner lands on the first pixel of the rectangle that it covers.
  const IntRect onScreen = zoom_.ContentScreenRect();
  const IntRect& bounds = player.GetDocBounds();
  const float zoom = zoom_.GetZoom();
  Matrix34 matrix;
  matrix.Scale(zoom, zoom, 0);
  // Scaling also moves the content's own offset, which has to be taken off again: with bounds.left
  // 10, zoom 2 and onScreen.left 100 the shift is 100 - 10 * 2 = 80, and x = 10 lands on 10 * 2 +
  // 80 = 100.
  matrix.Translate({onScreen.left - bounds.left * zoom, onScreen.top - bounds.top * zoom, 0});
  if (matrix == player.GetRootMatrix()) return;
  player.InvalidateRect(kWholeArea);
  player.SetRootMatrix(matrix);
}

void ReelpaneView::UpdateLayerCache(const PixelBuffer& surface) {
  if (!useLayerCache_) return layerCache_.reset();
  if (layerCache_ && layerCache_->Width() == surface.width && layerCache_->Height() == surface.height) return;
  layerCache_ = std::make_unique<DibSurface>();
  if (layerCache_ &&
      !layerCache_->Create(surface.width, surface.height, 32, /*topDown=*/true, /*dibSection=*/false)) {
    layerCache_.reset();
  }
  // A new cache holds no picture yet, and after a failed attempt the host's surface needs a full
  // redraw just the same. A failed cache is tried again on the next call.
  PlayerControl()->InvalidateRect(kWholeArea);
}

bool ReelpaneView::SetDeviceTarget(const PixelBuffer& pixels) {
  const bool moved = pixels.base != device_->GetTarget().base;
  if (!device_->SetTarget(pixels)) return false;
  if (moved) {
    // A driver that found this out for itself would skip setting the clip for the frame.
    driver_->SetSurface(nullptr);
    driver_->SetSurface(device_.Get());
  }
  return true;
}

bool ReelpaneView::AimDevice(const Destination& destination) {
  Doc& player = *PlayerControl();
  UpdateLayerCache(*destination.surface);
  if (TextureInterface* texture = destination.texture) {
    texture->SetTextureFlags(TextureInterface::kUnchangingFlag, false);
    if (!SetDeviceTarget(*destination.surface)) return false;
    if (texture->IsTextureDirty()) player.InvalidateRect(kWholeArea);
    // With compose mode 0 the player paints its own background; otherwise it leaves it out, so
    // that a copied backdrop shows through.
    player.SetFillBackground(composeMode_ == 0);
    return true;
  }

  Probe16BitFormat(*destination.surface);
  player.SetFillBackground(layerCache_ != nullptr);
  if (layerCache_) {
    SetDeviceTarget(layerCache_->GetPixelBuffer());
  } else {
    SetDeviceTarget(*destination.surface);
    if (zoom_.PollServiceMode()) {
      zoom_.MarkServiceModeChanged();
      player.InvalidateRect(kWholeArea);
    }
  }
  return true;
}

TextureInterface* ReelpaneView::BackdropTexture(const Destination& destination) {
  TextureInterface* backdrop = composeMode_ != 0 && destination.texture ? TargetTexture(1) : nullptr;
  return backdrop && backdrop->Pixels() ? backdrop : nullptr;
}

bool ReelpaneView::CopyBackdrop(TextureInterface& backdrop, PixelBuffer& surface) {
  backdrop.SetTextureDirty(false);
  Blitter* blitter = rendererTool_ ? rendererTool_->GetBlitter() : nullptr;
  if (!blitter) return false;
  const IntRect area = surface.GetBounds();
  // The same rectangle on both sides copies pixel to pixel, with nothing to smooth, and without
  // alpha the old picture is replaced, not mixed.
  blitter->Blit(surface, &area, *backdrop.Pixels(), &area, /*smooth=*/false, /*useSourceAlpha=*/false);
  return true;
}

bool ReelpaneView::UpdateAndDraw(RenderTarget* target, float time, Pass pass) {
  if (!target || (!renderObjectsReady_ && !CreateRenderObjects()) || !device_) return false;
  // These references keep the objects alive while AdvanceClock runs commands that may release the
  // members. There is content at this point, because DropPlayer clears renderObjectsReady_ along
  // with it.
  const CountedPtr<Content> content = content_;
  const RefPtr<RenderDevice> device = device_;
  const CountedPtr<RenderDriver> driver = driver_;
  std::optional<Destination> destination = ResolveSurfaces(target);
  if (!destination || !AimDevice(*destination)) return false;
  UpdateViewTransform(target, time);

  Doc& player = *content->player;
  device->SetRenderState(RenderState::kSnapY, 1);
  player.ResetBreakPoll(BreakMode::kNever);
  player.SetLoop(loop_ != 0);
  player.AdvanceClock(time);
  // During a command the host may have replaced the content, or taken a texture away.
  if (content_ != content) return false;
  if (destination->texture && destination->texture != TargetTexture(0)) return false;

  // A tick hands the player the areas left over from property changes and render passes. A render
  // pass keeps them and adds its own changes below, so that the next tick still deals with them.
  if (pass == Pass::kTick) player.InvalidateRect(std::exchange(dirty_, {}));
  IntRect changes;
  TextureInterface* backdrop = BackdropTexture(*destination);
  // This takes the area out of the player, which is why DrawArea invalidates it again. A dirty
  // backdrop is reason enough to draw without any change in the player.
  if (!player.TakeInvalidRect(changes) && !(backdrop && backdrop->IsTextureDirty())) return false;
  if (pass == Pass::kRender) dirty_ = dirty_.IsEmpty() ? changes : dirty_.Union(changes);

  if (backdrop) {
    // The copy overwrites the whole surface, so the player has to draw all of it again.
    changes = destination->surface->GetBounds();
    if (!CopyBackdrop(*backdrop, *destination->surface)) return false;
  }
  // Drawing directly for the host is left out here, because DrawOnTarget widens the area itself.
  if ((destination->texture || layerCache_) && !useDirtyRects_) changes.UnionWith(zoom_.GetViewport());
  SetFlags(ElementState::kDrawn, true);
  if (destination->texture) {
    DrawArea(changes);
    destination->texture->SetTextureDirty(true);
  } else {
    if (layerCache_) DrawIntoLayerCache(changes);
    ReportDirtyRect(changes);
  }
  return true;
}

void ReelpaneView::DrawIntoLayerCache(const IntRect& area) {
  Doc& player = *PlayerControl();
  const Point3 background = player.GetBackgroundColor();
  // Where the host is to show through, the cache is cleared to transparent black.
  if (!fillBackground_) player.SetBackgroundColor({0, 0, 0});
  DrawArea(area);
  player.SetBackgroundColor(background);
}

bool ReelpaneView::DrawArea(const IntRect& area) {
  constexpr float kFullOpacity = 256;
  Doc& player = *PlayerControl();
  player.InvalidateRect(area);
  // An opacity of 0.5 becomes 128 and 1 becomes 256; a remaining fraction is cut off.
  driver_->SetOpacity(TruncToInt(opacity_ * kFullOpacity));
  return player.DrawFrame(*driver_);
}

bool ReelpaneView::DrawOnTarget(RenderTarget& target) {
  PixelBuffer* surface = target.Pixels();
  IntRect update = target.UpdateRect();
  if (!useDirtyRects_) update.UnionWith(zoom_.GetViewport());
  if (!surface || !PlayerControl()->GetVisibleRect().Intersect(update, &update)) return false;
  // Without a cache the player draws only now, on the surface that the host passes for this render
  // pass.
  if (!layerCache_) return SetDeviceTarget(*surface) && DrawArea(update);

  if (rendererTool_) {
    const PixelBuffer& cache = layerCache_->GetPixelBuffer();
    rendererTool_->SetClipRect(update);
    rendererTool_->SetSourceAlpha(true);
    rendererTool_->DrawImage(*surface, cache, cache.GetBounds());
  }
  return false;
}

}  // namespace reelpane
