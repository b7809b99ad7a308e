#pragma once
// Workbooks of the Excel exports in the window tests: one that cannot be
// written, and what the run opened.

#include "platform/scriptedwindowservices.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace vq::test {

// The workbook at libro cannot be written: the working name it is saved
// under first is taken by a folder. A workbook already there stays.
inline void impide_libro_excel(const QString& libro) { QDir().mkpath(libro + QStringLiteral(".tmp")); }

// The documents the run opened, by their paths.
inline QStringList documentos_abiertos(const ScriptedWindowServices& w)
{
    QStringList r;
    for (const ScriptedWindowServices::Shown& s : w.shown())
        if (s.kind == QLatin1String("document"))
            r << s.text;
    return r;
}

} // namespace vq::test
