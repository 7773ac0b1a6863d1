#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "StreamTestSupport.h"
#include "model/CImage.h"
#include "model/Csegment.h"
#include "persistence/cSerialize.h"

namespace velmora {
namespace {

using test::Bytes;
using test::kTestFileType;
using test::TestClasses;
using test::TNode;
using test::WriteRoot;

std::string Str(const std::string& text) {
  return Bytes({0x06, static_cast<int>(text.size())}) + text;
}

// Reads a stream written by WriteRoot and hands over its root.
template <class T>
std::unique_ptr<T> ReadRoot(const std::string& bytes,
                            const TClassRegistry& classes = TestClasses()) {
  TSerializeReader reader(bytes, kTestFileType, classes);
  reader.ReadHeader();
  T* root = reader.ReadRoot<T>();
  reader.Finish();
  return reader.TakeRoot(root);
}

TEST(StreamObjects, AnObjectReferencedTwiceIsWrittenOnceThenByIndex) {
  TNode a;
  a.Value = 1;
  TNode b;
  b.Value = 2;
  TSerializeList list(TListOwnership::Borrowing);
  list.Borrow(&a);
  list.Borrow(&b);
  list.Borrow(&a);

  std::string out;
  TSerializeWriter writer(out, 0, 0);
  writer.WriteObject(&list);
  // A node: its value, no peer, and an empty children list (class index 0, object 2 or 4).
  const auto node = [](int value) {
    return Bytes({0x02, value, 0x02, 0x0F, 0x02, 0x01, 0x02, 0x00, 0x01, 0x00});
  };
  std::string expected = Bytes({0x02, 0x00}) + Str("TSerializeList") + Bytes({0x01}) +
                         Bytes({0x02, 0x00}) + Str("TNode") + node(1) +
                         Bytes({0x02, 0x01, 0x02, 0x01}) + node(2) +  // class index 1
                         Bytes({0x02, 0x02, 0x02, 0x01, 0x00});  // back to object 1, then ListEnd
  EXPECT_EQ(out, expected);
}

TEST(StreamObjects, AShapesPointsAreRecordsThatTakeObjectNumbers) {
  TPolyline line;
  line.AddPoints({{1, 2}, {3, 4}});
  TNode node;
  node.Value = 7;
  TSerializeList list(TListOwnership::Borrowing);
  list.Borrow(&line);
  list.Borrow(&node);
  list.Borrow(&node);

  std::string out;
  TSerializeWriter writer(out, 0, 0);
  writer.WriteObject(&list);
  const auto singles = [](float x, float y) {
    std::string bytes;
    TSerializeWriter w(bytes, 0, 0);
    w.WriteSingle(x);
    w.WriteSingle(y);
    return bytes;
  };
  // Objects: the list 0, the line 1, its point list 2, its points 3 and 4, the node 5.
  const std::string expected =
      Bytes({0x02, 0x00}) + Str("TSerializeList") + Bytes({0x01}) + Bytes({0x02, 0x00}) +
      Str("TPolyline") + Bytes({0x02, 0x00, 0x02, 0x01}) + Bytes({0x02, 0x01, 0x02, 0x00, 0x01}) +
      Bytes({0x02, 0x00}) + Str("TFloatPoint") + singles(1, 2) + Bytes({0x02, 0x01, 0x02, 0x02}) +
      singles(3, 4) + Bytes({0x00}) + Bytes({0x02, 0x00}) + Str("TNode") +
      Bytes({0x02, 0x07, 0x02, 0x0F, 0x02, 0x01, 0x02, 0x00, 0x01, 0x00}) +
      Bytes({0x02, 0x02, 0x02, 0x05, 0x00});
  EXPECT_EQ(out, expected);
}

TEST(StreamObjects, NoneAndEmptyList) {
  std::string out;
  TSerializeWriter writer(out, 0, 0);
  writer.WriteObject(nullptr);
  EXPECT_EQ(out, Bytes({0x02, 0x0F}));

  TSerializeList empty;
  std::string listBytes;
  TSerializeWriter listWriter(listBytes, 0, 0);
  empty.Write(listWriter);
  EXPECT_EQ(listBytes, Bytes({0x01, 0x00}));
}

TEST(StreamObjects, GraphicListRoundTripsWithItsShapes) {
  TGraphicList list;
  auto polygon = std::make_unique<TPolygon>();
  polygon->AddPoints({{0, 0}, {10.25f, 0}, {10, 7}});
  polygon->Pen = {RGB(10, 20, 30), 3};
  polygon->Brush.Color = RGB(255, 250, 238);
  polygon->UpdateVertices();
  list.Add(std::move(polygon));
  auto line = std::make_unique<TPolyline>();
  line->AddPoint({-5, 6});
  line->AddPoint({300, 40000});
  list.Add(std::move(line));

  auto copy = ReadRoot<TGraphicList>(WriteRoot(list));
  ASSERT_EQ(copy->Count(), 2);
  auto* p = dynamic_cast<TPolygon*>(copy->Item(0));
  auto* l = dynamic_cast<TPolyline*>(copy->Item(1));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(p->Pen, (TPen{RGB(10, 20, 30), 3}));
  EXPECT_EQ(p->Brush.Color, RGB(255, 250, 238));
  ASSERT_EQ(p->PointCount(), 3);
  EXPECT_FLOAT_EQ(p->GetPoint(1).X, 10.25f);
  EXPECT_EQ(p->Vertices.Points(), static_cast<TPolygon*>(list.Item(0))->Vertices.Points());
  EXPECT_EQ(l->LastVertex(), (TPoint{300, 40000}));
  EXPECT_EQ(WriteRoot(*copy), WriteRoot(list));
}

TEST(StreamObjects, WritingTheSameGraphTwiceGivesIdenticalBytes) {
  TNode root;
  TNode* a = root.AddChild(1);
  TNode* b = root.AddChild(2);
  TNode::Link(*a, *b);
  EXPECT_EQ(WriteRoot(root), WriteRoot(root));
}

TEST(StreamObjects, SharedReferencesComeBackAsTheSameObjects) {
  // The first child's peer is written in full inside the first child's record, before the list
  // that owns it: the list then refers back to it.
  TNode root;
  TNode* a = root.AddChild(1);
  TNode* b = root.AddChild(2);
  TNode* c = b->AddChild(3);
  TNode::Link(*a, *c);

  auto copy = ReadRoot<TNode>(WriteRoot(root));
  ASSERT_EQ(copy->Children->Count(), 2);
  TNode* a2 = copy->Child(0);
  TNode* b2 = copy->Child(1);
  ASSERT_EQ(b2->Children->Count(), 1);
  TNode* c2 = b2->Child(0);
  EXPECT_EQ(a2->Value, 1);
  EXPECT_EQ(c2->Value, 3);
  EXPECT_EQ(a2->Peer, c2);
  EXPECT_EQ(c2->Peer, a2);
  EXPECT_EQ(b2->Peer, nullptr);
}

TEST(StreamObjects, ProgressIsReportedAfterEveryReferenceUpTo100) {
  TNode root;
  for (int i = 0; i < 20; ++i)
    root.AddChild(i);
  std::string bytes = WriteRoot(root);

  std::vector<int> seen;
  TSerializeReader reader(bytes, kTestFileType, TestClasses());
  reader.OnProgress = [&](int percent) { seen.push_back(percent); };
  reader.ReadHeader();
  reader.ReadRoot<TNode>();
  reader.Finish();
  // Per node: its peer reference, its children list and itself.
  EXPECT_EQ(seen.size(), 21u * 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
}

TEST(StreamObjects, EveryModelClassIsCreatableUnderItsOwnName) {
  const TClassRegistry& classes = TestClasses();
  for (const std::string& name : classes.Names()) {
    auto object = classes.Create(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->ClassName(), name);
  }
  for (const char* name : {"TSerializeList", "TSegment", "TPolygon", "TPolyline", "TGraphicList"}) {
    EXPECT_TRUE(classes.Knows(name)) << name;
  }
}

// A step of a chain with a plain link to the next step, which the writer writes in full where it
// first meets it: a chain of steps nests one record per step, as the joints of a long net do.
class TStep final : public TSerialize {
 public:
  static constexpr const char* StaticClassName = "TStep";

  TStep* Next = nullptr;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override { writer.WriteObject(Next); }
  void Read(TSerializeReader& reader) override { Next = reader.ReadLink<TStep>(); }
  void DropLinks() override { Next = nullptr; }
};

const TClassRegistry& StepClasses() {
  static const TClassRegistry registry = [] {
    TClassRegistry classes;
    classes.Register<TStep>();
    return classes;
  }();
  return registry;
}

// A list owning a chain of steps, each linked to the one after it: the list's record holds the
// first step's, which holds the second's, and so on, so that it nests steps + 1 records deep.
std::unique_ptr<TSerializeList> StepChain(std::size_t steps) {
  auto chain = std::make_unique<TSerializeList>();
  TStep* previous = nullptr;
  for (std::size_t i = 0; i < steps; ++i) {
    auto step = std::make_unique<TStep>();
    if (previous != nullptr) previous->Next = step.get();
    previous = step.get();
    chain->Add(std::move(step));
  }
  return chain;
}

// The same stream encoded by hand, with no limit on its depth: the list, the steps nested one
// in the next down to the last step's empty link, then the list's back-references to the steps
// after the first (the list is object 0, the first step object 1).
std::string StepChainBytes(std::size_t steps) {
  std::string bytes;
  TSerializeWriter encode(bytes, kTestFileType, 1);
  encode.WriteHeader();
  encode.WriteInt(0);
  encode.WriteStr("TSerializeList");
  encode.WriteListBegin();
  encode.WriteInt(0);
  encode.WriteStr("TStep");
  for (std::size_t i = 1; i < steps; ++i) {
    encode.WriteInt(1);  // a new object of known class 1
    encode.WriteInt(1);
  }
  encode.WriteInt(15);  // none
  for (std::size_t i = 1; i < steps; ++i) {
    encode.WriteInt(2);  // back to object i + 1
    encode.WriteInt(static_cast<std::int32_t>(i + 1));
  }
  encode.WriteListEnd();
  return bytes;
}

std::unique_ptr<TSerializeList> ReadSteps(const std::string& bytes) {
  return ReadRoot<TSerializeList>(bytes, StepClasses());
}

// The chain that nests exactly as deeply as a stream may.
constexpr std::size_t kDeepestChain = kMaxNestingDepth - 1;

TEST(DeepStream, TheDeepestAcceptedChainRoundTripsByteForByte) {
  const std::string bytes = WriteRoot(*StepChain(kDeepestChain));
  EXPECT_EQ(bytes, StepChainBytes(kDeepestChain));

  const std::unique_ptr<TSerializeList> copy = ReadSteps(bytes);
  ASSERT_EQ(copy->Count(), static_cast<int>(kDeepestChain));
  for (int i = 0; i + 1 < copy->Count(); ++i)
    ASSERT_EQ(static_cast<TStep*>(copy->Item(i))->Next, copy->Item(i + 1)) << i;
  EXPECT_EQ(static_cast<TStep*>(copy->Item(copy->Count() - 1))->Next, nullptr);
  EXPECT_EQ(WriteRoot(*copy), bytes);
}

TEST(DeepStream, OneRecordPastTheDeepestIsRefusedBothWays) {
  EXPECT_THROW(WriteRoot(*StepChain(kDeepestChain + 1)), EWriteError);
  try {
    ReadSteps(StepChainBytes(kDeepestChain + 1));
    ADD_FAILURE() << "a chain nested past the limit was read";
  } catch (const EReadError& error) {
    EXPECT_NE(std::string(error.what()).find("objects are nested too deeply"), std::string::npos)
        << error.what();
  }
}

TEST(DeepStream, ProgressOfADeepReadIsReportedOnTheReadingThread) {
  const std::string bytes = StepChainBytes(kDeepestChain);
  std::vector<std::thread::id> threads;
  int last = -1;
  TSerializeReader reader(bytes, kTestFileType, StepClasses());
  reader.OnProgress = [&](int percent) {
    if (threads.empty() || threads.back() != std::this_thread::get_id())
      threads.push_back(std::this_thread::get_id());
    last = percent;
  };
  reader.ReadHeader();
  reader.ReadRoot<TSerializeList>();
  reader.Finish();
  EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(last, 100);
}

// The stream keeps to a small part of the stack it is called on, so that the deepest stream
// reads and writes on a thread whose whole stack is a fraction of a main thread's 8 MB (the
// sanitizer builds, whose frames are several times larger, run this too).
TEST(DeepStream, TheDeepestChainNeedsLittleOfTheCallersStack) {
  struct TRun {
    std::string Bytes;
    std::string Copy;
  } run{StepChainBytes(kDeepestChain), {}};
  const auto roundTrip = [](void* argument) -> void* {
    auto& self = *static_cast<TRun*>(argument);
    self.Copy = WriteRoot(*ReadSteps(self.Bytes));
    return nullptr;
  };
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(
      pthread_attr_setstacksize(&attributes, TDeepStack::kCallerBudget + (std::size_t{1} << 20)),
      0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, roundTrip, &run), 0);
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  EXPECT_EQ(run.Copy, run.Bytes);
}

}  // namespace
}  // namespace velmora
