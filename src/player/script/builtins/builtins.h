#pragma once

#include <initializer_list>
#include <vector>

#include "player/script/script_stack.h"

// There are no prototypes: the kind of a value selects a fixed table of methods.

namespace reelpane {

class ScriptActivation;

struct BuiltinCall {
  ScriptActivation& scope;
  const ScriptValue& self;  ///< Undefined for a global function.
  const Arguments& args;
};

struct Builtin {
  ScriptString name;
  ScriptValue (*run)(const BuiltinCall& call);
  size_t minArguments = 0;
};

/// Built-ins by name, whatever its letter case.
class BuiltinTable {
 public:
  BuiltinTable(std::initializer_list<Builtin> rows);

  const Builtin* Find(const ScriptString& name) const {
    if (!name.IsReserved()) return nullptr;
    for (const Builtin& row : rows_) {
      if (row.name.GetKey() == name.GetKey()) return &row;
    }
    return nullptr;
  }

 private:
  std::vector<Builtin> rows_;
};

/// Makes the tables below while script memory is sure to have room for their names.
void PrepareBuiltins();

/// With fewer than its minimum of arguments, a global function leaves the call to the script's own.
const BuiltinTable& GlobalFunctions();

const BuiltinTable& ArrayMethods();
const BuiltinTable& StringMethods();
/// With fewer than its minimum of arguments, a method gives NaN.
const BuiltinTable& MathMethods();
const BuiltinTable& DateMethods();
/// They run with the clip as the current target.
const BuiltinTable& MovieClipMethods();
const BuiltinTable& ColorMethods();
const BuiltinTable& KeyMethods();
const BuiltinTable& MouseMethods();
const BuiltinTable& ArgumentsMethods();
const BuiltinTable& ObjectMethods();
/// Those of every value, where its own kind has no method of the name.
const BuiltinTable& ValueMethods();

/// The classes that the new operator knows.
const BuiltinTable& Constructors();
ScriptValue ConstructDate(const BuiltinCall& call);
/// The global "key", with its constants.
ScriptValue MakeKeyObject();

}  // namespace reelpane
