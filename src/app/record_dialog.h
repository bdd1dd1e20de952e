// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Record readings…": where to (a new file named for the moment, in the
// user's documents folder or, without one, the home folder, unless the user
// chooses another) and how often
// (every frame, every second, every 10 s). A file that is already there is
// replaced only when the user says so.
#include <QDialog>
#include <cstdint>

class QComboBox;
class QLineEdit;

namespace pm48::app {

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecordDialog(QWidget* parent);

    QString path() const;
    void setPath(const QString& path);
    // 0 for every frame.
    std::int64_t everyMs() const;
    void setEveryMs(std::int64_t ms);
    // The user agreed to replace the file that is there.
    bool replace() const { return replace_; }

    // pm48-20261222-070351.csv in the recording folder, for the local time now.
    static QString defaultPath();

    void accept() override;

private:
    void choose();
    QLineEdit* path_;
    QComboBox* every_;
    bool replace_ = false;
};

}  // namespace pm48::app
