// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

#include "about/version_text.h"
#include "qt/user_language.h"

namespace pm48::app {

namespace {

QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Plain text as rich text, its addresses as links.
QString linked(const QString& plain) {
    static const QRegularExpression address(QStringLiteral(R"((https?://[^\s&<>]+[^\s&<>.,;]))"));
    return plain.toHtmlEscaped().replace(address, QStringLiteral(R"(<a href="\1">\1</a>)"));
}

}  // namespace

QString aboutText() {
    // The same copyright and licence lines as --version.
    const QString licence = QString::fromStdString(licenceText(translateAbout)).trimmed();
    const QString what =
        QCoreApplication::translate("pm48::about", "The companion program of the KAVRO PM-48 DC parameter meter.");
    return QStringLiteral("<p><b>PM-48</b> %1</p><p>%2</p><p>%3</p><p>%4</p>")
        .arg(toQString(projectVersion()).toHtmlEscaped(), what.toHtmlEscaped(),
             linked(licence).replace(QLatin1Char('\n'), QStringLiteral("<br>")), linked(toQString(projectAddress())));
}

QMessageBox* showAbout(QWidget& window) {
    if (auto* open = window.findChild<QMessageBox*>(QStringLiteral("pm48About"))) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* box = new QMessageBox(&window);
    box->setObjectName(QStringLiteral("pm48About"));
    box->setWindowTitle(QCoreApplication::translate("pm48::about", "About PM-48"));
    box->setIconPixmap(window.windowIcon().pixmap(64, 64));
    box->setTextFormat(Qt::RichText);
    box->setText(aboutText());
    box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    box->setStandardButtons(QMessageBox::Close);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal to the program: the meter view goes on while the box is up.
    box->open();
    return box;
}

}  // namespace pm48::app
