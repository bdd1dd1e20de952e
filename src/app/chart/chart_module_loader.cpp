// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/chart_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace pm48::chart {

namespace {
using Entry = ChartPanel* (*)(LiveHistory&, QWidget*);
constexpr char kModule[] = "pm48-chart.so";
}  // namespace

// The program's own folder comes first, so a module there wins over the one in the installed
// place. applicationDirPath needs the application object to exist.
QStringList chartModulePaths() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QString::fromLatin1(kModule)),
            QDir::cleanPath(program.filePath(QStringLiteral(PM48_CHART_MODULE_FROM_BIN "/") + QString::fromLatin1(kModule)))};
}

// Tries the paths in order at the first call. The found entry stays in the mutable lambda, so
// later calls go straight to it; after a failure the next call searches again.
MakeChart chartFromModule(QStringList paths) {
    return [paths = std::move(paths), entry = Entry{}](LiveHistory& live, QWidget* parent, QString* error) mutable -> ChartPanel* {
        QStringList tried;
        for (const QString& path : paths) {
            if (entry) break;
            // Kept loaded as long as pm48 runs: the chart window's code is in it.
            auto* library = new QLibrary(path);
            // resolve loads the library if needed and gives null both when loading fails and when
            // the name is missing, so errorString covers either case.
            entry = reinterpret_cast<Entry>(library->resolve("pm48MakeChartWindow"));
            if (!entry) {
                tried << library->errorString();
                delete library;
            }
        }
        if (entry) return entry(live, parent);
        if (error) *error = tried.join(QStringLiteral("; "));
        return nullptr;
    };
}

}  // namespace pm48::chart
