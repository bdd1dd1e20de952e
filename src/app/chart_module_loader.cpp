// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <memory>

namespace pm48::chart {

namespace {
using Entry = ChartPanel* (*)(LiveHistory&, QWidget*);
constexpr char kModule[] = "pm48-chart.so";
}  // namespace

QStringList chartModulePaths() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QString::fromLatin1(kModule)),
            QDir::cleanPath(
                program.filePath(QStringLiteral(PM48_CHART_MODULE_FROM_BIN "/") + QString::fromLatin1(kModule)))};
}

MakeChart chartFromModule(QStringList paths) {
    // The library object goes with the opener; the module itself stays
    // loaded as long as pm48 runs (QLibrary unloads only when asked to),
    // since the chart window's code is in it.
    return [paths = std::move(paths), library = std::make_shared<QLibrary>(), entry = Entry{}](
               LiveHistory& live, QWidget* parent, QString* error) mutable -> ChartPanel* {
        QStringList tried;
        for (const QString& path : paths) {
            if (entry) break;
            library->setFileName(path);
            entry = reinterpret_cast<Entry>(library->resolve("pm48MakeChartWindow"));
            if (!entry) tried << library->errorString();
        }
        if (entry) return entry(live, parent);
        if (error) *error = tried.join(QStringLiteral("; "));
        return nullptr;
    };
}

}  // namespace pm48::chart
