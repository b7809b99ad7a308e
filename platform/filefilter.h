#pragma once
// File-type filters of the file dialogs. The program writes them in the
// classic form "Description|*.a;*.b|Description2|*.c"; Qt's dialogs take a
// list of "Description (*.a *.b)". Index 1 is the first filter, as in the
// classic dialog.

#include <QList>
#include <QString>
#include <QStringList>

namespace vq {

struct FileFilter {
    QString description;
    QStringList patterns; // "*.*" already turned into "*"
};

// The filters of a classic filter text. A description without a pattern gets
// "*"; empty patterns are dropped.
QList<FileFilter> parseClassicFilter(const QString& classic);
// One Qt name filter per classic filter, in the same order.
QStringList qtNameFilters(const QString& classic);
// The same joined with ";;", as QFileDialog's filter argument.
QString qtFilterString(const QString& classic);
// The 1-based classic index of a Qt name filter among nameFilters (1 when it
// is not one of them).
int classicFilterIndex(const QStringList& nameFilters, const QString& selected);
// The Qt name filter for a 1-based classic index (the first when out of
// range; empty when there are none).
QString qtNameFilterAt(const QStringList& nameFilters, int classicIndex);

} // namespace vq
