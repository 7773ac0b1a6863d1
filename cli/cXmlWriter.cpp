/*
 * Builds an XML document by appending to one string. A stack of open element names supplies both
 * the indentation and the end tags, and a flag tells whether the latest start tag still lacks its
 * closing bracket. Attributes must therefore follow StartElement before a child is started or the
 * element ended.
 */
#include "cli/cXmlWriter.h"

#include "cli/cText.h"

namespace velmora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool AllowedInXml(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// An attribute's value between double quotes. Tabs and line ends are written as references, as
// a reader would otherwise turn them into spaces.
void AppendAttributeValue(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const TDecoded decoded = DecodeUtf8(text, i);
    // Undecodable bytes are switched on as 0, which no case matches, so they reach the default
    // branch and become U+FFFD.
    switch (decoded.Valid ? decoded.CodePoint : 0) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (decoded.Valid && AllowedInXml(decoded.CodePoint)) {
          out += text.substr(i, decoded.Length);
        } else {
          out += kReplacement;
        }
    }
    i += decoded.Length;
  }
}

}  // namespace

TXmlWriter::TXmlWriter() : out_("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") {}

void TXmlWriter::StartElement(std::string_view name) {
  // A first child completes its parent's start tag, left open until then for attributes.
  if (tagOpen_) out_ += ">\n";
  out_.append(2 * open_.size(), ' ');
  out_ += '<';
  out_ += name;
  open_.emplace_back(name);
  tagOpen_ = true;
}

void TXmlWriter::Attribute(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  AppendAttributeValue(out_, value);
  out_ += '"';
}

// Needs an open element. The name is popped before indenting, so the end tag lines up with its
// start tag.
void TXmlWriter::EndElement() {
  const std::string name = std::move(open_.back());
  open_.pop_back();
  if (tagOpen_) {
    out_ += "/>\n";
  } else {
    out_.append(2 * open_.size(), ' ');
    out_ += "</" + name + ">\n";
  }
  tagOpen_ = false;
}

// Moves the text out, so this is the writer's last call.
std::string TXmlWriter::Finish() {
  while (!open_.empty())
    EndElement();
  return std::move(out_);
}

}  // namespace velmora
