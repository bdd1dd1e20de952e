// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up view's word on a port that another program holds: while the
// window looks for the meter, a red line where the access line stands (under
// it, when that line names a port the user may not open) says which port is
// in use and by whom, with the holder's name and process id where its lock
// file gives them; its tooltip lists every such port. It goes when the port
// opens or is gone, and with the start-up view. Only observes the window: the
// port search and the access line itself are the window's own.
#include <QLabel>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/view/view.h"
#include "record/observed_backend.h"
#include "serial_lock/port_holder.h"

namespace pm48::app {

class PortHolderLine : public QObject {
    Q_OBJECT
public:
    using HolderOf = std::function<std::optional<PortHolder>(const std::string& device)>;
    // Made before the window's Load event, whose port discovery tries every
    // port, so that a port in use is known from the first moment.
    PortHolderLine(Program& program, record::ObservedBackend& backend, HolderOf holderOf = defaultHolderOf());
    ~PortHolderLine() override;
    // The window to say it in, once it is made.
    void attach(View& view);

    // nullptr before attach().
    const QLabel* line() const { return line_; }
    // "/dev/ttyUSB0 is in use by pm48-log (process 1234)", in the user's language.
    static QString heldText(const std::string& device, const std::optional<PortHolder>& holder);

private:
    static HolderOf defaultHolderOf();
    void tried(const std::string& device, OpenStatus status);
    void update();
    void place();

    View* view_ = nullptr;
    Program& program_;
    HolderOf holderOf_;
    QLabel* line_ = nullptr;
    // The ports found in use, in the order found, with their holders.
    std::vector<std::pair<std::string, std::optional<PortHolder>>> held_;
    Subscription tried_, accepted_;
};

}  // namespace pm48::app
