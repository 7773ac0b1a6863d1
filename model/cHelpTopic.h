#pragma once

// cHelpTopic.h: THelpTopic, the help topic every graphic object carries.
// Thousands of objects carry one of a few topics, most of them none, so a topic is one pointer:
// to a literal the code names, or to text kept once for the life of the program for topics
// made at run time (read from a file, typed by the user). Such text ends at its first NUL.

#include <iosfwd>
#include <string>
#include <string_view>

namespace velmora {

class THelpTopic {
 public:
  // Converts from and to strings as a std::string field would.
  constexpr THelpTopic() = default;
  // A topic the code names, held as it is.
  consteval THelpTopic(const char* literal) : text_(literal) {}
  // A topic made at run time: equal texts share one copy.
  THelpTopic(const std::string& text);

  std::string_view View() const { return text_; }
  bool empty() const { return *text_ == '\0'; }
  operator std::string() const { return text_; }

  friend bool operator==(const THelpTopic& a, const THelpTopic& b) { return a.View() == b.View(); }
  friend bool operator==(const THelpTopic& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const THelpTopic& a, const char* b) { return a.View() == b; }
  friend std::ostream& operator<<(std::ostream& out, const THelpTopic& topic);

 private:
  const char* text_ = "";
};

}  // namespace velmora
