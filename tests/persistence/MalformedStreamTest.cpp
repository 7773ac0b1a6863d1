#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "model/CImage.h"
#include "model/Csegment.h"
#include "persistence/cSerialize.h"

// Every malformed stream must end in a read error: no crash, no leak, nothing destroyed twice
// (the sanitizer build of the suites checks the last two).

namespace velmora {
namespace {

using test::Bytes;
using test::kTestFileType;
using test::TestClasses;
using test::TNode;
using test::WriteRoot;

std::string Header() {
  std::string out;
  TSerializeWriter writer(out, kTestFileType, 1);
  writer.WriteHeader();
  return out;
}

// A node record by hand: Value, Peer reference bytes, Children reference bytes.
std::string NodeRecord(const std::string& peer, const std::string& children) {
  return Bytes({0x02, 0x00}) + peer + children;
}
const std::string kNewNode = Bytes({0x02, 0x00, 0x06, 0x05}) + "TNode";
const std::string kNewList = Bytes({0x02, 0x00, 0x06, 0x0E}) + "TSerializeList";
const std::string kNone = Bytes({0x02, 0x0F});
std::string BackRef(int index) {
  return Bytes({0x02, 0x02, 0x02, index});
}
std::string EmptyList() {
  return kNewList + Bytes({0x01, 0x00});
}

enum class TOutcome { Read, ReadError, InvalidType, OtherError };

template <class T>
TOutcome TryRead(const std::string& bytes) {
  try {
    TSerializeReader reader(bytes, kTestFileType, TestClasses());
    reader.ReadHeader();
    T* root = reader.ReadRoot<T>();
    reader.Finish();
    reader.TakeRoot(root);
    return TOutcome::Read;
  } catch (const EReadError&) {
    return TOutcome::ReadError;
  } catch (const EInvalidFileType&) {
    return TOutcome::InvalidType;
  } catch (...) {
    return TOutcome::OtherError;
  }
}

TEST(MalformedStream, HandMadeFaultsAreReadErrors) {
  struct Case {
    const char* fault;
    std::string bytes;
  } cases[] = {
      {"wrong type byte for an Int", Header() + Bytes({0x05, 0x00})},
      {"wrong type byte for a class name", Header() + Bytes({0x02, 0x00, 0x02, 0x05})},
      {"back-reference to an object not yet read", Header() + BackRef(5)},
      {"class index out of range", Header() + Bytes({0x02, 0x01, 0x02, 0x03})},
      {"unknown class", Header() + Bytes({0x02, 0x00, 0x06, 0x06}) + "TBogus"},
      {"class name length beyond the data",
       Header() + Bytes({0x02, 0x00, 0x0C, 0xFF, 0xFF, 0xFF, 0x7F}) + "TNode"},
      {"negative long string length",
       Header() + Bytes({0x02, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x80}) + "TNode"},
      {"a list without its end", Header() + kNewNode + NodeRecord(kNone, kNewList + Bytes({0x01}))},
      {"a child owned twice",
       Header() + kNewNode +
           NodeRecord(kNone, kNewList + Bytes({0x01}) + kNewNode + NodeRecord(kNone, EmptyList()) +
                                 BackRef(2) + Bytes({0x00}))},
      {"a node that owns itself",
       Header() + kNewNode +
           NodeRecord(kNone, kNewList + Bytes({0x01}) + BackRef(0) + Bytes({0x00}))},
      {"a list referred to where it must be owned",
       Header() + kNewNode + NodeRecord(kNone, BackRef(0))},
      {"a point where a node must be",
       Header() + kNewNode +
           NodeRecord(kNone, kNewList + Bytes({0x01, 0x02, 0x00, 0x06, 0x0B}) + "TFloatPoint" +
                                 std::string(8, '\0') + Bytes({0x00}))},
      {"a peer of the wrong class",
       Header() + kNewNode +
           NodeRecord(Bytes({0x02, 0x00, 0x06, 0x0B}) + "TFloatPoint" + std::string(8, '\0'),
                      EmptyList())},
      {"a missing children list", Header() + kNewNode + NodeRecord(kNone, kNone)},
      {"nothing but a header", Header()},
      {"an empty file", std::string()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TryRead<TNode>(c.bytes), TOutcome::ReadError) << c.fault;
}

// A shape's points are values with records of their own: nothing may refer to them, and a shape
// must hold a list of point records, each a new one.
TEST(MalformedStream, PointRecordsAreNeitherReferredToNorReplaced) {
  const std::string point = Bytes({0x02, 0x00, 0x06, 0x0B}) + "TFloatPoint" + std::string(8, '\0');
  // A graphic list (object 0, its items list 1) holding one line (2, its point list 3), then
  // what follows.
  const auto withLine = [&](const std::string& points, const std::string& after) {
    return Header() + Bytes({0x02, 0x00, 0x06, 0x0C}) + "TGraphicList" + kNewList +
           Bytes({0x01, 0x02, 0x00, 0x06, 0x09}) + "TPolyline" + Bytes({0x02, 0x00, 0x02, 0x01}) +
           points + after + Bytes({0x00});
  };
  // The second point names its class by number: the fifth name of the stream.
  const std::string twoPoints = kNewList + Bytes({0x01}) + point + Bytes({0x02, 0x01, 0x02, 0x04}) +
                                std::string(8, '\0') + Bytes({0x00});
  ASSERT_EQ(TryRead<TGraphicList>(withLine(twoPoints, "")), TOutcome::Read);
  struct Case {
    const char* fault;
    std::string bytes;
  };
  const Case cases[] = {
      {"a back-reference to a point", withLine(twoPoints, BackRef(4))},
      {"a back-reference to a point list", withLine(twoPoints, BackRef(3))},
      {"a point list that is a back-reference", withLine(BackRef(1), "")},
      {"no point list", withLine(kNone, "")},
      {"a point list of another class", withLine(kNewNode + NodeRecord(kNone, EmptyList()), "")},
      {"a node among the points", withLine(kNewList + Bytes({0x01}) + kNewNode +
                                               NodeRecord(kNone, EmptyList()) + Bytes({0x00}),
                                           "")},
      {"a missing point", withLine(kNewList + Bytes({0x01}) + kNone + Bytes({0x00}), "")},
      {"a point that is a back-reference",
       withLine(kNewList + Bytes({0x01}) + point + BackRef(4) + Bytes({0x00}), "")},
      {"a point cut short",
       withLine(kNewList + Bytes({0x01}) + point.substr(0, point.size() - 3), "")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TryRead<TGraphicList>(c.bytes), TOutcome::ReadError) << c.fault;
}

TEST(MalformedStream, ObjectsThatNothingOwnsAreLeftBehind) {
  // The root's peer is written in full inside the root's record, but no list owns it.
  std::string bytes =
      Header() + kNewNode + NodeRecord(kNewNode + NodeRecord(BackRef(0), EmptyList()), EmptyList());
  TSerializeReader reader(bytes, kTestFileType, TestClasses());
  reader.ReadHeader();
  TNode* root = reader.ReadRoot<TNode>();
  reader.Finish();
  std::unique_ptr<TNode> taken = reader.TakeRoot(root);
  EXPECT_EQ(taken->Peer, nullptr);  // the stray peer is gone and detached itself
  EXPECT_EQ(taken->Children->Count(), 0);
}

TEST(MalformedStream, ShapesRefuseForeignItemsAndNone) {
  TGraphicList list;
  list.Add(std::make_unique<TPolyline>());
  std::string good = WriteRoot(list);
  ASSERT_EQ(TryRead<TGraphicList>(good), TOutcome::Read);

  // The polyline's class name replaced by a node: not a graphic object.
  std::string node = good;
  std::string polylineRef = Bytes({0x02, 0x00, 0x06, 0x09}) + "TPolyline";
  std::size_t at = node.find(polylineRef);
  ASSERT_NE(at, std::string::npos);
  node.replace(at, polylineRef.size(), kNewNode + NodeRecord(kNone, EmptyList()));
  EXPECT_EQ(TryRead<TGraphicList>(node), TOutcome::ReadError);

  // A graphic list holding none.
  std::string withNone = Header() + Bytes({0x02, 0x00, 0x06, 0x0C}) + "TGraphicList" + kNewList +
                         Bytes({0x01}) + kNone + Bytes({0x00});
  EXPECT_EQ(TryRead<TGraphicList>(withNone), TOutcome::ReadError);

  // The root of another class than asked for.
  EXPECT_EQ(TryRead<TNode>(good), TOutcome::ReadError);
}

TEST(MalformedStream, EveryTruncationIsAReadError) {
  TNode root;
  TNode* a = root.AddChild(300);
  TNode* b = root.AddChild(-70000);
  TNode::Link(*a, *b->AddChild(5));
  std::string bytes = WriteRoot(root);
  ASSERT_EQ(TryRead<TNode>(bytes), TOutcome::Read);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_EQ(TryRead<TNode>(bytes.substr(0, length)), TOutcome::ReadError) << length;
  }
}

TEST(MalformedStream, InconsistentLinksAreRefusedAndDestroyedSafely) {
  // Children B, C, A: B and C are peers, A names B as its peer but B does not name A. Were the
  // links followed while destroying, A would reach B after B was gone.
  TNode root;
  TNode* b = root.AddChild(1);
  TNode* c = root.AddChild(2);
  TNode* a = root.AddChild(3);
  TNode::Link(*b, *c);
  a->Peer = b;
  std::string bytes = WriteRoot(root);
  a->Peer = nullptr;
  EXPECT_EQ(TryRead<TNode>(bytes), TOutcome::ReadError);
}

// The text of the read error the bytes give, or nothing when they read.
std::string ReadErrorOf(const std::string& bytes) {
  try {
    TSerializeReader reader(bytes, kTestFileType, TestClasses());
    reader.ReadHeader();
    TNode* root = reader.ReadRoot<TNode>();
    reader.Finish();
    reader.TakeRoot(root);
    return {};
  } catch (const EReadError& error) {
    return error.what();
  }
}

TEST(MalformedStream, NestingIsLimitedFarAboveLongNets) {
  // A root node owning a list of one node, the first of a chain of nodes each written in full as
  // the peer of the one before, the way the joints of a long net nest: each node's record holds
  // the next node's, and its empty list of children after it.
  auto chain = [](std::size_t length) {
    const std::string knownNode = Bytes({0x02, 0x01, 0x02, 0x00});
    const std::string knownList = Bytes({0x02, 0x01, 0x02, 0x01});
    std::string bytes =
        Header() + kNewNode + Bytes({0x02, 0x00}) + kNone + kNewList + Bytes({0x01});
    for (std::size_t i = 0; i < length; ++i)
      bytes += knownNode + Bytes({0x02, 0x00});
    bytes += kNone;
    for (std::size_t i = 0; i < length; ++i)
      bytes += knownList + Bytes({0x01, 0x00});
    return bytes + Bytes({0x00});
  };
  // The root and its list nest two records above the chain, each last node its list one below.
  const std::size_t longest = TSerializeReader::MaxNestingDepth - 3;
  // It reads to the end; only its one-way links are refused then.
  EXPECT_EQ(ReadErrorOf(chain(longest)), "a peer does not name its node");
  EXPECT_NE(ReadErrorOf(chain(longest + 1)).find("objects are nested too deeply"),
            std::string::npos);

  // The writer refuses to write what no reader would read.
  TNode root;
  TNode* previous = root.AddChild(0);
  for (std::size_t i = 0; i < TSerializeReader::MaxNestingDepth; ++i) {
    TNode* next = root.AddChild(1);
    previous->Peer = next;
    previous = next;
  }
  EXPECT_THROW(WriteRoot(root), EWriteError);
  for (int i = 0; i < root.Children->Count(); ++i)
    root.Child(i)->Peer = nullptr;
}

TEST(MalformedStream, OwnershipChainsAreLimitedHoweverTheyAreNested) {
  const std::string tooDeep = "objects own one another too deeply";
  // Nested record in record.
  auto nested = [](int depth) {
    TNode root;
    TNode* node = &root;
    for (int i = 0; i < depth; ++i)
      node = node->AddChild(i);
    return WriteRoot(root);
  };
  // Each node owns a list, so a chain of n nodes is 2n objects deep.
  const int limitInNodes = TSerializeReader::MaxOwnershipDepth / 2;
  EXPECT_EQ(ReadErrorOf(nested(limitInNodes - 1)), "");
  EXPECT_NE(ReadErrorOf(nested(limitInNodes + 1)).find(tooDeep), std::string::npos);

  // Built through back-references with hardly any nesting: each node is first written as the
  // peer of a node of the root's list, and its list then claims the node written before it.
  auto flat = [](int depth) {
    TNode chainOwner;
    std::vector<TNode*> chain;
    TNode* node = &chainOwner;
    for (int i = 0; i < depth; ++i)
      chain.push_back(node = node->AddChild(i));
    TNode root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      root.AddChild(0)->Peer = *it;
    std::string bytes = WriteRoot(root);
    for (int i = 0; i < root.Children->Count(); ++i)
      root.Child(i)->Peer = nullptr;
    return bytes;
  };
  EXPECT_EQ(ReadErrorOf(flat(limitInNodes - 1)), "a peer does not name its node");
  EXPECT_NE(ReadErrorOf(flat(limitInNodes + 1)).find(tooDeep), std::string::npos);
}

TEST(MalformedStream, ChangedBytesNeverCrashTheReader) {
  TGraphicList shapes;
  auto polygon = std::make_unique<TPolygon>();
  polygon->AddPoints({{0, 0}, {10, 0}, {10, 10}});
  shapes.Add(std::move(polygon));
  shapes.Add(std::make_unique<TPolyline>());
  TNode root;
  TNode* a = root.AddChild(1);
  TNode::Link(*a, *root.AddChild(2)->AddChild(3));

  for (const std::string& bytes : {WriteRoot(shapes), WriteRoot(root)}) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      for (int value : {0x00, 0x01, 0x02, 0x04, 0x06, 0x0C, 0x0F, 0x7F, 0xFF}) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(value);
        TOutcome shapesOutcome = TryRead<TGraphicList>(changed);
        TOutcome nodeOutcome = TryRead<TNode>(changed);
        EXPECT_NE(shapesOutcome, TOutcome::OtherError) << i << " " << value;
        EXPECT_NE(nodeOutcome, TOutcome::OtherError) << i << " " << value;
      }
    }
  }
}

}  // namespace
}  // namespace velmora
