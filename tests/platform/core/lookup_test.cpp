// Finding components and objects: on children (depth-first in child order), on parents, and in
// the running scenes by name, path, tag and type; inactive objects are skipped unless asked for.
// Also the layer names objects are filed under.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"

using ::testing::ElementsAre;

namespace {

// Markers carry an id, so a lookup's result can be compared as readable text instead of as
// pointers. LookupTest builds one tree with markers on some of its objects and an inactive branch,
// and each test queries it after changing activity, sibling order, tags or markers as needed.
// LayerTest works on the layer names, which are shared by the whole process and therefore reset
// after each test.
class Marker : public Script {
 public:
  explicit Marker(std::string id) : id(std::move(id)) {}
  std::string id;
};

// Keeps the order of the search, which the tests compare along with the contents.
std::vector<std::string> Ids(const std::vector<Marker*>& markers) {
  std::vector<std::string> out;
  for (const Marker* m : markers) out.push_back(m->id);
  return out;
}

// Turns a null result into "none", so a failed lookup shows up as a text mismatch instead of a
// crash.
std::string IdOf(const Marker* m) { return m ? m->id : "none"; }

// Root
//  +- A
//  |   +- A1 [a1]
//  |       +- A1x [a1x]
//  +- B [b]
//  +- C (inactive)
//      +- C1 [c1]
class LookupTest : public EngineTest {
 protected:
  // Children are made in the order A, B, C, which is the sibling order the searches follow. C is
  // switched off last, leaving C1's own flag on: C1 is inactive only through its parent.
  void SetUp() override {
    root = Make("Root");
    a = Make("A", root);
    a1 = Make("A1", a);
    a1x = Make("A1x", a1);
    b = Make("B", root);
    c = Make("C", root);
    c1 = Make("C1", c);
    a1->AddComponent<Marker>("a1");
    a1x->AddComponent<Marker>("a1x");
    b->AddComponent<Marker>("b");
    c1->AddComponent<Marker>("c1");
    c->SetActive(false);
  }

  GameObject *root, *a, *a1, *a1x, *b, *c, *c1;
};

TEST_F(LookupTest, InChildrenSearchesDepthFirstInChildOrder) {
  EXPECT_EQ(IdOf(root->GetComponentInChildren<Marker>()), "a1") << "A's subtree comes before B";
  EXPECT_THAT(Ids(root->GetComponentsInChildren<Marker>()), ElementsAre("a1", "a1x", "b"));
  EXPECT_THAT(Ids(root->GetComponentsInChildren<Marker>(true)), ElementsAre("a1", "a1x", "b", "c1"));

  b->AddComponent<Marker>("b2");
  EXPECT_THAT(Ids(b->GetComponents<Marker>()), ElementsAre("b", "b2"));

  // The order becomes B, A, C, so the same search now meets b before a1.
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(IdOf(root->GetComponentInChildren<Marker>()), "b") << "child order decides";
  EXPECT_EQ(IdOf(a1->GetComponentInChildren<Marker>()), "a1") << "the object itself comes first";
}

TEST_F(LookupTest, InChildrenSkipsInactiveObjectsUnlessAsked) {
  // The search starts on an inactive object, so even its own subtree yields nothing.
  EXPECT_EQ(IdOf(c->GetComponentInChildren<Marker>()), "none");
  EXPECT_EQ(IdOf(c->GetComponentInChildren<Marker>(true)), "c1");

  // Hides a1 and a1x together; asking for inactive objects brings them back in their usual place,
  // ahead of b.
  a->SetActive(false);
  EXPECT_EQ(IdOf(root->GetComponentInChildren<Marker>()), "b");
  EXPECT_EQ(IdOf(root->GetComponentInChildren<Marker>(true)), "a1");
}

TEST_F(LookupTest, InParentSearchesTheObjectThenUpwards) {
  root->AddComponent<Marker>("root");
  EXPECT_EQ(IdOf(a1x->GetComponentInParent<Marker>()), "a1x");
  EXPECT_EQ(IdOf(a->GetComponentInParent<Marker>()), "root");
  // Nearest first; A lies between a1 and root but has no marker, so it adds nothing.
  EXPECT_THAT(Ids(a1x->GetComponentsInParent<Marker>()), ElementsAre("a1x", "a1", "root"));
  EXPECT_EQ(IdOf(c1->GetComponentInParent<Marker>(true)), "c1");
  EXPECT_EQ(IdOf(b->GetComponentInParent<Marker>()), "b");
  EXPECT_EQ(IdOf(c1->GetComponent<Marker>()), "c1") << "GetComponent on the object itself ignores activity";
}

TEST_F(LookupTest, FindByNameAndPathSeesActiveObjectsOnly) {
  struct Case {
    const char* query;
    GameObject* expected;
  };
  // A bare name matches at any depth. A leading slash starts at a scene root and must name every
  // level: "/A1" fails because A1 is no root, and "/Root/A1" because it skips A. C is inactive, so
  // neither it nor C1 is found.
  const std::vector<Case> cases = {
      {"A1x", a1x},       {"/Root/A/A1/A1x", a1x}, {"/Root", root},   {"B", b},
      {"/A1", nullptr},   {"/Root/A1", nullptr},   {"Nope", nullptr}, {"C1", nullptr},
      {"/Root/C", nullptr}, {"/Root/C/C1", nullptr}, {"", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.query);
    EXPECT_EQ(GameObject::Find(k.query), k.expected);
  }
}

TEST_F(LookupTest, FindSeesObjectsKeptAcrossSceneLoads) {
  GameObject* manager = Make("GameManager");
  // Moves the object into the persistent scene, where it is still a root, so the slash form finds
  // it too.
  DontDestroyOnLoad(manager);
  EXPECT_EQ(manager->scene(), &world().persistentScene());
  EXPECT_EQ(GameObject::Find("GameManager"), manager);
  EXPECT_EQ(GameObject::Find("/GameManager"), manager);
}

TEST_F(LookupTest, FindWithTagSkipsInactiveObjects) {
  // C1 alone carries the tag at first, and it is inactive through C.
  c1->SetTag("Player");
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  a1x->SetTag("Player");
  b->SetTag("Player");
  // Two active objects match now; a1x comes before b in the tree and was also tagged first.
  EXPECT_EQ(GameObject::FindWithTag("Player"), a1x);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
  EXPECT_TRUE(b->CompareTag("Player"));
  EXPECT_EQ(GameObject::FindWithTag("Respawn"), nullptr);
}

TEST_F(LookupTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
  // With C already off, this leaves all four markers on inactive objects.
  a->SetActive(false);
  b->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
  EXPECT_TRUE(FindObjectsOfType<Marker>().empty());
  EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 4u);

  b->SetActive(true);
  EXPECT_EQ(IdOf(FindObjectOfType<Marker>()), "b");
  EXPECT_THAT(Ids(FindObjectsOfType<Marker>()), ElementsAre("b"));
}

class LayerTest : public EngineTest {
 protected:
  // Without this the name given to layer 8 would stay in place for later tests.
  void TearDown() override { Layers::ResetToBuiltIn(); }
};

TEST_F(LayerTest, NamesAndNumbersMapBothWays) {
  struct Case {
    const char* name;
    int layer;
  };
  for (const Case& k : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2}, Case{"Water", 4},
                        Case{"UI", 5}, Case{"Nope", -1}, Case{"", -1}}) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Layers::NameToLayer(k.name), k.layer);
    // -1 means no such layer, so there is no number to map back.
    if (k.layer >= 0) {
      EXPECT_EQ(Layers::LayerToName(k.layer), k.name);
    }
  }
  Layers::SetName(8, "Player");
  EXPECT_EQ(Layers::NameToLayer("Player"), 8);
  EXPECT_EQ(Layers::LayerToName(3), "");
  // Numbers outside the range are answered like the unnamed layer 3 above.
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
}

TEST_F(LayerTest, ObjectLayerOutsideTheRangeIsRefused) {
  GameObject* object = Make("O");
  // 8 is within range and sticks; the two refused calls must leave it as it is.
  object->SetLayer(8);
  LogCapture log;
  object->SetLayer(32);
  object->SetLayer(-1);
  EXPECT_EQ(object->layer(), 8);
  EXPECT_TRUE(log.ContainsError("outside 0..31"));
}

}  // namespace
