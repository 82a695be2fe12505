/*
 * Fills a table of built-ins and marks its names reserved, which Find requires before it searches.
 */
#include "player/script/builtins/builtins.h"

namespace reelpane {

BuiltinTable::BuiltinTable(std::initializer_list<Builtin> rows) : rows_(rows) {
  for (const Builtin& row : rows_) row.name.MarkReserved();
}

void PrepareBuiltins() {
  // Calling each function makes its table; the returned reference is not needed.
  for (auto table : {GlobalFunctions, ArrayMethods, StringMethods, MathMethods, DateMethods, MovieClipMethods,
                     ColorMethods, KeyMethods, MouseMethods, ArgumentsMethods, ObjectMethods, ValueMethods,
                     Constructors}) {
    table();
  }
}

}  // namespace reelpane
