#pragma once

#include "foundation/unknown.h"

namespace reelpane {

class Blitter;
class ElementInterface;
class XmlNodeInterface;
struct IntRect;
struct PixelBuffer;

/// The host's compositor, made by HostObjectInterface::CreateByPath when a renderer is attached. Without it
/// the component can neither show a layer cache nor compose two textures.
class RendererToolInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("258B1FA1-9895-11D3-869E-0050048D50A3");
  static constexpr const char* kClassPath = "Classes/Tools/Velmorix";

  /// Both apply to the next DrawImage.
  virtual void SetSourceAlpha(bool on) = 0;
  virtual void SetClipRect(const IntRect& clip) = 0;
  /// Draws `source` into `area` of `destination`.
  virtual void DrawImage(PixelBuffer& destination, const PixelBuffer& source, const IntRect& area) = 0;
  /// Borrowed; may be null.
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

}  // namespace reelpane
