// SPDX-License-Identifier: GPL-3.0-or-later
// What a refused QSerialPort::open means for the program. Qt reports a held
// device and a refused one alike as PermissionError; the access check made
// before the open and the error text tell them apart. Tests run as root in CI,
// where no device is refused, so the table stands in for those devices.
#include <gtest/gtest.h>
#include <QSerialPort>
#include <cerrno>

#include "qt/qt_serial_backend.h"

namespace pm48 {
namespace {

struct Refusal {
    const char* name;
    QSerialPort::SerialPortError error;
    int accessErrno;
    QString text;
    OpenStatus status;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class OpenError : public ::testing::TestWithParam<Refusal> {};

TEST_P(OpenError, isClassified) {
    const Refusal& r = GetParam();
    EXPECT_EQ(classifyOpenError(r.error, r.accessErrno, r.text), r.status);
}

const QString kLocked = QStringLiteral("Permission error while locking the device");

INSTANTIATE_TEST_SUITE_P(
    Serial, OpenError,
    ::testing::Values(
        Refusal{"noSuchDevice", QSerialPort::DeviceNotFoundError, ENOENT, qt_error_string(ENOENT), OpenStatus::Missing},
        Refusal{"lockFileHeldByAnotherProgram", QSerialPort::PermissionError, 0, kLocked, OpenStatus::InUse},
        Refusal{"exclusiveFlagOfAnotherProgram", QSerialPort::PermissionError, 0, qt_error_string(EBUSY),
                OpenStatus::InUse},
        Refusal{"notInTheDialoutGroup", QSerialPort::PermissionError, EACCES, qt_error_string(EACCES),
                OpenStatus::Denied},
        Refusal{"refusedWithATranslatedText", QSerialPort::PermissionError, EACCES,
                QStringLiteral("Zugriff verweigert"), OpenStatus::Denied},
        Refusal{"heldAndRefusedIsRefused", QSerialPort::PermissionError, EACCES, kLocked, OpenStatus::Denied},
        Refusal{"refusedByTheOpenThoughAccessPassed", QSerialPort::PermissionError, 0, qt_error_string(EACCES),
                OpenStatus::Denied},
        Refusal{"noLockFileAnywhere", QSerialPort::PermissionError, 0,
                QStringLiteral("Permission error while creating lock file"), OpenStatus::Failed},
        Refusal{"deviceBroken", QSerialPort::ResourceError, 0, qt_error_string(EIO), OpenStatus::Failed},
        Refusal{"notATerminal", QSerialPort::UnsupportedOperationError, 0, qt_error_string(ENOTTY), OpenStatus::Failed},
        Refusal{"unknown", QSerialPort::UnknownError, 0, QString(), OpenStatus::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pm48
