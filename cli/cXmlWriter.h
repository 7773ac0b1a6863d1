#pragma once

// cXmlWriter.h: TXmlWriter, well-formed XML whatever the bytes it is given.
// Reports for other programs (the JUnit report of `velmora-cli test`) carry names and messages
// from files anyone may have written. The writer escapes markup, and puts U+FFFD in the place of
// what an XML 1.0 document cannot hold: bytes that are not UTF-8, control characters other than
// tab and line ends, U+FFFE and U+FFFF. Element and attribute names are the program's own.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TXmlWriter {
 public:
  TXmlWriter();  // the document begins with the XML declaration

  // Opens an element inside the one open, on a line of its own; its attributes follow.
  void StartElement(std::string_view name);
  void Attribute(std::string_view name, std::string_view value);
  // Closes the innermost element open: "/>" when nothing was put inside it.
  void EndElement();

  // The document, with every element still open closed.
  std::string Finish();

 private:
  std::string out_;
  std::vector<std::string> open_;  // the names of the elements open, the innermost last
  bool tagOpen_ = false;           // the innermost element's start tag takes attributes still
};

}  // namespace velmora
