// Usage: duktape-shell FILE.js
// Runs one script with Duktape, with a print() that writes its arguments as one line, as the MuJS shell does.
// Only the benchmarks use it, to time the same program in both.

#include <duktape.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

duk_ret_t Print(duk_context* context) {
  const duk_idx_t count = duk_get_top(context);
  for (duk_idx_t index = 0; index < count; ++index) {
    std::fputs(duk_safe_to_string(context, index), stdout);
    std::fputc(index + 1 < count ? ' ' : '\n', stdout);
  }
  if (count == 0) std::fputc('\n', stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: duktape-shell FILE.js\n";
    return 2;
  }
  std::ostringstream source;
  source << std::ifstream(argv[1]).rdbuf();

  duk_context* context = duk_create_heap_default();
  if (!context) return 1;
  duk_push_c_function(context, Print, DUK_VARARGS);
  duk_put_global_string(context, "print");
  const bool failed = duk_peval_string(context, source.str().c_str()) != 0;
  if (failed) std::cerr << duk_safe_to_string(context, -1) << '\n';
  duk_destroy_heap(context);
  return failed ? 1 : 0;
}
