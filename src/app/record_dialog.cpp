// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/record_dialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/recording_folder.h"

namespace pm48::app {

// Asks for a file and a row interval, and closes as accepted only when the path is not blank and
// an existing file may be replaced. A typed path and one from the file chooser end in the same
// line edit, which accept() checks. The owner reads path(), everyMs() and replace() after the
// accepted signal. The dialog may be shown again: accept() works out replace() afresh.
RecordDialog::RecordDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Record readings"));
    path_ = new QLineEdit(defaultPath(), this);
    path_->setMinimumWidth(360);
    auto* choose = new QPushButton(tr("Choose…"), this);
    connect(choose, &QPushButton::clicked, this, &RecordDialog::choose);
    auto* where = new QHBoxLayout;
    where->addWidget(path_, 1);
    where->addWidget(choose);

    every_ = new QComboBox(this);
    // The data of an item is its interval in milliseconds. everyMs() and setEveryMs() go by it, so
    // captions can be translated freely. A new dialog starts on the first item, 0.
    every_->addItem(tr("Every frame"), QVariant::fromValue<qint64>(0));
    every_->addItem(tr("Every second"), QVariant::fromValue<qint64>(1000));
    every_->addItem(tr("Every 10 seconds"), QVariant::fromValue<qint64>(10000));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Record"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RecordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RecordDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("File:"), where);
    form->addRow(tr("Rows:"), every_);
    form->addRow(buttons);
}

// The time goes down to the second, so two names made within the same second are equal.
QString RecordDialog::defaultPath() {
    return QDir(recordingFolder())
        .filePath(QStringLiteral("pm48-%1.csv")
                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

QString RecordDialog::path() const { return path_->text(); }
void RecordDialog::setPath(const QString& path) { path_->setText(path); }

std::int64_t RecordDialog::everyMs() const { return every_->currentData().toLongLong(); }

void RecordDialog::setEveryMs(std::int64_t ms) {
    // 1000 finds index 1; 5000 is not offered, gives -1 and leaves the choice as it was.
    int i = every_->findData(QVariant::fromValue<qint64>(ms));
    if (i >= 0) every_->setCurrentIndex(i);
}

void RecordDialog::choose() {
    // This dialog asks about an existing file itself, once, whichever way the name came.
    QString chosen = QFileDialog::getSaveFileName(this, tr("Record readings"), path_->text(),
                                                  tr("CSV (*.csv);;JSON Lines (*.jsonl)"), nullptr,
                                                  QFileDialog::DontConfirmOverwrite);
    // A cancelled chooser returns an empty string; the path typed before stays.
    if (!chosen.isEmpty()) path_->setText(chosen);
}

void RecordDialog::accept() {
    if (path().trimmed().isEmpty()) return;
    // An agreement given for an earlier file must not carry over to this one.
    replace_ = false;
    if (QFileInfo(path()).isFile()) {
        auto answer = QMessageBox::question(this, tr("Record readings"),
                                            tr("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(path())),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Anything but Yes leaves the dialog open, so another name can be given.
        if (answer != QMessageBox::Yes) return;
        replace_ = true;
    }
    QDialog::accept();
}

}  // namespace pm48::app
