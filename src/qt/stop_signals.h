// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals that ask a program to end (SIGTERM from kill or a logout,
// SIGINT from Ctrl-C, SIGHUP when its terminal goes), turned into a Qt
// signal on the event loop, so that the program ends by its usual path:
// ports closed, files finished and synced. The handler only writes a byte
// into a pipe; everything else happens in the event loop, where it is safe.
//
// A signal that was ignored when the program started stays ignored, as it
// would without a handler (SIGHUP under nohup, SIGINT of a job started in
// the background). One StopSignals at a time; it should live as long as
// what it guards, so a second signal during the ending is not a sudden
// death (a logout sends SIGTERM and SIGHUP together).
#include <signal.h>

#include <QObject>
#include <QSocketNotifier>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace pm48 {

class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~StopSignals() override;  // the signals as they were, the pipe closed
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

signals:
    // On the thread that made this object, after one or more of the signals came.
    void stopRequested();

private:
    std::vector<std::pair<int, struct sigaction>> handled_;  // each with what it had before
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace pm48
