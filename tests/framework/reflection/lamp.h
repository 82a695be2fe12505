/*
 * Supplies the objects that the reflection tests work on. Each class lists its members in Reflect,
 * in a static table that is built on the first call and bound to the current object on every call.
 * A Lamp inherits from Fixture, embeds a Dimmer as a part and can refer to a further object
 * through plug, so one name can have several sources. Requests enter at Fixture::Dispatch, which
 * passes them to ClassDispatch and so to the handlers in the tables.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/com/object_interface.h"
#include "framework/reflection/property_path.h"
#include "framework/reflection/reflected_class.h"

// A small family of reflected classes that uses every kind of row.

namespace reelpane::lamps {

using namespace reflect;

template <typename T>
struct List final : CollectionOf<T> {
  uint32_t Count() override { return static_cast<uint32_t>(items.size()); }
  // The index must be below Count(), since at() throws otherwise.
  bool GetItem(T& item, uint32_t index) override { return item = items.at(index), true; }
  bool InsertItem(const T& item, uint32_t index) override {
    return items.insert(items.begin() + index, item), true;
  }
  bool ReplaceItem(const T& item, uint32_t index) override { return items.at(index) = item, true; }
  bool SetItems(std::span<const T> all) override { return items = std::vector(all.begin(), all.end()), true; }
  bool SetCount(uint32_t count) override { return items.resize(count), true; }
  // The pointer is borrowed from the vector and goes stale once an insertion or resize reallocates
  // it.
  void* Data() override { return items.empty() ? nullptr : items.data(); }

  std::vector<T> items;
};

struct Fixture : ObjectInterface, Reflected {
  IUnknown* FindInterface(const Guid& id) { return FindFace<ObjectInterface>(this, id); }
  bool Dispatch(void* out, FourCC selector, uintptr_t argument, uint32_t flags) override {
    return ClassDispatch(out, selector, argument, flags);
  }
  IUnknown* OwnerFace() override { return this; }
  ClassBinding Reflect() override {
    static const ClassInfoHolder kClass(this, "Fixture", Field("Watts", &Fixture::ratedWatts),
                                        Field("Height", &Fixture::height, "high"_cc),
                                        Method("Describe", &Fixture::Describe), Handler(&Fixture::Handle));
    return kClass.Bind(this);
  }

  virtual String Describe() { return String("fixture"); }
  // An empty std::function throws when called, so it is tested first. False means that the request
  // was not handled.
  bool Handle(void*, FourCC selector, uintptr_t, uint32_t) { return onRequest && onRequest(selector); }

  int32_t ratedWatts = 100;
  float height = 2;
  std::function<bool(FourCC)> onRequest;
};

struct Dimmer final : Reflected {
  // The pointer is not counted. The dimmer lives inside its lamp, and a counted reference would
  // keep the lamp alive for good.
  explicit Dimmer(IUnknown* lamp) : lamp(lamp) {}
  IUnknown* OwnerFace() override { return lamp; }
  ClassBinding Reflect() override {
    // The class is called "Knob" while Lamp names the part "Dimmer", so tests can tell the two
    // qualifiers apart.
    static const ClassInfoHolder kClass(
        this, "Knob", Field("Level", &Dimmer::level), Field("Lit", &Dimmer::lit),
        Handler([](Dimmer&, void*, FourCC selector, uintptr_t, uint32_t) { return selector == "dim_"_cc; }));
    return kClass.Bind(this);
  }

  IUnknown* lamp;
  float level = 0.5;
  bool lit = false;
};

/// Comes first among Lamp's bases, so that a Lamp and its Fixture have different addresses.
struct Shade {
  virtual void Tilt() {}
  Matrix34 transform;
};

struct Lamp : Shade, Fixture {
  ClassBinding Reflect() override {
    // The order of the rows matters: tests expect properties to be listed in it, and the generated
    // id of Watts to follow that of Lit. Serial has a getter and no setter, which makes it
    // read-only.
    static const ClassInfoHolder kClass(
        this, "Lamp", Base<Fixture>(), Part("Dimmer", &Lamp::dimmer), ReferencedPart("Plug", &Lamp::plug),
        Field("Lit", &Lamp::lit), Accessor("Watts", &Lamp::watts, &Lamp::SetWatts),
        Property("Label", &Lamp::GetLabel, &Lamp::SetLabel), Property("Serial", [](Lamp&) { return 42; }),
        Field("Transform", &Lamp::transform), Field("Next", &Lamp::next), Relation("Spots", &Lamp::spots),
        Relation("Others", &Lamp::others), Method("Mark", &Lamp::Mark),
        Method("Self", [](Lamp& lamp) -> ObjectInterface* { return &lamp; }));
    return kClass.Bind(this);
  }

  String Describe() override { return String("lamp"); }
  // A negative value is refused before the assignment, so watts keeps its old value.
  bool SetWatts(int32_t value) { return value >= 0 && (watts = value, true); }
  bool GetLabel(String& out) const { return out.Assign(label); }
  void SetLabel(const String* text) { label = *text; }
  // The parameters are a C string, a String pointer and a point by value, so that a call needs a
  // different conversion for each. With "7", "at" and {1, 2} the label becomes "7 at 2".
  bool Mark(const char* prefix, const String* text, Point2 at) {
    return label.Format("%s %s %g", prefix, text->Text(), at.y);
  }

  Dimmer dimmer{static_cast<Fixture*>(this)};
  RefPtr<IUnknown> plug;
  bool lit = false;
  int32_t watts = 60;
  String label;
  RefPtr<ObjectInterface> next;
  List<Point2> spots;
  List<RefPtr<ObjectInterface>> others;
};

/// The property's text form, or "fails".
inline std::string TextOf(const PropertyRef& property) {
  String text;
  return property.GetValue(&text) ? text.Text() : "fails";
}

/// Gives each test a lamp, and checks that it leaves no lock on the module.
class LampTest : public testing::Test {
 protected:
  ~LampTest() override {
    // Members are destroyed after this body has run, so the lamp has to be let go by hand before
    // the locks are counted.
    lamp = nullptr;
    EXPECT_EQ(ModuleLock::Count(), locksBefore_);
  }

  PropertyRef Find(const char* name) { return FindPropertyRef(info, name); }

 private:
  // Declared before lamp, and therefore initialised before the lamp can add a lock of its own.
  const int32_t locksBefore_ = ModuleLock::Count();

 protected:
  RefPtr<ComObject<Lamp>> lamp = MakeComObject<Lamp>();
  ObjectInfo* info = GetObjectInfo(lamp);
};

}  // namespace reelpane::lamps
