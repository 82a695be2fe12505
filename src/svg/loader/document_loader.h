#pragma once

#include <span>
#include <vector>

#include "player/swf/movie_loader.h"
#include "svg/loader/tree_builder.h"

namespace reelpane {

/// Builds one drawing into a document, from markup, from gzip-compressed markup, or from the host's own
/// compressed format. The tree belongs to the document and outlives the loader.
class SvgDocumentLoader {
 public:
  /// Starts with a document and an id map of its own.
  SvgDocumentLoader();

  /// The factory of the XML parser and of the streams of images, and the converter service.
  void SetServices(HostObjectInterface* services) { build_.services = services; }
  /// Builds into `doc` in place of the loader's own, and gives it a script context if it has none.
  void SetRootDoc(Doc* doc);
  Doc* GetRootInterface() const { return build_.rootDoc.Get(); }
  /// Each shape takes a character id, counting up from here.
  void SetFirstCharacterId(int32_t id) { build_.nextCharacterId = id; }
  void SetFontKey(std::string_view key) { build_.fontKey = key; }
  void SetBaseUrl(std::string_view url) { build_.baseUrl = url; }
  /// What the host's parser calls the markup when it finds a fault in it: its URL, as a rule.
  void SetTitle(std::string_view title) { title_ = title; }

  /// In merge mode elements are added to this root, and those with known ids update their nodes.
  void SetExistingRoot(SvgRoot* root);
  void SetMergeMode(bool merge) { build_.mergeMode = merge; }

  /// Appends to the content. False, and the load will fail, when that exceeds kMaxSvgBytes.
  bool SetData(std::span<const uint8_t> bytes);
  /// Markup without an element "svg" at its top counts as complete, but gives no root.
  LoadStatus Load();
  /// Builds the first element "svg" among the children of `document`, and runs its first time step.
  bool BuildFromXml(const XmlNodeInterface* document);

  /// The root that was built or given, or null.
  SvgRoot* GetExistingRoot() const { return build_.root.Get(); }
  /// The root's size or else as far as the content reaches. False without a root.
  bool GetExtentTwips(IntRect& twips) const;

 private:
  /// Both replace `data_` by what it packs.
  bool Unpack();
  bool Convert();
  bool ParseAndBuild();

  SvgBuild build_;
  std::vector<uint8_t> data_;
  std::string title_ = "Untitled";
  bool isTooLarge_ = false;
};

}  // namespace reelpane
