// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_holder_line.h"

#include <QStringList>
#include <algorithm>

#include "app/view/label_widget.h"

namespace pm48::app {

PortHolderLine::PortHolderLine(Program& program, record::ObservedBackend& backend, HolderOf holderOf)
    : program_(program), holderOf_(std::move(holderOf)) {
    tried_ = backend.opened.subscribe([this](const std::string& device, OpenStatus s) { tried(device, s); });
    // The meter found: the start-up view and what it said are gone.
    accepted_ = program_.frameAccepted.subscribe([this](const protocol::FrameBody&) {
        if (program_.form.state.meterViewShown && !held_.empty()) {
            held_.clear();
            update();
        }
    });
}

PortHolderLine::~PortHolderLine() = default;

void PortHolderLine::attach(View& view) {
    view_ = &view;
    // Like the access line it stands under: red, in the design's font.
    line_ = new QLabel(view_);
    line_->setObjectName(QStringLiteral("portHolderLine"));
    line_->setStyleSheet(QStringLiteral("color: #FF0000;"));
    line_->setWordWrap(true);
    line_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line_->hide();
    update();
}

PortHolderLine::HolderOf PortHolderLine::defaultHolderOf() {
    return [](const std::string& device) { return portHolderOf(device); };
}

QString PortHolderLine::heldText(const std::string& device, const std::optional<PortHolder>& holder) {
    const QString d = QString::fromStdString(device);
    if (!holder) return tr("%1 is in use by another program").arg(d);
    if (holder->program.empty()) return tr("%1 is in use by process %2").arg(d).arg(holder->pid);
    return tr("%1 is in use by %2 (process %3)").arg(d, QString::fromStdString(holder->program)).arg(holder->pid);
}

void PortHolderLine::tried(const std::string& device, OpenStatus status) {
    if (program_.form.state.meterViewShown) return;
    auto found = std::find_if(held_.begin(), held_.end(), [&device](const auto& h) { return h.first == device; });
    if (status == OpenStatus::InUse) {
        std::optional<PortHolder> holder = holderOf_(device);
        if (found == held_.end())
            held_.emplace_back(device, std::move(holder));
        else
            found->second = std::move(holder);
    } else if (found != held_.end()) {
        held_.erase(found);
    } else {
        return;
    }
    update();
}

void PortHolderLine::update() {
    if (!line_) return;
    if (held_.empty()) {
        line_->hide();
        return;
    }
    QStringList all;
    for (const auto& [device, holder] : held_) all << heldText(device, holder);
    line_->setText(all.front());
    line_->setToolTip(all.join(QLatin1Char('\n')));
    place();
    // Named when first shown: an accessible name set before the window is up
    // starts Qt's accessibility bridge (a session bus connection) ahead of
    // the first window.
    if (line_->accessibleName().isEmpty()) line_->setAccessibleName(QStringLiteral("port in use"));
    line_->show();
    line_->raise();
}

void PortHolderLine::place() {
    QWidget* access = view_->widgetFor(program_.form.lblPortAccess);
    if (!access) return;
    line_->setFont(access->font());
    QRect at = access->geometry();
    // Under the access line's caption when it shows one.
    if (auto* label = qobject_cast<LabelWidget*>(access); label && !label->isHidden() && !label->text().isEmpty())
        at.setTop(at.top() + label->lineCount() * label->fontMetrics().lineSpacing());
    line_->setGeometry(at);
}

}  // namespace pm48::app
