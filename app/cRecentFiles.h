#pragma once

// cRecentFiles.h: AddRecentFile, the rule of the recent-files list.
// The recent-files list of the File menu's "&Reopen": full paths, the most recent first.

#include <QString>
#include <QStringList>

namespace velmora {

inline constexpr int kMaxRecentFiles = 5;

// Puts the path at the front, once: an entry spelled in other letter case is the same file.
// The list keeps at most kMaxRecentFiles entries.
void AddRecentFile(QStringList& files, const QString& path);

}  // namespace velmora
