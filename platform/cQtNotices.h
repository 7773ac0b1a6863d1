#pragma once

// cQtNotices.h: QuietRuntimeFolderNotice, which keeps one notice of Qt's off the terminal.

namespace velmora {

// Qt says "QStandardPaths: XDG_RUNTIME_DIR not set" at every start where the login session made
// no runtime folder, and then makes one of its own: nothing a user can act on. Installed before
// the application object, this drops that notice and passes every other message on.
void QuietRuntimeFolderNotice();

}  // namespace velmora
