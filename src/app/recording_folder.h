// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a new recording or raw capture is offered: the user's documents
// folder where there is one, else the home folder. The documents folder's
// name is only a convention of the desktop (XDG_DOCUMENTS_DIR, ~/Documents):
// on a server or a fresh account it need not exist, and a file offered there
// could not be written.
#include <QString>
#include <functional>

namespace pm48::app {

// documents as the desktop names it (empty: none named), home, and whether a
// path is a folder that is there.
QString pickRecordingFolder(const QString& documents, const QString& home,
                            const std::function<bool(const QString&)>& isFolder);
// The same for this user, on this machine.
QString recordingFolder();

}  // namespace pm48::app
