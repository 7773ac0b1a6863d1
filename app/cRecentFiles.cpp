/*
 * Moves or adds a path to the front of a list: adding B to a, b, c, d, e gives B, a, c, d, e.
 */
#include "app/cRecentFiles.h"

#include <algorithm>

namespace velmora {

void AddRecentFile(QStringList& files, const QString& path) {
  const auto found = std::find_if(files.begin(), files.end(), [&](const QString& file) {
    return file.compare(path, Qt::CaseInsensitive) == 0;
  });
  if (found != files.end()) files.erase(found);
  files.prepend(path);
  while (files.size() > kMaxRecentFiles)
    files.removeLast();
}

}  // namespace velmora
