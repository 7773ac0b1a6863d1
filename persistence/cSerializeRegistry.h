#pragma once

// cSerializeRegistry.h: TClassRegistry, which creates persistent objects by their stored
// class name.
//
// Layer: the bottom, with cFileIO; it includes nothing of the system above.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/cSerializeObject.h"

namespace velmora {

// Creates objects by their stored class name.
class TClassRegistry {
 public:
  using TFactory = std::unique_ptr<TSerialize> (*)();

  TClassRegistry();  // knows TSerializeList

  template <class T>
  void Register() {
    Add(T::StaticClassName, [] { return std::unique_ptr<TSerialize>(std::make_unique<T>()); });
  }
  void Add(std::string name, TFactory factory);
  // An empty pointer when the name is unknown.
  std::unique_ptr<TSerialize> Create(std::string_view name) const;
  bool Knows(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::unordered_map<std::string, TFactory> factories_;
};

}  // namespace velmora
