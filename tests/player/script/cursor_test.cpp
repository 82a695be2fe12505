/*
 * Checks when a movie hides the pointer, with a host object that merely remembers the name of its
 * cursor. The script's calls reach the player, which sets the host's cursor property, and the test
 * notes the name after each step or move.
 */
#include "framework/elements/element_object.h"
#include "framework/elements/time_base.h"
#include "framework/host/host_object.h"
#include "player/script/script_tools.h"

namespace reelpane {
namespace {

/// A host that is its own scene element, and has nothing but a cursor.
class CursorHost : public KVQ_TimeBase, public HostObjectInterface {
 public:
  Result CreateObjectByPath(const char*, const Guid&, void**) override { return kErrNoInterface; }
  Result CreateObject(const Guid&, const Guid&, void**) override { return kErrNoInterface; }
  bool GetProperty(FourCC id, void* buffer, uint32_t size) override {
    // The number of characters copied serves as the answer, so success means that at least one was
    // written.
    return id == "curs"_cc && cursor.copy(static_cast<char*>(buffer), size);
  }
  // Accepts any property but keeps just the cursor's name, read as a null-terminated string.
  bool SetProperty(FourCC id, const void* buffer, uint32_t) override {
    if (id == "curs"_cc) cursor = static_cast<const char*>(buffer);
    return true;
  }

  std::string cursor = "Arrow";
};

TEST(Mouse, HidesTheCursorOnlyOverTheMovieAndAlwaysGivesItBack) {
  const auto host = MakeElement<CursorHost>();
  const auto call = [](const char* method) { return Actions().Run(MethodOf(Var("Mouse"), method)); };
  std::vector<std::string> cursors;
  {
    // The player lives in a block of its own, because its destruction while the cursor is hidden
    // is part of the test.
    MoviePlayer player(MovieBuilder().Do(call("hide")).ShowFrame().Do(call("show")).ShowFrame());
    player.Context().SetHost(host.Get());
    // The argument is there for its effect: the step or move has run by the time the lambda reads
    // the cursor.
    const auto note = [&](auto&&) { cursors.push_back(host->cursor); };
    note(player.Step());
    note(player.MoveTo(100, 100));
    note(player.MoveTo(101, 100));
    note(player.MoveTo(5, 5).Step());
    note(player.Step());
  }
  // Hiding has no effect until the pointer is over the movie, which still includes 100 but not
  // 101. The step at 5, 5 runs "show", and the last one is back in the first frame and hides
  // again.
  EXPECT_THAT(cursors, ElementsAre("Arrow", "KVQ_Invisible", "Arrow", "Arrow", "KVQ_Invisible"));
  EXPECT_EQ(host->cursor, "Arrow");
}

}  // namespace
}  // namespace reelpane
