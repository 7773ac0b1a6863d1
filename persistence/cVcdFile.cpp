#include "persistence/cVcdFile.h"

#include <cstdio>
#include <set>

#include "model/cUtils.h"

namespace velmora {

namespace {

// Written out once this much has gathered.
constexpr std::size_t kFlushSize = 1 << 16;

// The identifier code of the variable at index i: the printable characters '!' to '~', as
// many as needed.
std::string IdCode(std::size_t i) {
  std::string id;
  for (std::size_t n = i;; n = n / 94 - 1) {
    id += static_cast<char>('!' + n % 94);
    if (n < 94) break;
  }
  return id;
}

// The name as a comment holds it: printable ASCII, with '\\', '$' and every other character as
// the escape of its code point ("\\u00e4"), so that no reader takes it for a keyword.
std::string CommentText(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const TDecoded decoded = DecodeUtf8(utf8, at);
    const char32_t c = decoded.Valid ? decoded.CodePoint : U'\uFFFD';
    at += decoded.Valid ? decoded.Length : 1;
    if (c > ' ' && c < 0x7F && c != '\\' && c != '$') {
      out += static_cast<char>(c);
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, c > 0xFFFF ? "\\U%08x" : "\\u%04x",
                    static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

}  // namespace

std::string VcdName(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const TDecoded decoded = DecodeUtf8(utf8, at);
    const char c = utf8[at];
    const bool kept =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    out += kept ? c : '_';
    at += decoded.Valid ? decoded.Length : 1;
  }
  return out.empty() ? "_" : out;
}

TVcdWriter::TVcdWriter(const std::filesystem::path& path, const std::string& program,
                       const std::string& scope, const std::vector<TVcdVariable>& variables)
    : file_(std::in_place, path) {
  Declare(program, scope, variables);
}

TVcdWriter::TVcdWriter(std::ostream& out, const std::string& program, const std::string& scope,
                       const std::vector<TVcdVariable>& variables)
    : out_(&out) {
  Declare(program, scope, variables);
}

void TVcdWriter::Declare(const std::string& program, const std::string& scope,
                         const std::vector<TVcdVariable>& variables) {
  last_.resize(variables.size());
  pending_ = "$version " + program + " $end\n$timescale 1 ns $end\n$scope module " +
             VcdName(scope) + " $end\n";
  // Two labels may come out alike once made safe: the later ones are numbered.
  std::set<std::string> taken;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const std::string base = VcdName(variables[i].Name);
    std::string name = base;
    for (int n = 2; !taken.insert(name).second; ++n)
      name = base + "_" + std::to_string(n);
    ids_.push_back(IdCode(i));
    pending_ += "$var wire " + std::to_string(variables[i].Width) + " " + ids_.back() + " " + name +
                " $end\n";
    // What the name was, where the dump could not keep it.
    if (name != variables[i].Name) {
      pending_ += "$comment " + name + " is " + CommentText(variables[i].Name) + " $end\n";
    }
  }
  pending_ += "$upscope $end\n$enddefinitions $end\n";
}

void TVcdWriter::Record(long step, const std::vector<std::string>& bits) {
  std::string changes;
  for (std::size_t i = 0; i < bits.size() && i < last_.size(); ++i) {
    if (bits[i] == last_[i]) continue;
    last_[i] = bits[i];
    changes +=
        bits[i].size() == 1 ? bits[i] + ids_[i] + "\n" : "b" + bits[i] + " " + ids_[i] + "\n";
  }
  if (!changes.empty()) pending_ += "#" + std::to_string(step) + "\n" + changes;
  if (pending_.size() >= kFlushSize) Flush();
}

void TVcdWriter::Finish() {
  Flush();
  if (file_) {
    file_->Commit();
  } else {
    out_->flush();
  }
}

void TVcdWriter::Flush() {
  if (file_) {
    file_->Write(pending_);
  } else {
    out_->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  }
  pending_.clear();
}

}  // namespace velmora
