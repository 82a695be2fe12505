#pragma once

#include <memory>
#include <optional>

#include "component/content.h"
#include "component/content_type.h"
#include "component/download.h"
#include "component/zoom/zoom_controller.h"
#include "framework/elements/animator.h"
#include "framework/host/events.h"
#include "framework/host/render_target.h"
#include "framework/host/renderer_tool.h"
#include "framework/host/scripting.h"
#include "graphics/text/font_manager.h"
#include "player/core/work_budget.h"
#include "player/render/render_driver.h"

namespace reelpane {

class DibSurface;
class SvgDOM;
class SvgDocumentLoader;
class SvgRoot;
class SvgShape;
class TimeBaseObject;
struct CommandLine;

/// What the user did, in the numbering that the player and a drawing's handlers share.
enum class UserInput : int32_t { kNone, kMove, kPress, kRelease, kEnter, kLeave, kClick, kKeyDown, kKeyUp };

/// A device without a target, or null when memory is short.
RefPtr<RenderDevice> CreateRenderDevice();

/// A movie or a drawing as an element of the host's scene. It downloads the content, advances it with its
/// time base, draws it through the zoom and pan transform, and carries events in and commands out.
class ReelpaneView : public KVQ_BaseAnimator,
                     public RendererAttachInterface,
                     public EventTargetInterface,
                     private HostCallback {
 public:
  ReelpaneView();
  ~ReelpaneView() override;

  uint32_t AddRef() override = 0;
  uint32_t Release() override = 0;

  // Its life in the scene: view.cpp.

  IUnknown* FindInterface(const Guid& id) override;
  ClassBinding Reflect() override;
  Result ConnectServices(HostObjectInterface* host) override;
  bool SetVersion(int32_t version) override;
  void Reconnect() override;
  void ResetTimeService() override;
  bool SetTime(float seconds) override;
  /// Takes effect on the next Tick, except that a view that has just drawn is deactivated at once.
  bool SetActive(bool active) override;
  void Teardown() override;
  void Shutdown() override;

  /// Both are null while there is no content.
  Doc* PlayerControl() const { return content_ ? content_->player.Get() : nullptr; }
  ScriptContext* PlayerScriptContext() const {
    return content_ ? content_->player->GetScriptContext() : nullptr;
  }

  // Properties: view_properties.cpp. The zoom controller is asked first, and the base class last.

  uint32_t PropertyCount() override;
  FourCC PropertyIdAt(uint32_t index) override;
  FourCC PropertyType(FourCC id) override;
  uint32_t PropertySize(FourCC id, uint32_t hint) override;
  bool HasProperty(FourCC id, uint32_t hint) override;
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override;
  bool SetProperty(FourCC id, const void* buffer, uint32_t size) override;

  // Loading: view_loading.cpp.

  /// Takes the messages of its own streams. For the kind of a RenderDevice, a MovieLoader or a RenderDriver
  /// it stores a new one, with a reference, where `argument` points.
  bool HandleMessage(IUnknown* sender, FourCC code, uintptr_t argument, uint32_t size) override;
  bool AttachRenderer(const XmlNodeInterface* document, RendererHostInterface* host) override;

  // Frames: view_drawing.cpp.

  /// Advances the content and reports what changed. It draws only into a texture or the layer cache.
  bool Tick(RenderTarget* target, float hostTime) override;
  /// Draws the target's update rectangle.
  bool Render(RenderTarget* target, float hostTime, RenderMode mode) override;

  // Events: view_events.cpp.

  Result HandleEvent(ScriptObjectInterface* arguments, SceneServiceInterface* scene) override;
  Result RegisterEventTarget(EventTargetContainerInterface* container) override;

 protected:
  /// The member lookup, for a name that begins "SWF." and is no member yet: see VariableBridge.
  bool FindMovieVariable(MemberQuery& members, MemberSink& sink, const char* name);

 private:
  /// Brackets a call from the host that may run content. The host can release the view during a command,
  /// so it holds the view; and it gives the call fresh budgets for script, timelines and paint.
  class HostCall {
   public:
    explicit HostCall(ReelpaneView& view) : view_(&view), work_(view.reserve_) { view.RenewPaintBudget(); }
    ~HostCall() { view_->RenewPaintBudget(); }

   private:
    RefPtr<ReelpaneView> view_;
    WorkBudget::Scope work_;
  };

  /// Where a frame goes: a texture's pixels, or the render target's.
  struct Destination {
    PixelBuffer* surface = nullptr;
    TextureInterface* texture = nullptr;
    IntRect bounds;
  };

  enum class Pass { kTick, kRender };

  // view.cpp
  bool ApplyActivation(bool active);
  bool HasRenderClass();
  void RenewPaintBudget();
  bool PostHostEvent(const char* prefix);
  void ReportDirtyRect(const IntRect& rect);
  bool GetSvgDom(RefPtr<ObjectInterface>& dom);

  // view_properties.cpp
  const String* TextProperty(FourCC id) const;
  int32_t IntegerProperty(FourCC id);
  bool SetTextProperty(FourCC id, const String& text);
  void SetIntegerProperty(FourCC id, int32_t value);
  bool AssignByPath(const String& assignment);
  void SetOpacity(float opacity);
  void SetFillBackground(bool fill);
  void SetPreload(bool preload);

  // view_loading.cpp
  bool SetPath(const String& text);
  bool SetFont(const String& text);
  bool SetUrl(Download& download, const String& text);
  void StartDownload(Download& download);
  void StartPendingDownloads();
  bool OnStreamData(Download& download, uint32_t count);
  bool OnStreamEnd(Download& download);
  void FeedMovieLoader();
  void AdoptPlayer(Doc& player);
  void ConfigurePlayer();
  void DropPlayer();
  bool BuildVectorDocument(const XmlNodeInterface* document);
  bool LoadVectorDocument(SvgDocumentLoader& loader, const XmlNodeInterface* document);

  // view_drawing.cpp
  bool CreateRenderObjects();
  TextureInterface* TargetTexture(uint32_t index);
  std::optional<Destination> ResolveSurfaces(RenderTarget* target);
  void UpdateViewTransform(RenderTarget* target, float time);
  void UpdateLayerCache(const PixelBuffer& surface);
  bool SetDeviceTarget(const PixelBuffer& pixels);
  bool AimDevice(const Destination& destination);
  TextureInterface* BackdropTexture(const Destination& destination);
  bool CopyBackdrop(TextureInterface& backdrop, PixelBuffer& surface);
  bool UpdateAndDraw(RenderTarget* target, float time, Pass pass);
  void DrawIntoLayerCache(const IntRect& area);
  bool DrawArea(const IntRect& area);
  bool DrawOnTarget(RenderTarget& target);

  // view_events.cpp
  bool SendPlayerInput(UserInput input, int32_t x, int32_t y);
  void SendSvgInput(UserInput input, int32_t x, int32_t y);
  Result Command(Doc* timeline, std::string_view text) override;
  Result RunScriptCommand(CommandTargetInterface& target, const CommandLine& line, ScriptLanguage language);
  Result SendMessageCommand(CommandTargetInterface& target, const CommandLine& line);

  // view_svg_handlers.cpp
  SvgShape* FindSvgHandlerShape(UserInput input);
  bool RunSvgHandler(SvgShape* shape, UserInput input, int32_t x, int32_t y);

  FontManager::Use fonts_;  ///< First, so that it outlives the content.

  // The host.
  RefPtr<HostObjectInterface> host_;
  RefPtr<SceneServiceInterface> scene_;
  RefPtr<RendererToolInterface> rendererTool_;
  RefPtr<PageScriptEngineInterface> scriptEngine_;
  RefPtr<TimeBaseObject> timeSource_;

  // Settings.
  String baseUrl_;
  int32_t childMode_ = -1;
  int32_t composeMode_ = 0;  ///< Not 0: the second target's texture lies behind the content.
  int32_t quality_ = 1;
  float opacity_ = 1;
  uint8_t loop_ = 0;
  uint8_t clip_ = 1;  ///< Kept for the host; nothing here reads it.
  bool useDirtyRects_ = true;
  bool useLayerCache_ = false;
  bool fillBackground_ = false;
  bool preload_ = true;
  uint32_t assignmentDepth_ = 0;

  // Loading.
  Download movie_;
  Download font_;
  ContentType contentType_ = ContentType::kUnknown;
  bool newContent_ = false;  ///< The next bytes replace the player.
  bool loaded_ = false;      ///< The load events are due.
  uint32_t drawingsBuilt_ = 0;

  // The content, and all that must go with it.
  CountedPtr<Content> content_;
  CountedPtr<SvgRoot> vectorRoot_;
  CountedPtr<SvgShape> hovered_;
  RefPtr<SvgDOM> svgDom_;
  DynArray<String> bridgeNames_;

  // Drawing.
  ZoomController zoom_;
  const std::shared_ptr<WorkReserve> reserve_ = std::make_shared<WorkReserve>();
  RefPtr<RenderDevice> device_;
  CountedPtr<RenderDriver> driver_;
  std::unique_ptr<DibSurface> layerCache_;
  IntRect dirty_;  ///< What the next frame must draw again and report.
  std::optional<bool> pendingActivation_;
  bool renderObjectsReady_ = false;
  bool drawnOnce_ = false;  ///< A Tick has prepared the next Render.
  bool emptyTarget_ = false;
};

}  // namespace reelpane
