/*
 * Evaluates script expressions and compares their printed form, in which strings stand in single
 * quotes, arrays in brackets, and a trailing i marks integer values. The rows of a table run in
 * one list, and some read variables that an earlier row has set. Array rows print the result
 * beside the array, to show whether a method changed it. The date tests fix the time zone, and
 * where needed the clock, so that their texts do not depend on the machine.
 */
#include "platform/time.h"
#include "player/script/script_tools.h"

namespace reelpane {
namespace {

TEST(GlobalFunctions, ParseTestAndEscape) {
  // Bytes above 127 are escaped as two UTF-8 bytes, so A9 becomes %C2%A9. Decoding takes only the
  // low six bits of the second byte, so %C3%69 gives E9 as %C3%A9 does. Malformed escapes and %00
  // vanish.
  ExpectValues({
      {CallOf("parseFloat", {"3.5x"}), "3.5"},
      {CallOf("parseFloat", {true}), "1"},
      {CallOf("parseFloat", {"true"}), "NaN"},
      {CallOf("parseInt", {"0x10"}), "16i"},
      {CallOf("parseInt", {".5"}), "NaN"},
      {CallOf("parseInt"), "0i"},
      {CallOf("isFinite", {kNaN}), "true"},
      {CallOf("isFinite", {-kInf}), "false"},
      {CallOf("isNaN", {"x"}), "true"},
      {CallOf("Boolean", {"2"}), "true"},
      {CallOf("updateAfterEvent"), "true"},
      {CallOf("escape", {"a +\xA9\xE9"}), "'a%20%2B%C2%A9%C3%A9'"},
      {CallOf("unescape", {"%41%C2%A9%C3%A9%C3%69"}), "'A\xA9\xE9\xE9'"},
      {CallOf("unescape", {"a%ZZb%00c%4"}), "'abc'"},
  });
}

TEST(Constructors, AndTheMethodsOfAnyValue) {
  // A single number given to Array is its length, with negative ones counting as 0, while two
  // numbers are elements. A radix of 1 is ignored.
  ExpectValues({
      {New("Number", {"2"}), "2"},
      {New("Number", {1, 2}), "0"},
      {New("boolean", {1}), "true"},
      {New("String", {1.5}), "'1.5'"},
      {New("Array", {3}), "[,,]"},
      {New("Array", {-3}), "[]"},
      {New("Array", {3, 4}), "[3,4]"},
      {Apply(kTypeOf, New("MovieClip")), "'movieclip'"},
      {MethodOf(New("Object", {5}), "valueOf"), "5i"},
      {MethodOf(ObjectOf({}), "toString", {16}), "'[object Object]'"},
      {MethodOf(255, "toString", {16}), "'ff'"},
      {MethodOf(-5, "toString", {16}), "'-5'"},
      {MethodOf(-255, "toString", {16}), "'-ff'"},
      {MethodOf(2.5, "toString", {1}), "'2.5'"},
      {MethodOf("12", "valueOf"), "12"},
      {MethodOf("_root", "valueOf"), "NaN"},  // The string's own method, not that of the clip it names.
      {MethodOf(true, "valueOf"), "true"},
  });
}

TEST(ArrayMethods, GiveTheirResultAndChangeTheArray) {
  // The result, then the array, which starts as a, b, c.
  const auto call = [](const char* method, const Actions::List& arguments = {}) {
    // The array is built anew for each row. The result is stored first, so the array printed after
    // it is already changed.
    return After(Actions().Set("a", ArrayOf({"a", "b", "c"})).Set("r", MethodOf(Var("a"), method, arguments)),
                 MethodOf(ArrayOf({Var("r"), Var("a")}), "join", {" "}));
  };
  // A negative splice start counts from the end and stops at 0, so INT32_MIN without a count
  // removes everything. A start past the end appends, and a negative count neither removes nor
  // inserts.
  ExpectValues({
      {call("concat", {Var("a"), 1}), "'a,b,c,a,b,c,1 a,b,c'"},
      {call("join", {""}), "'abc a,b,c'"},
      {call("pop"), "'c a,b'"},
      {call("push", {1, 2}), "'5 a,b,c,1,2'"},
      {call("shift"), "'a b,c'"},
      {call("unshift", {1, 2}), "'5 1,2,a,b,c'"},
      {call("unshift"), "'3 a,b,c'"},
      {call("reverse"), "'c,b,a c,b,a'"},
      {call("slice", {-2, 9}), "'b,c a,b,c'"},
      {call("slice", {-4}), "' a,b,c'"},
      {call("splice", {1, 1, "x", "y"}), "'b a,x,y,c'"},
      {call("splice", {-1}), "'c a,b'"},
      {call("splice", {INT32_MIN}), "'a,b,c '"},
      {call("splice", {9, 9, "x"}), "' a,b,c,x'"},
      {call("splice", {1, -1, "x"}), "' a,b,c'"},
      {call("splice", {1, 0}), "' a,b,c'"},
  });
}

TEST(ArrayMethods, SortACopyBySelection) {
  const Actions difference = Lambda({"x", "y"}, Actions().Return(Apply(kSubtract, Var("x"), Var("y"))));
  // Empties the array during the sort and always answers -1. All three values still come back,
  // because the sort works on a copy: picking the last candidate each time turns 0.75, 0.25, 0.5
  // into 0.5, 0.75, 0.25.
  const Actions shrinking = Lambda({}, Actions().SetMember(Var("a"), "length", 0).Return(-1));
  // The second and third rows use the array that the first one set, so their order matters.
  ExpectValues({
      {After(Actions().Set("a", ArrayOf({0.75, 0.25, 0.5})), MethodOf(Var("a"), "sort", {difference})),
       "[0.25,0.5,0.75]"},
      {Apply(kToString, Var("a")), "'0.75,0.25,0.5'"},
      {MethodOf(Var("a"), "sort", {shrinking}), "[0.5,0.75,0.25]"},
      {MethodOf(ArrayOf({"2.0", 2, 1}), "sort"), "[1,2,2.0]"},
  });
}

TEST(StringMethods, PickAndSearch) {
  const auto call = [](const char* method, const Actions::List& arguments = {}) {
    return MethodOf("hello", method, arguments);
  };
  // Characters are signed bytes: E9 reads as 233 - 256 = -23, and code 361 keeps its low byte 105,
  // an i. A code of 0 adds nothing. Without an argument indexOf looks for a comma. "a, b,c" split
  // at ", " prints like three items, so the next row checks that there are two.
  ExpectValues({
      {MethodOf(Var("String"), "fromCharCode", {72, 0, 256 + 105}), "'Hi'"},
      {call("charAt", {1}), "'e'"},
      {call("charAt", {INT32_MAX}), "''"},
      {MethodOf("\xE9", "charCodeAt"), "-23i"},
      {call("charCodeAt", {5}), "0i"},
      {call("charCodeAt", {-1}), "NaN"},
      {call("concat", {1, 2}), "'hello1'"},
      {call("indexOf", {"lo"}), "3i"},
      {call("indexOf", {"l", 3}), "3i"},
      {call("indexOf", {"", 5}), "-1i"},
      {MethodOf("a,b", "indexOf"), "1i"},
      {call("lastIndexOf", {"l"}), "3i"},
      {call("lastIndexOf", {"l", 1}), "-1i"},
      {call("slice", {3, 1}), "'ll'"},
      {call("slice", {-2}), "'lo'"},
      {call("slice", {1, -1}), "'ell'"},
      {call("slice", {3, -4}), "''"},
      {call("substring", {3, -1}), "'hel'"},
      {call("substr", {-3, 2}), "'ll'"},
      {call("substr", {1, INT32_MAX}), "'ello'"},
      {MethodOf("a\xE9Z", "toUpperCase"), "'A\xE9Z'"},
      {MethodOf("AZ", "toLowerCase"), "'az'"},
      {MethodOf("a,b,,", "split", {","}), "[a,b,]"},
      {MethodOf("a, b,c", "split", {", "}), "[a,b,c]"},
      {MemberOf(MethodOf("a, b,c", "split", {", "}), "length"), "2i"},
      {call("split", {"", 3}), "[h,e,l]"},
      {call("split"), "[hello]"},
      {MemberOf(MethodOf("", "split", {","}), "length"), "0i"},
  });
}

TEST(MathMethods, RoundAwayFromZeroAndNeedTheirArguments) {
  const auto call = [](const char* method, const Actions::List& arguments = {}) {
    return MethodOf(Var("Math"), method, arguments);
  };
  // max passes over a NaN in first place, but min gives NaN when it comes second. A missing
  // argument makes pow NaN.
  ExpectValues({
      {call("abs", {0}), "0"},
      {call("round", {0}), "0"},
      {call("round", {-2.5}), "-3"},
      {call("ceil", {1.1}), "2"},
      {call("max", {kNaN, 3}), "3"},
      {call("min", {3, kNaN}), "NaN"},
      {call("pow", {2}), "NaN"},
      {call("atan2", {kInf, -kInf}), "2.35619449019234"},
      {call("floor", {call("random")}), "0"},
  });
}

class Dates : public testing::Test {
 protected:
  Dates() { Time::SetZoneOffsetMinutes(300); }
  ~Dates() override {
    // Zone and clock are shared by the whole process, so both overrides are removed for the tests
    // that follow.
    Time::SetZoneOffsetMinutes(std::nullopt);
    Time::SetUniversalNow(std::nullopt);
  }

  /// The local date after one setter was applied to the last second but one of January 2004.
  static Actions Changed(const char* setter, const Actions::List& arguments) {
    return After(Actions()
                     .Set("d", New("Date", {2004, 0, 31, 23, 59, 58, 500}))
                     .Run(MethodOf(Var("d"), setter, arguments)),
                 Apply(kToString, Var("d")));
  }
};

TEST_F(Dates, HaveLocalAndUniversalFields) {
  // This is 03:04:05.006 on March 1, 2004 in universal time. Five hours earlier it is still
  // February 29, so the local and universal fields differ in month, date, weekday and hour.
  Time::SetUniversalNow(1078110245006);
  const auto get = [](const std::string& prefix) {
    Actions::List fields;
    for (const char* field :
         {"FullYear", "Month", "Date", "Day", "Hours", "Minutes", "Seconds", "Milliseconds"}) {
      fields.push_back(MethodOf(New("Date"), prefix + field));
    }
    return ArrayOf(fields);
  };
  ExpectValues({
      {get("get"), "[2004,1,29,0,22,4,5,6]"},
      {get("getUTC"), "[2004,2,1,1,3,4,5,6]"},
      {MethodOf(New("Date"), "getYear"), "104i"},
      {MethodOf(New("Date"), "getTimezoneOffset"), "300i"},
      {MethodOf(New("Date", {1970, 0}), "valueOf"), "18000000"},
      {MethodOf(New("Date", {-1}), "getUTCFullYear"), "1969i"},
      {CallOf("Date"), "'Sun Feb 29 22:04:05 2004\n'"},
      {MethodOf(Var("Date"), "UTC", {1970, 0, 2}), "86400000"},
      {MethodOf(Var("Date"), "getTime"), "NaN"},
  });
}

TEST_F(Dates, EveryFieldCarriesBothWays) {
  // A day that the month lacks runs over: February 31, 2004 becomes March 2. Day 0 is the last of
  // the month before, so -1 gives December 30. setHours ignores its second argument here, as the
  // minutes stay 59. The UTC setters work on 04:59:58 of February 1, so 121 minutes lead to
  // 06:01:58, or 01:01:58 local time.
  ExpectValues({
      {Changed("setMonth", {1}), "'Tue Mar 02 23:59:58 GMT-0500 2004'"},
      {Changed("setMonth", {13, 29}), "'Tue Mar 01 23:59:58 GMT-0500 2005'"},
      {Changed("setMonth", {-1}), "'Wed Dec 31 23:59:58 GMT-0500 2003'"},
      {Changed("setDate", {-1}), "'Tue Dec 30 23:59:58 GMT-0500 2003'"},
      {Changed("setHours", {-1, 30}), "'Fri Jan 30 23:59:58 GMT-0500 2004'"},
      {Changed("setMilliseconds", {2500}), "'Sun Feb 01 00:00:00 GMT-0500 2004'"},
      {Changed("setUTCMinutes", {121}), "'Sun Feb 01 01:01:58 GMT-0500 2004'"},
      {Changed("setYear", {99}), "'Sun Jan 31 23:59:58 GMT-0500 1999'"},
      {Changed("setUTCFullYear", {2000, 0, 1}), "'Fri Dec 31 23:59:58 GMT-0500 1999'"},
      {Changed("setTime", {0}), "'Wed Dec 31 19:00:00 GMT-0500 1969'"},
      {Changed("setTime", {1e300}), "'Sat Dec 31 19:00:00 GMT-0500 32766'"},
      {Changed("setFullYear", {INT32_MIN, INT32_MIN, INT32_MIN}), "'Sat Jan 01 00:00:00 GMT-0500 0000'"},
  });
}

TEST_F(Dates, EasternZonesHaveAPlus) {
  // The offset counts minutes west of universal time, so -90 lies east. The clock moves by the
  // full 90 minutes, while the printed zone shows whole hours only.
  Time::SetZoneOffsetMinutes(-90);
  ExpectValues({{MethodOf(New("Date", {0}), "toString"), "'Thu Jan 01 01:30:00 GMT+0100 1970'"}});
}

}  // namespace
}  // namespace reelpane
