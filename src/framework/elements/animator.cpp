/*
 * Keeps an animator's targets in two arrays matched by index: names_ holds the paths, and entries_
 * caches what each was last bound to. Queries by index go through ResolveTarget, which grows
 * entries_ when it is too short, reuses a binding whose name is unchanged and otherwise calls
 * Bind. Edits do not bind at once; they mark entries stale, and the next use compares names. The
 * property "trgt" and the reflected list nameList_ both work on these arrays, so entries_ may be
 * shorter than names_ or lag behind it at any moment.
 */
#include "framework/elements/animator.h"

#include <cinttypes>

#include "framework/host/element_finder.h"
#include "framework/host/host_object.h"
#include "framework/reflection/element_property.h"
#include "framework/reflection/property_path.h"
#include "framework/reflection/reflected_class.h"

namespace reelpane {
namespace {

// Serves both as the id of the property and as its type code.
constexpr FourCC kTarget = "trgt"_cc;

/// Begins the member name of a property that an element offers by four-character id alone.
constexpr const char* kWrapperName = "oldpropwrapper";

/// From this version of the scene description a name is trimmed, and may stand for an element itself.
constexpr int32_t kLooseTargetNamesFrom = 316;

constexpr const char* kWhiteSpace = " \t\n\r";

// Appends the last part of a target path: the reflected member's name if there is one, else a
// wrapper name such as "oldpropwrapper_abcd" for the code "abcd". The four letters must stay at
// the very end, because BindWrappedProperty reads the code back from the last four characters.
bool AppendMemberName(String& path, ElementInterface& element, FourCC code) {
  if (code == 0 || code == kNoPropertyId) return path.AppendFormat("%s_0000", kWrapperName);
  if (const PropertyRef property = ReflectFindMember(&element, code)) {
    return path.TryAppend(property.member->GetName());
  }
  const auto letters = FourCCName(code);
  return path.AppendFormat("%s_%c%c%c%c", kWrapperName, letters[0], letters[1], letters[2], letters[3]);
}

}  // namespace

IUnknown* KVQ_BaseAnimator::FindInterface(const Guid& id) {
  if (IUnknown* face = FindFace<AnimatorCoreInterface>(this, id)) return face;
  return KVQ_TimeBase::FindInterface(id);
}

ClassBinding KVQ_BaseAnimator::Reflect() {
  using namespace reflect;
  static const ClassInfoHolder kClass(this, "KVQ_BaseAnimator", Base<KVQ_TimeBase>(),
                                      Relation("Targets", &KVQ_BaseAnimator::nameList_));
  return kClass.Bind(this);
}

// The result is a bare void*, so each code must give a pointer already adjusted to the face that
// the caller will cast it to; the two bases lie at different addresses.
void* KVQ_BaseAnimator::CastByCode(FourCC code) {
  if (code == "anim"_cc) return static_cast<ElementInterface*>(this);
  if (code == "inim"_cc) return static_cast<AnimatorCoreInterface*>(this);
  return KVQ_TimeBase::CastByCode(code);
}

FourCC KVQ_BaseAnimator::PropertyIdAt(uint32_t index) {
  // The own property comes first and shifts the base's by one: index 1 here is index 0 there.
  // PropertyCount adds the matching 1.
  return index == 0 ? kTarget : KVQ_TimeBase::PropertyIdAt(index - 1);
}

FourCC KVQ_BaseAnimator::PropertyType(FourCC id) {
  return id == kTarget ? kTarget : KVQ_TimeBase::PropertyType(id);
}

uint32_t KVQ_BaseAnimator::PropertySize(FourCC id, uint32_t hint) {
  return id == kTarget ? sizeof(TargetValue) : KVQ_TimeBase::PropertySize(id, hint);
}

bool KVQ_BaseAnimator::HasProperty(FourCC id, uint32_t hint) {
  return id == kTarget || KVQ_TimeBase::HasProperty(id, hint);
}

bool KVQ_BaseAnimator::GetProperty(FourCC id, void* buffer, uint32_t size) {
  if (id != kTarget) return KVQ_TimeBase::GetProperty(id, buffer, size);
  if (!buffer || size != sizeof(TargetValue)) return false;
  auto& value = *static_cast<TargetValue*>(buffer);
  // The buffer must hold a constructed TargetValue. Its name is freed, but an element pointer
  // already in it is overwritten without a Release.
  value.name.Free();
  value.code = 0;
  value.element = Query<ElementInterface>(TargetElement(0), kPropertyOwnerId).Detach();
  // An empty list succeeds with a null element; a first target without an element fails.
  return value.element || TargetCount() == 0;
}

bool KVQ_BaseAnimator::SetProperty(FourCC id, const void* buffer, uint32_t size) {
  if (id != kTarget) return KVQ_TimeBase::SetProperty(id, buffer, size);
  if (!buffer || size != sizeof(TargetValue)) return false;
  const auto& value = *static_cast<const TargetValue*>(buffer);
  // The name in the value is ignored; the path is built from the element and the code.
  return WrapProperty(value.element, value.code);
}

void KVQ_BaseAnimator::Shutdown() {
  ReleaseContent();
  KVQ_TimeBase::Shutdown();
}

void KVQ_BaseAnimator::ReleaseContent() {
  // Drops the references held by the entries before Shutdown goes on to the base class.
  ClearTargets();
  Teardown();
}

void KVQ_BaseAnimator::Teardown() {
  ClearTargets();
  KVQ_TimeBase::Teardown();
}

bool KVQ_BaseAnimator::RemoveObject(IUnknown* object) {
  // Runs backwards because RemoveTarget moves the later targets down by one.
  for (uint32_t i = TargetCount(); i-- > 0;) {
    const PropertyRef property = ResolveTarget(i);
    // A target that cannot be bound belongs to nobody known, so it stays in the list.
    if (!property || !object) continue;
    // Compares identities, not faces: an object with several bases has several IUnknown addresses,
    // so `object` must be the pointer its QueryInterface gives for IUnknown. Wrapped properties
    // have no owner set and are matched by the second test, through their element.
    if ((property.owner && property.owner->GetOwnerUnknown() == object) ||
        QueryInterfaceNoRef(TargetElement(i), IUnknown::kId) == object) {
      RemoveTarget(i);
    }
  }
  return true;
}

void KVQ_BaseAnimator::ClearTargets() {
  names_.RemoveAll();
  entries_.RemoveAll();
}

bool KVQ_BaseAnimator::RemoveTarget(uint32_t index) {
  // Each array is checked on its own, since a target that was never resolved may have no entry
  // yet.
  if (names_.IsValidIndex(index)) names_.RemoveAt(static_cast<int32_t>(index));
  if (entries_.IsValidIndex(index)) entries_.RemoveAt(static_cast<int32_t>(index));
  MarkTargetsStale();
  return true;
}

void KVQ_BaseAnimator::MarkTargetsStale() {
  for (TargetEntry& entry : entries_) entry.stale = true;
}

FourCC KVQ_BaseAnimator::TargetPropertyId(uint32_t index) {
  const PropertyRef property = ResolveTarget(index);
  return property ? property.member->GetId() : 0;
}

ElementInterface* KVQ_BaseAnimator::TargetElement(uint32_t index) {
  // Called for its effect on the entry. The element may be known even when the property itself
  // could not be bound, so the returned reference is not tested.
  ResolveTarget(index);
  return names_.IsValidIndex(index) && entries_.IsValidIndex(index) ? entries_[index].element.Get() : nullptr;
}

bool KVQ_BaseAnimator::EnsureNamed(ElementInterface& element) {
  // A path begins with the element's name, so an empty one could not be written as a target.
  if (!element.NameString()->IsEmpty()) return true;
  String name;
  // The address keeps names of living elements apart: one at 0x1f40 becomes "generated_0x1f40".
  // Without a scene root this fails before the name is touched.
  return SceneRoot() && name.Format("generated_0x%" PRIxPTR, reinterpret_cast<uintptr_t>(&element)) &&
         element.SetName(name.Text()) && element.SetParent(SceneRoot());
}

bool KVQ_BaseAnimator::WrapProperty(ElementInterface* element, FourCC code) {
  String path;
  // Builds, for example, "lamp" + "." + "Watts" and appends it through nameList_, which also marks
  // the existing entries stale.
  if (!element || !EnsureNamed(*element) || !path.Assign(*element->NameString()) || !path.TryAppend('.') ||
      !AppendMemberName(path, *element, code) || !nameList_.InsertItem(path, TargetCount())) {
    return false;
  }
  // The new target is the last one. Binding it now, with the element at hand, spares a wrapped
  // name the search by name.
  if (!ResolveTarget(TargetCount() - 1, element)) return false;
  MarkTargetsStale();
  return true;
}

PropertyRef KVQ_BaseAnimator::ResolveTarget(uint32_t index, ElementInterface* element) {
  if (!names_.IsValidIndex(index)) return {};
  // New entries start out stale and unbound, so growing the array binds nothing yet.
  if (entries_.Count() < names_.Count() && !entries_.SetSize(names_.Count())) return {};
  TargetEntry& known = entries_[index];
  if (known.property && !known.stale) return known.property;

  String name = names_[index];
  if (GetVersion() >= kLooseTargetNamesFrom) name.Trim(kWhiteSpace);
  // Clearing the mark before the comparison makes the next call take the short way out if the name
  // turns out to be the same. A target without a property misses both shortcuts and is tried again
  // on each call.
  known.stale = false;
  if (known.property && known.resolvedName == name) return known.property;

  // Binding calls the host, which may edit the list.
  TargetEntry bound = Bind(std::move(name), element);
  // Copied before the swap, which leaves the old binding in `bound`. After Bind the reference
  // `known` may dangle, so the index is checked and looked up again. The old binding is released
  // when the function returns, with the new one already in place.
  const PropertyRef property = bound.property;
  if (entries_.IsValidIndex(index)) std::swap(entries_[index], bound);
  return property;
}

KVQ_BaseAnimator::TargetEntry KVQ_BaseAnimator::Bind(String name, ElementInterface* element) {
  TargetEntry entry{.resolvedName = std::move(name), .stale = false};
  const std::string_view text = entry.resolvedName;
  // The last dot splits element from property: in "lamp.oldpropwrapper_abcd" it is at 4, and the
  // tail starts with the wrapper name. Other nonempty names go to BindPath, and an empty one stays
  // unbound.
  const size_t dot = text.rfind('.');
  if (dot != text.npos && text.substr(dot + 1).starts_with(kWrapperName)) {
    BindWrappedProperty(entry, dot, element);
  } else if (!text.empty()) {
    BindPath(entry);
  }
  return entry;
}

// `name` views entry.resolvedName, which must not change while this runs. The wrapper prefix alone
// has 14 characters, so there are always four at the end to read as the code.
void KVQ_BaseAnimator::BindWrappedProperty(TargetEntry& entry, size_t dot, ElementInterface* element) {
  const std::string_view name = entry.resolvedName;
  entry.element = element ? element : FindSceneElement(name.substr(0, dot));
  const FourCC code = MakeFourCC(name.data() + name.size() - sizeof(FourCC));
  entry.property.member = CreateElementPropertyAccessor(code, entry.element.Get(), name.data() + dot + 1);
}

void KVQ_BaseAnimator::BindPath(TargetEntry& entry) {
  // Trims a copy, because resolvedName must stay as ResolveTarget compares it later. Older scene
  // versions keep their white space there but still bind the trimmed path.
  String path = entry.resolvedName;
  path.Trim(kWhiteSpace);
  entry.property = BindPropertyPath(SceneRoot(), path.Text());
  if (ObjectInfo* owner = entry.property.owner) {
    entry.element = Query<ElementInterface>(owner->GetOwnerUnknown(), kPropertyOwnerId);
    if (!entry.element) entry.owner = owner;
  } else if (entry.property && GetVersion() >= kLooseTargetNamesFrom &&
             entry.property.Type()->TypeCode() == "unkn"_cc) {
    entry.property.GetValue(&entry.element);
  }
}

RefPtr<ElementInterface> KVQ_BaseAnimator::FindSceneElement(std::string_view name) {
  HostObjectInterface* factory = SceneService() ? SceneService()->HostSceneObject() : nullptr;
  RefPtr<ElementFinderInterface> finder;
  if (!factory || Failed(factory->Create(finder)) || !finder) return nullptr;
  finder->SetScene(SceneService());
  // The view is a slice of the path without a terminator of its own, so a String is made from it.
  finder->SetName(String(name).Text());
  return finder->Find();
}

bool KVQ_BaseAnimator::TargetNameList::GetItem(String& item, uint32_t index) {
  return index < Count() && item.Assign(owner_.names_[index]);
}

bool KVQ_BaseAnimator::TargetNameList::InsertItem(const String& item, uint32_t index) {
  return Edited(owner_.names_.InsertAt(static_cast<int32_t>(index), item));
}

bool KVQ_BaseAnimator::TargetNameList::ReplaceItem(const String& item, uint32_t index) {
  if (index >= Count()) return false;
  // Writing the same name again succeeds without marking anything stale.
  return owner_.names_[index] == item || Edited(owner_.names_[index].Assign(item));
}

bool KVQ_BaseAnimator::TargetNameList::Remove(uint32_t index) {
  return index < Count() && Edited(owner_.names_.RemoveAt(static_cast<int32_t>(index)));
}

// Entries are not moved along with the names. After removing "a" from a, b, c, index 0 is named
// "b" but its entry still says "a"; the stale mark makes ResolveTarget notice the difference and
// bind again.
bool KVQ_BaseAnimator::TargetNameList::Edited(bool succeeded) {
  owner_.MarkTargetsStale();
  return succeeded;
}

}  // namespace reelpane
