#pragma once

#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/com/com_object.h"
#include "framework/host/converter.h"
#include "framework/host/stream.h"
#include "host/services/transcript.h"
#include "player/render/render_driver.h"
#include "support/pixel_matchers.h"
#include "svg/loader/document_loader.h"

namespace reelpane {

inline constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF;

/// A host with an XML parser, streams over files in memory, and a converter that drops a file's first
/// three bytes.
class DrawingHost : public HostObjectInterface,
                    public ConverterServiceInterface,
                    private FormatConverterInterface {
 public:
  IUnknown* FindInterface(const Guid& id) { return FindFace<ConverterServiceInterface>(this, id); }
  Result CreateObject(const Guid& classId, const Guid& interfaceId, void** out) override;
  Result CreateObjectByPath(const char*, const Guid&, void**) override { return kErrNoInterface; }

  /// Ends the open downloads.
  void Deliver();

  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<RefPtr<StreamInterface>> streams;

 private:
  FormatConverterInterface* Converter() override { return this; }
  int32_t HostVersion() override { return 0; }
  bool Convert(void* output, const void* input, uint32_t inputSize, uint32_t* outputSize) override;

  std::ostringstream log_;
  host::Transcript transcript_{log_, log_};
};

/// A document on a white surface of 100 by 100 pixels, one to the unit, which is repainted as a view would.
class Drawing {
 public:
  static constexpr int kSize = 100;
  static constexpr const char* kFolder = "http://site/art/";

  Drawing();
  /// Builds `content` inside an element "svg", and shows time 0.
  explicit Drawing(const std::string& content);
  ~Drawing();

  LoadStatus Load(std::span<const uint8_t> bytes);
  LoadStatus Load(std::string_view text);
  /// Builds `content` into the existing root.
  void Merge(const std::string& content);

  /// Steps to that time and draws what the document reports as changed.
  void Show(double seconds = 0);
  const TestSurface& Surface() const { return surface_; }
  uint32_t Pixel(int x, int y) const { return surface_.RgbAt(x, y); }
  /// The bounds of the pixels that are not white.
  IntRect InkedRect() const { return surface_.PaintedBounds(kWhite); }
  void ShowAfresh();
  /// The id of the element under the pixel; empty when there is none.
  std::string HitTest(int x, int y);

  RenderDriver& Driver() { return driver_; }

  /// Both go through reflection, by the element's id and a path below it.
  std::optional<std::string> Get(std::string_view id, const char* path);
  bool Set(std::string_view id, const char* path, const char* value);
  SvgNode* Find(std::string_view id) const { return root->GetIdMap()->Find(id); }

  RefPtr<ComObject<DrawingHost>> host = MakeComObject<DrawingHost>();
  CountedPtr<Doc> doc;
  CountedPtr<SvgRoot> root;
  IntRect extent;
  std::vector<std::string> limits;  ///< Those that were reported.

 private:
  void Paint();

  TestSurface surface_{kSize, kSize};
  RenderDevice device_;
  RenderDriver driver_;
};

}  // namespace reelpane
