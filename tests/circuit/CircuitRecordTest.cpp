/*
 * Writes small circuits to bytes and reads them back, checking that the connections survive and
 * that inconsistent ones are refused. Since a copy consists of new objects, the tests find its
 * items by their place in the lists, which follows the order in which the original was built.
 * Values and drivers are not in the records, so a copy is reset and stepped before its simulation
 * is checked. For the refusals the live objects are altered before writing, which makes the writer
 * itself produce the faulty bytes, and the reader has to answer with EReadError.
 */
#include <gtest/gtest.h>

#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

using namespace test;

// Names an object by its place in a list, the one identity that an original and its copy have in
// common.
int IndexIn(const TGraphicList& list, const TGraphicObject* item) {
  return list.Items->IndexOf(item);
}

TEST(CircuitRecords, NetsWithJointsComeBackWithTheSameConnections) {
  auto root = Root();
  // The order of placing and connecting matters: the checks below expect left and right as devices
  // 0 and 1, and the feed as wire 0.
  TTestSource* source = Place<TTestSource>(*root, {-100, 0});
  TTestGate* left = Place<TTestGate>(*root, {100, -50});
  TTestInverter* right = Place<TTestInverter>(*root, {100, 50});
  TTestLamp* lamp = Place<TTestLamp>(*root, {250, 50});
  TSolder* joint = Joint(*root, {30, 0});
  TWire* feed = Connect(*root, *source->Pin(0), *joint);
  feed->SetColor(clSilver);
  feed->AddPoint({30, 0});  // a bend
  Connect(*root, *joint, *left->Pin(1));
  Connect(*root, *joint, *right->Pin(1));
  Connect(*root, *right->Pin(0), *lamp->Pin(0));
  lamp->SetLabelText("out");
  Step(*root);  // values and drivers are not stored

  const std::string bytes = WriteCircuit(*root);
  auto copy = ReadCircuit(bytes);
  // Equal bytes would not reveal something that both writes leave out, so the objects themselves
  // are compared as well.
  EXPECT_EQ(WriteCircuit(*copy), bytes);

  ASSERT_EQ(copy->Devices->Count(), 2);
  ASSERT_EQ(copy->Wires->Count(), 4);
  ASSERT_EQ(copy->Solders->Count(), 1);
  auto* copyJoint = static_cast<TSolder*>(copy->Solders->Item(0));
  auto* copyRight = dynamic_cast<TTestInverter*>(copy->Devices->Item(1));
  ASSERT_NE(copyRight, nullptr);
  EXPECT_EQ(static_cast<TTestLamp*>(copy->Outputs->Item(0))->GetLabelText(), "out");
  EXPECT_EQ(copyJoint->WireCount(), 3);
  EXPECT_EQ(CentreOf(*copyJoint), (TPoint{30, 0}));
  for (int i = 0; i < copy->Wires->Count(); ++i) {
    auto* original = static_cast<TWire*>(root->Wires->Item(i));
    auto* wire = static_cast<TWire*>(copy->Wires->Item(i));
    EXPECT_EQ(wire->Vertices.Points(), original->Vertices.Points());
    EXPECT_EQ(wire->GetColor(), original->GetColor());
    EXPECT_EQ(wire->Value, 0);
  }
  auto* copyFeed = static_cast<TWire*>(copy->Wires->Item(0));
  EXPECT_EQ(copyFeed->EndA, static_cast<TDevice*>(copy->Inputs->Item(0))->Pin(0));
  EXPECT_EQ(copyFeed->EndB, copyJoint);
  EXPECT_EQ(copyRight->Pin(0)->Kind, pkOutput);
  EXPECT_EQ(copyRight->Pin(1)->Driver, nullptr);
  EXPECT_EQ(copyRight->Pin(1)->Value, 0);

  // The copy simulates like the original.
  copy->Reset();
  Step(*copy);
  // The lamp's level depends on three restored wires and the joint: source to joint, joint to
  // inverter, inverter to lamp.
  EXPECT_EQ(static_cast<TTestLamp*>(copy->Outputs->Item(0))->Level, 0);
  EXPECT_EQ(static_cast<TTestGate*>(copy->Devices->Item(0))->Pin(0)->Value, 1);
}

TEST(CircuitRecords, SubMacrosKeepTheirTagsAndPartnerLinks) {
  auto root = Root();
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdInput, TTagDevice::tdOutput});
  sub.Macro->Datasheet = "datasheets/adder.htm";
  TTestSource* source = Place<TTestSource>(*root, {-200, 0});
  TTestLamp* lamp = Place<TTestLamp>(*root, {200, 0});
  // The signal has to cross levels twice: from the source through outline pin 0 to the first tag
  // inside, through the inverter to the second tag, and out by outline pin 1 to the lamp. Each
  // crossing relies on a partner link.
  Connect(*root, *source->Pin(0), *sub.Outline[0]);
  Connect(*root, *sub.Outline[1], *lamp->Pin(0));
  TTestInverter* inverter = Place<TTestInverter>(*sub.Macro, {50, 100});
  Connect(*sub.Macro, *sub.TagsInside[0]->GetPin(), *inverter->Pin(1));
  Connect(*sub.Macro, *inverter->Pin(0), *sub.TagsInside[1]->GetPin());

  auto copy = ReadCircuit(WriteCircuit(*root));
  auto* macro = dynamic_cast<TMacro*>(copy->Devices->Item(0));
  ASSERT_NE(macro, nullptr);
  EXPECT_TRUE(macro->Closed);
  EXPECT_TRUE(macro->Embedded);
  EXPECT_EQ(macro->Datasheet, "datasheets/adder.htm");
  EXPECT_EQ(macro->HelpTopic, "0");
  ASSERT_EQ(macro->PinCount(), 2);
  ASSERT_EQ(macro->Tags->Count(), 2);
  // Tag i must belong to outline pin i, and the link is held at both ends, so each direction is
  // checked separately.
  for (int i = 0; i < 2; ++i) {
    auto* tag = static_cast<TTagDevice*>(macro->Tags->Item(i));
    auto* outline = static_cast<TMacroPin*>(macro->Pin(i));
    EXPECT_EQ(tag->LinkPin->Partner, outline);
    EXPECT_EQ(outline->Partner, tag->LinkPin.get());
    EXPECT_EQ(tag->GetNumber(), i);
    EXPECT_EQ(tag->Direction, sub.TagsInside[static_cast<std::size_t>(i)]->Direction);
    EXPECT_EQ(macro->FindTagOfPin(outline), tag);
  }
  // The wire from the source to outline pin 0 was the first one connected, hence index 0.
  EXPECT_EQ(IndexIn(*copy->Wires, static_cast<TMacroPin*>(macro->Pin(0))->Wire), 0);

  copy->Reset();
  Step(*copy);
  EXPECT_EQ(static_cast<TTestLamp*>(copy->Outputs->Item(0))->Level, 0);  // not 1
}

// Writes the circuit with one reference bent by change, then puts it back.
template <class F, class G>
std::string WrittenWith(const TMacro& root, F change, G restore) {
  // The bytes are taken between the two calls. Restoring afterwards lets all the cases share one
  // circuit, each with its own fault alone.
  change();
  std::string bytes = WriteCircuit(root);
  restore();
  return bytes;
}

// Only EReadError counts as a refusal; any other exception passes through and fails the test.
bool Refused(const std::string& bytes) {
  try {
    ReadCircuit(bytes);
    return false;
  } catch (const EReadError&) {
    return true;
  }
}

TEST(CircuitRecords, InconsistentNetsAreRefused) {
  auto root = Root();
  TTestGate* a = Place<TTestGate>(*root, {0, 0});
  TTestGate* b = Place<TTestGate>(*root, {100, 0});
  TWire* wire = Connect(*root, *a->Pin(0), *b->Pin(1));
  TSolder* joint = Joint(*root, {50, 100});
  // Pin 1 of this gate stays unconnected, so a case below can make it name a foreign wire and then
  // set it back to null.
  TTestGate* c = Place<TTestGate>(*root, {0, 100});
  TWire* toJoint = Connect(*root, *c->Pin(0), *joint);
  TSubMacro sub = AddSubMacro(*root, {300, 0}, {TTagDevice::tdOutput});
  TTestGate* inner = Place<TTestGate>(*sub.Macro, {0, 0});
  // The unaltered circuit has to be readable first; otherwise the refusals below would prove
  // nothing about the faults.
  ASSERT_FALSE(Refused(WriteCircuit(*root)));

  // The initialisers run in order, so every case has been altered, written and restored before the
  // loop reads the first bytes.
  struct Case {
    const char* fault;
    std::string bytes;
  } cases[] = {
      {"a wire whose end does not name it back",
       WrittenWith(
           *root, [&] { b->Pin(1)->Wire = nullptr; }, [&] { b->Pin(1)->Wire = wire; })},
      {"a pin naming a wire that does not end on it",
       WrittenWith(
           *root, [&] { c->Pin(1)->Wire = wire; }, [&] { c->Pin(1)->Wire = nullptr; })},
      {"a joint that does not hold its wire",
       WrittenWith(
           *root, [&] { joint->WireA = nullptr; }, [&] { joint->WireA = toJoint; })},
      {"a wire ending twice on one pin",
       WrittenWith(
           *root, [&] { wire->EndB = a->Pin(0); }, [&] { wire->EndB = b->Pin(1); })},
      {"a wire joining two levels", WrittenWith(
                                        *root,
                                        [&] {
                                          // The inner pin names the wire back and the old end lets
                                          // go of it, so both ends agree. What remains wrong is
                                          // that a wire of the root ends on a pin inside the
                                          // sub-macro.
                                          wire->EndB = inner->Pin(1);
                                          inner->Pin(1)->Wire = wire;
                                          b->Pin(1)->Wire = nullptr;
                                        },
                                        [&] {
                                          wire->EndB = b->Pin(1);
                                          inner->Pin(1)->Wire = nullptr;
                                          b->Pin(1)->Wire = wire;
                                        })},
      {"a one-sided partner link",
       WrittenWith(
           *root, [&] { sub.TagsInside[0]->LinkPin->Partner = nullptr; },
           [&] { sub.TagsInside[0]->LinkPin->Partner = sub.Outline[0]; })},
      {"a pin in the list of devices",
       WrittenWith(
           *root, [&] { root->Devices->Add(std::make_unique<TPin>()); },
           [&] { root->Devices->DeleteItem(root->Devices->Item(root->Devices->Count() - 1)); })},
  };
  for (const Case& each : cases)
    EXPECT_TRUE(Refused(each.bytes)) << each.fault;
}

TEST(CircuitRecords, PinListsAndTagsMustHoldWhatTheirClassUses) {
  TMacro macro;
  macro.AddPin(std::make_unique<TPin>());  // outline pins must be macro pins
  EXPECT_TRUE(Refused(WriteCircuit(macro)));

  auto root = Root();
  auto* tag = static_cast<TTagDevice*>(root->AddObject(std::make_unique<TTagDevice>()));
  // Extract hands over ownership, which keeps the label alive while the tag is written without it.
  std::unique_ptr<TSerialize> label = tag->Items->Extract(tag->Item(0));
  EXPECT_TRUE(Refused(WriteCircuit(*root)));
  // The label returns to index 0, where it was taken from. That the circuit then reads again shows
  // the missing label was the sole reason for the refusal.
  tag->Items->Insert(0, std::move(label));
  EXPECT_FALSE(Refused(WriteCircuit(*root)));

  TTestGate* gate = Place<TTestGate>(*root, {0, 0});
  // The list accepts a polygon among the pins when it is added; the refusal comes on reading. This
  // change is not undone, so it has to be the last one.
  gate->Pins->Add(std::make_unique<TPolygon>());
  EXPECT_TRUE(Refused(WriteCircuit(*root)));
}

}  // namespace
}  // namespace velmora
