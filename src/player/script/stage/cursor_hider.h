#pragma once

#include <string>

#include "framework/host/host_object.h"

namespace reelpane {

/// Hides the host's cursor while a script wants that and the pointer is over the movie.
class CursorHider {
 public:
  ~CursorHider() { Show(); }

  void SetHost(HostObjectInterface* host);
  /// Mouse.hide and Mouse.show.
  void Resume();
  void Suspend();
  void SetOver(bool over);

 private:
  void Hide();
  void Show();

  RefPtr<HostObjectInterface> host_;
  std::string saved_;  ///< The host's own cursor, while it is hidden.
  bool hidden_ = false;
  bool suspended_ = true;
  bool over_ = false;
};

}  // namespace reelpane
