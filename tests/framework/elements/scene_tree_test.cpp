/*
 * Tests the tree of scene nodes, in which a parent's child list and the child's list of parents
 * must agree after an edit. The same lists are changed through node methods, reflected arrays and
 * the chld property, and the tests compare both ends after each route. Calls by method name travel
 * over these links. An element without a node of its own can still become a child, through a
 * wrapper that passes its work on to the element.
 */
#include "framework/elements/scene_test.h"
#include "framework/reflection/property_path.h"
#include "framework/reflection/reflected_class.h"

namespace reelpane {
namespace {

using SceneTree = SceneTest;
using testing::ElementsAre;

RefPtr<SceneNodeInterface> NodeOf(const RefPtr<ElementInterface>& element) {
  return Query<SceneNodeInterface>(element.Get());
}

TEST_F(SceneTree, RefusesCyclesAndNull) {
  const auto top = scene->Make(), middle = scene->Make(), leaf = scene->Make();
  ASSERT_TRUE(top->AddChild(middle.Get(), nullptr));
  ASSERT_TRUE(middle->AddChild(leaf.Get(), nullptr));
  EXPECT_FALSE(leaf->AddChild(top.Get(), nullptr));
  EXPECT_FALSE(NodeOf(leaf)->AppendChild(NodeOf(leaf).Get()));
  EXPECT_FALSE(NodeOf(leaf)->AppendChild(nullptr));
  // The sum is 0 only if the refused calls left neither half of a link behind.
  EXPECT_EQ(leaf->ChildCount() + NodeOf(top)->ParentCount(), 0u);
}

TEST_F(SceneTree, ParentEntriesFollowEveryEditOfTheChildren) {
  const auto parent = NodeOf(scene->Make()), a = NodeOf(scene->Make()), b = NodeOf(scene->Make());
  parent->AppendChild(a.Get());
  parent->AppendChild(a.Get());
  EXPECT_EQ(a->ParentCount(), 2u);
  // Starting from a, a, this call and the next add one entry and replace one, which leaves b twice
  // and a once. Index 4 is then out of range for a list of three.
  EXPECT_TRUE(parent->InsertChild(b.Get(), 0));
  EXPECT_TRUE(parent->InsertChildAt(b.Get(), 1));
  EXPECT_FALSE(parent->InsertChildAt(b.Get(), 4));
  EXPECT_EQ(a->ParentCount(), 1u);
  EXPECT_EQ(b->ParentCount(), 2u);
  // Removes b from both of its places in one call, which leaves a at index 0.
  b->DetachFromParents();
  EXPECT_EQ(parent->ChildCount(), 1u);
  EXPECT_EQ(parent->ChildNodeAt(0), a.Get());
}

TEST_F(SceneTree, ListsResizedByReflectionStaySound) {
  const auto parent = scene->Make(), child = scene->Make();
  parent->AddChild(child.Get(), nullptr);
  const PropertyRef children = ReflectFindProperty(parent, "SceneChilds");
  ASSERT_TRUE(children.SetCount(0));
  EXPECT_EQ(NodeOf(child)->ParentCount(), 0u);

  // Makes entries without a node, and the parents of child get some below as well. SetDirection,
  // DetachFromParents and Teardown must pass over them and still reach the real ones.
  ASSERT_TRUE(children.SetCount(2));
  ASSERT_TRUE(children.InsertAt(NodeOf(child), 1));
  ASSERT_TRUE(ReflectFindProperty(child, "SceneParents").SetCount(3));
  EXPECT_TRUE(parent->SetDirection(true, true));
  EXPECT_TRUE(child->IsReverse());
  EXPECT_TRUE(NodeOf(child)->DetachFromParents());
  parent->Teardown();
  EXPECT_EQ(parent->ChildCount() + NodeOf(child)->ParentCount(), 0u);
}

TEST_F(SceneTree, ReplacingAllChildrenKeepsParentEntriesInStepAndRefusesCycles) {
  const auto top = NodeOf(scene->Make()), parent = NodeOf(scene->Make());
  const auto a = NodeOf(scene->Make()), b = NodeOf(scene->Make());
  top->AppendChild(parent.Get());
  parent->AppendChild(a.Get());
  const PropertyRef children = ReflectFindProperty(parent, "SceneChilds");
  const auto replaceWith = [&](std::vector<RefPtr<SceneNodeInterface>> nodes) {
    const ArrayValue array{nodes.data(), children.Type()->ElementType(), static_cast<uint32_t>(nodes.size())};
    return children.SetValue({&array, children.Type()});
  };
  // top is the parent of parent, so the list would close a cycle and is refused as a whole. b
  // comes before it in the list, and its count of 0 shows that no part of the replacement remains.
  EXPECT_FALSE(replaceWith({b, top}));
  EXPECT_EQ(parent->ChildNodeAt(0), a.Get());
  EXPECT_EQ(b->ParentCount(), 0u);

  // An empty entry takes up a place, and a repeated child counts once for each place: 3 children,
  // and 2 parent entries for b.
  EXPECT_TRUE(replaceWith({b, nullptr, b}));
  EXPECT_EQ(parent->ChildCount(), 3u);
  EXPECT_EQ(a->ParentCount(), 0u);
  EXPECT_EQ(b->ParentCount(), 2u);
}

TEST_F(SceneTree, ChildrenAreTheValuesOfAProperty) {
  const auto parent = scene->Make(), first = scene->Make(), second = scene->Make(), last = scene->Make();
  ElementInterface* faces[] = {first.Get(), second.Get(), last.Get()};
  constexpr uint32_t kSize = sizeof(ElementInterface*);
  EXPECT_TRUE(parent->AddValue("chld"_cc, &faces[1], kSize));
  // Index 0 puts the first child ahead of the one already there, and -1 below appends, so the
  // order becomes first, second, last.
  EXPECT_TRUE(parent->SetValueAt("chld"_cc, 0, &faces[0], kSize));
  EXPECT_TRUE(parent->SetValueAt("chld"_cc, -1, &faces[2], kSize));
  // One slot longer than the list and filled with parent, so a null in the last slot proves that a
  // read past the end clears its output.
  std::vector<ElementInterface*> children(parent->ValueCount("chld"_cc) + 1, parent.Get());
  for (uint32_t i = 0; i < children.size(); ++i) parent->GetValueAt("chld"_cc, i, &children[i], kSize);
  EXPECT_THAT(children, ElementsAre(faces[0], faces[1], faces[2], nullptr));

  EXPECT_TRUE(parent->RemoveValueAt("chld"_cc, 1));
  EXPECT_TRUE(parent->SetParent(scene->root.Get()));
  EXPECT_THAT(scene->root->linked, ElementsAre(faces[0], faces[2], parent.Get()));
}

// Records its name when Reset is called by name, since Reflect binds Hear to that name. The list
// is static, so it shows the order of calls across different listeners.
struct Listener : KVQ_TimeBase {
  ClassBinding Reflect() override {
    static const ClassInfoHolder kClass(this, "Listener", reflect::Base<KVQ_TimeBase>(),
                                        reflect::Method("Reset", &Listener::Hear));
    return kClass.Bind(this);
  }
  bool Hear() {
    heard.push_back(NameString()->Text());
    return !NameString()->Equals("deaf");
  }
  static inline std::vector<std::string> heard;
};

TEST_F(SceneTree, ACallByNameGoesDepthFirstUntilAMethodSaysNo) {
  const auto top = scene->Make(), plain = scene->Make();
  const auto deaf = scene->Make<Listener>("deaf"), last = scene->Make<Listener>("last");
  deaf->AddChild(scene->Make<Listener>("hidden").Get(), nullptr);
  plain->AddChild(last.Get(), nullptr);
  top->AddChild(deaf.Get(), nullptr);
  top->AddChild(plain.Get(), nullptr);
  top->SetVersion(314);
  // deaf answers false, which cuts off hidden below it but not the branch beside it, so last is
  // still reached.
  top->Reset(false);
  // Begins at the parents of hidden and not at hidden itself, which accounts for the third entry.
  NodeOf(deaf->ChildAt(0))->CallOnParents("Reset", {});
  EXPECT_THAT(Listener::heard, ElementsAre("deaf", "last", "deaf"));
}

/// An element from elsewhere, which has no scene node.
struct Foreign : KVQ_BaseAnimator {
  // Hides the node interface that the base class has, which is what makes AddChild wrap the
  // element.
  IUnknown* FindInterface(const Guid& id) override {
    return SceneNodeInterface::HasId(id) ? nullptr : KVQ_BaseAnimator::FindInterface(id);
  }
  void Teardown() override {
    ++teardowns;
    KVQ_BaseAnimator::Teardown();
  }
  int teardowns = 0;
};

TEST_F(SceneTree, AChildWithoutANodeIsWrapped) {
  const auto parent = scene->Make(), grandchild = scene->Make();
  const auto inner = scene->Make<Foreign>("inner");
  ASSERT_TRUE(parent->AddChild(inner.Get(), nullptr));
  // A bare pointer, used only while the wrapper is still among the children of parent.
  ElementInterface* wrapper = parent->ChildAt(0);
  ASSERT_NE(wrapper, inner.Get());
  EXPECT_EQ(wrapper->TypeCode(), "anim"_cc);
  // The wrapper passes this query on, so the answer is the inner element itself.
  EXPECT_EQ(Query<ServicesConnection>(wrapper).Get(), inner.Get());
  EXPECT_EQ(Query<AnimatorCoreInterface>(wrapper)->TargetCount(), 0u);
  EXPECT_TRUE(BindPropertyPath(wrapper, "ExternAnimator::FromXMLversion").SetValue(312));
  EXPECT_EQ(inner->GetVersion(), 312);

  wrapper->SetActive(true);
  wrapper->Tick(nullptr, 2);
  EXPECT_EQ(inner->GetTime(), 2);

  EXPECT_FALSE(wrapper->AddChild(wrapper, nullptr));
  EXPECT_TRUE(wrapper->AddChild(grandchild.Get(), nullptr) && wrapper->AddChild(grandchild.Get(), nullptr));
  // The wrapper hands its children to inner, so both entries are found there, and a single
  // RemoveChild takes out both.
  EXPECT_EQ(inner->ChildCount(), 2u);
  EXPECT_TRUE(wrapper->RemoveChild(grandchild.Get()));
  EXPECT_EQ(inner->ChildCount() + wrapper->ChildCount(), 0u);

  EXPECT_TRUE(wrapper->SetParent(scene->root.Get()));
  EXPECT_EQ(inner->GetParent(), scene->root.Get());
  EXPECT_TRUE(wrapper->SetParent(nullptr));
  // Dropping the wrapper tears inner down, although the test still holds a reference to it.
  parent->RemoveChildAt(0);
  EXPECT_EQ(inner->teardowns, 1);
}

TEST_F(SceneTree, ARefusedWrapperTearsItsElementDown) {
  const auto parent = scene->Make();
  const auto inner = scene->Make<Foreign>();
  ElementInterface* face = inner.Get();
  // Index 1 lies beyond an empty list. The wrapper made for the attempt is discarded and tears its
  // element down, even though that element did not become a child.
  EXPECT_FALSE(parent->SetValueAt("chld"_cc, 1, &face, sizeof face));
  EXPECT_EQ(inner->teardowns, 1);
}

}  // namespace
}  // namespace reelpane
