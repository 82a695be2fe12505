#pragma once

#include <string>

#include "framework/host/host_object.h"
#include "framework/host/xml.h"
#include "player/doc/doc.h"
#include "svg/core/svg_root.h"

namespace reelpane {

class SvgImage;
class SvgUse;
struct SvgElement;

/// What a build is given, and what it leaves behind.
struct SvgBuild {
  RefPtr<HostObjectInterface> services;
  std::string baseUrl;  ///< Of images.
  std::string fontKey;
  CountedPtr<Doc> rootDoc;
  CountedPtr<SvgIdMap> idMap;
  CountedPtr<SvgRoot> root;
  bool mergeMode = false;  ///< Builds into `root`, and reuses the nodes whose ids it meets again.
  int32_t nextCharacterId = 0;
};

/// Makes nodes of parsed markup, depth first, and hangs them in the display tree of the build's document.
/// An element that cannot be built costs only itself and its children, and a bad attribute only itself.
class SvgTreeBuilder {
 public:
  explicit SvgTreeBuilder(SvgBuild& build) : build_(build) {}

  /// Builds the element "svg" and everything in it. False when there is no root afterwards.
  bool BuildRoot(const XmlNodeInterface& svg);

 private:
  void BuildChildren(const XmlNodeInterface& xml, SvgNode& parent, int depth);
  void BuildElement(const XmlNodeInterface& xml, SvgNode& parent, int depth);
  CountedPtr<SvgNode> CreateNode(const SvgElement& element, SvgNode* parent);
  SvgNode* FindReusableNode(const SvgElement& element, std::string_view id) const;

  void ReadAttach(const XmlNodeInterface& xml);
  void ReadImageHref(const XmlNodeInterface& xml, SvgImage& image);
  void ReadUseHref(const XmlNodeInterface& xml, SvgUse& use);

  SvgBuild& build_;
  WeakPtr<DisplayInstance> attachTarget_;  ///< Takes the next new node in place of its parent.
  int nodeCount_ = 0;
  int loadCount_ = 0;
  int attachCount_ = 0;
};

}  // namespace reelpane
