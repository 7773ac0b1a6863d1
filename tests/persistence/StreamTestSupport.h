#pragma once

// StreamTestSupport.h: TNode and helpers for stream tests.
// Helpers for stream tests, and a small persistent class: a node owns a list of child nodes and
// keeps a plain two-way link to a peer, the shape of the references between pins and wires.

#include <initializer_list>
#include <memory>
#include <string>

#include "model/CImage.h"
#include "persistence/cSerialize.h"

namespace velmora::test {

class TNode final : public TSerialize {
 public:
  static constexpr const char* StaticClassName = "TNode";

  std::unique_ptr<TSerializeList> Children = std::make_unique<TSerializeList>();
  TNode* Peer = nullptr;
  int Value = 0;

  ~TNode() override {
    // Like a pin leaving its wire: the peer must forget this node.
    if (Peer != nullptr) Peer->Peer = nullptr;
  }

  TNode* Child(int i) const { return static_cast<TNode*>(Children->Item(i)); }
  TNode* AddChild(int value) {
    auto child = std::make_unique<TNode>();
    child->Value = value;
    TNode* raw = child.get();
    Children->Add(std::move(child));
    return raw;
  }
  static void Link(TNode& a, TNode& b) {
    a.Peer = &b;
    b.Peer = &a;
  }

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override {
    writer.WriteInt(Value);
    writer.WriteObject(Peer);
    writer.WriteObject(Children.get());
  }
  void Read(TSerializeReader& reader) override {
    Value = reader.ReadInt();
    Peer = reader.ReadLink<TNode>();
    reader.ReadList<TNode>(Children);
  }
  void DropLinks() override { Peer = nullptr; }
  void CheckLinks() const override {
    if (Peer != nullptr && Peer->Peer != this) throw EReadError("a peer does not name its node");
  }
};

inline const TClassRegistry& TestClasses() {
  static const TClassRegistry registry = [] {
    TClassRegistry r;
    RegisterModelClasses(r);
    r.Register<TNode>();
    return r;
  }();
  return registry;
}

inline constexpr int kTestFileType = 0x1234;

inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes)
    s.push_back(static_cast<char>(b));
  return s;
}

// A stream of the test file type holding one object.
inline std::string WriteRoot(const TSerialize& root) {
  std::string out;
  TSerializeWriter writer(out, kTestFileType, 1);
  writer.WriteHeader();
  writer.WriteObject(&root);
  return out;
}

}  // namespace velmora::test
