#include "model/cHelpTopic.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace velmora {

namespace {

// Never destroyed, so that no object outlives the text of its topic.
const char* KeptText(const std::string& text) {
  static auto* mutex = new std::mutex;
  static auto* texts = new std::unordered_set<std::string>;
  std::lock_guard lock(*mutex);
  return texts->insert(text).first->c_str();  // set nodes never move
}

}  // namespace

THelpTopic::THelpTopic(const std::string& text) : text_(text.empty() ? "" : KeptText(text)) {}

std::ostream& operator<<(std::ostream& out, const THelpTopic& topic) {
  return out << topic.View();
}

}  // namespace velmora
