// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recording_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pm48::app {

// Picks the folder offered for new files; the folder test is passed in, so the choice itself does
// not touch the disk.
QString pickRecordingFolder(const QString& documents, const QString& home,
                            const std::function<bool(const QString&)>& isFolder) {
    return !documents.isEmpty() && isFolder(documents) ? documents : home;
}

QString recordingFolder() {
    // isDir() is false for a missing path, which leads to home.
    return pickRecordingFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(),
                               [](const QString& path) { return QFileInfo(path).isDir(); });
}

}  // namespace pm48::app
