// SPDX-License-Identifier: GPL-3.0-or-later
// The folder a new recording is offered in: the documents folder only where
// it is there, so that the offered file can be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include "app/recording_folder.h"

namespace {

TEST(RecordingFolder, isTheDocumentsFolderWhereItIsThereElseHome) {
    const QSet<QString> folders{"/home/ann", "/home/ann/Documents", "/home/ann/文档"};
    const auto isFolder = [&folders](const QString& p) { return folders.contains(p); };
    struct Case {
        QString documents, want;
    } const cases[] = {
        {"/home/ann/Documents", "/home/ann/Documents"},
        {"/home/ann/文档", "/home/ann/文档"},  // named by the desktop in the user's language
        {"/home/ann/Dokumente", "/home/ann"},  // named, never made
        {"/home/ann/notes.txt", "/home/ann"},  // not a folder
        {"", "/home/ann"},                     // none named
    };
    for (const Case& c : cases)
        EXPECT_EQ(pm48::app::pickRecordingFolder(c.documents, "/home/ann", isFolder), c.want)
            << c.documents.toStdString();
}

// An environment variable set for one test.
class Setenv {
public:
    Setenv(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    ~Setenv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The same on this machine's own paths: a fresh account, its desktop
// folders not made yet, and then with them.
TEST(RecordingFolder, followsTheUsersOwnFolders) {
    QTemporaryDir home;
    Setenv h("HOME", home.path()), c("XDG_CONFIG_HOME", home.filePath(".config"));
    EXPECT_EQ(pm48::app::recordingFolder(), home.path());
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(pm48::app::recordingFolder(), home.filePath("Documents"));
}

}  // namespace
