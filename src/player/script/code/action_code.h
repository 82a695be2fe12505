#pragma once

#include <cstdint>

namespace reelpane {

/// The first byte of an action record. From kFirstWithOperands on, a length and operands follow it.
enum class ActionCode : uint8_t {
  kEnd = 0x00,
  kNextFrame = 0x04,
  kPrevFrame = 0x05,
  kPlay = 0x06,
  kStop = 0x07,
  kAdd = 0x0A,
  kSubtract = 0x0B,
  kMultiply = 0x0C,
  kDivide = 0x0D,
  kEquals = 0x0E,
  kLess = 0x0F,
  kAnd = 0x10,
  kOr = 0x11,
  kNot = 0x12,
  kStringEquals = 0x13,
  kStringLength = 0x14,
  kStringExtract = 0x15,
  kPop = 0x17,
  kToInteger = 0x18,
  kGetVariable = 0x1C,
  kSetVariable = 0x1D,
  kSetTarget2 = 0x20,
  kStringAdd = 0x21,
  kGetProperty = 0x22,
  kSetProperty = 0x23,
  kCloneSprite = 0x24,
  kRemoveSprite = 0x25,
  kTrace = 0x26,
  kStartDrag = 0x27,
  kEndDrag = 0x28,
  kStringLess = 0x29,
  kRandomNumber = 0x30,
  kCharToAscii = 0x32,
  kAsciiToChar = 0x33,
  kGetTime = 0x34,
  kDelete = 0x3A,
  kDelete2 = 0x3B,
  kDefineLocal = 0x3C,
  kCallFunction = 0x3D,
  kReturn = 0x3E,
  kModulo = 0x3F,
  kNewObject = 0x40,
  kDefineLocal2 = 0x41,
  kInitArray = 0x42,
  kInitObject = 0x43,
  kTypeOf = 0x44,
  kTargetPath = 0x45,
  kEnumerate = 0x46,
  kAdd2 = 0x47,
  kLess2 = 0x48,
  kEquals2 = 0x49,
  kToNumber = 0x4A,
  kToString = 0x4B,
  kPushDuplicate = 0x4C,
  kStackSwap = 0x4D,
  kGetMember = 0x4E,
  kSetMember = 0x4F,
  kIncrement = 0x50,
  kDecrement = 0x51,
  kCallMethod = 0x52,
  kNewMethod = 0x53,
  kInstanceOf = 0x54,
  kEnumerate2 = 0x55,
  kBitAnd = 0x60,
  kBitOr = 0x61,
  kBitXor = 0x62,
  kBitLShift = 0x63,
  kBitRShift = 0x64,
  kBitURShift = 0x65,
  kStrictEquals = 0x66,
  kGreater = 0x67,
  kStringGreater = 0x68,

  kFirstWithOperands = 0x80,
  kGotoFrame = 0x81,
  kGetUrl = 0x83,
  kStoreRegister = 0x87,
  kConstantPool = 0x88,
  kWaitForFrame = 0x8A,
  kSetTarget = 0x8B,
  kGoToLabel = 0x8C,
  kWaitForFrame2 = 0x8D,
  kWith = 0x94,
  kPush = 0x96,
  kJump = 0x99,
  kGetUrl2 = 0x9A,
  kDefineFunction = 0x9B,
  kIf = 0x9D,
  kCall = 0x9E,
  kGotoFrame2 = 0x9F,

  // Made by the decoder. In a file these codes mean nothing.
  kNothing = 0xA0,
  kCutShort,
  kPushConstant,
  kPushRegister,
  // Combined codes, each of which does the work of a common sequence when that is easy. Names are plain ones,
  // and numbers integers.
  kGetNamedVariable,                  ///< Push a name, GetVariable.
  kGetNamedMember,                    ///< Push a name, GetMember.
  kGetVariableMember,                 ///< Push a name, GetVariable, push a name, GetMember.
  kGetVariableElement,                ///< Push a name, GetVariable, push a name, GetVariable, GetMember.
  kPushThenVariable,                  ///< Push, push a name, GetVariable.
  kPushVariableThen,                  ///< Push a name, GetVariable, push.
  kIncrementVariable,                 ///< Push a name twice, GetVariable, Increment, SetVariable.
  kDecrementVariable,                 ///< Push a name twice, GetVariable, Decrement, SetVariable.
  kAddInteger,                        ///< Push a number, Add2.
  kSubtractInteger,                   ///< Push a number, Subtract.
  kMultiplyInteger,                   ///< Push a number, Multiply.
  kBitAndInteger,                     ///< Push a number, BitAnd.
  kLessInteger,                       ///< Push a number, Less2.
  kGreaterInteger,                    ///< Push a number, Greater.
  kEqualsInteger,                     ///< Push a number, Equals2.
  kBranchUnless,                      ///< Not, If.
  kBranchUnlessLess,                  ///< Less2, Not, If.
  kBranchUnlessLessThan,              ///< Push a number, Less2, Not, If.
  kBranchUnlessVariableLessThan,      ///< Push a name, GetVariable, push a number, Less2, Not, If.
  kBranchUnlessVariableLessVariable,  ///< Push a name, GetVariable, the same again, Less2, Not, If.
  kBranchUnlessVariableLessMember,  ///< Push a name, GetVariable, the four of kGetVariableMember, Less2, Not,
                                    ///< If.
  kAddSetMember,                    ///< Add2, SetMember.
  kAddSetVariable,                  ///< Add2, SetVariable.
  kIncrementVariableAndJump,        ///< kIncrementVariable, Jump.
  kDecrementVariableAndJump,        ///< kDecrementVariable, Jump.
  kSetVariableToVariable,   ///< Push a name, the two of kGetNamedVariable, SetVariable or DefineLocal.
  kSetVariableToMember,     ///< Push a name, the four of kGetVariableMember, SetVariable or DefineLocal.
  kSetVariableToElement,    ///< Push a name, the five of kGetVariableElement, SetVariable or DefineLocal.
  kPushVariableThenMember,  ///< Push a name, GetVariable, push, the four of kGetVariableMember.
  kAddMemberSetMember,      ///< The four of kGetVariableMember, Add2, SetMember.
};

}  // namespace reelpane
