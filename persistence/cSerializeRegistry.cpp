/*
 * Maps class names to factory functions and makes new objects from them; the constructor enters
 * the list class, and other classes must be added before Create can make them.
 */
#include "persistence/cSerializeRegistry.h"

#include <algorithm>

#include "persistence/cSerializeList.h"

namespace velmora {

TClassRegistry::TClassRegistry() {
  Register<TSerializeList>();
}

void TClassRegistry::Add(std::string name, TFactory factory) {
  // Adding a name again replaces its factory.
  factories_[std::move(name)] = factory;
}

std::unique_ptr<TSerialize> TClassRegistry::Create(std::string_view name) const {
  auto found = factories_.find(std::string(name));
  return found == factories_.end() ? nullptr : found->second();
}

bool TClassRegistry::Knows(std::string_view name) const {
  return factories_.count(std::string(name)) != 0;
}

std::vector<std::string> TClassRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : factories_)
    names.push_back(entry.first);
  // Hash map order is unspecified, so sorting keeps the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velmora
