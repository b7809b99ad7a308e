/*
 * Cuts the classic text at its bars into description and pattern pairs, and rebuilds each pair as
 * a Qt name filter. Both Qt forms come out of the one parser, so a position in the list means the
 * same filter everywhere; the two index functions convert between that 0-based position and the
 * classic 1-based number.
 */
#include "platform/filefilter.h"

namespace vq {

QList<FileFilter> parseClassicFilter(const QString& classic)
{
    QList<FileFilter> out;
    if (classic.trimmed().isEmpty())
        return out;
    const QStringList parts = classic.split(u'|');
    // Even parts are descriptions and odd parts their patterns: "A|*.a;*.b|B" gives A with two
    // patterns, then B, which has no partner and gets "*".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        FileFilter f;
        f.description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1] : QString();
        for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (t.isEmpty())
                continue;
            // On Windows "*.*" matches every file, with or without a dot.
            f.patterns.append(t == QLatin1String("*.*") ? QStringLiteral("*") : t);
        }
        if (f.patterns.isEmpty())
            f.patterns.append(QStringLiteral("*"));
        // A pair with patterns but no description is kept, and shows its patterns alone.
        if (f.description.isEmpty() && i + 1 >= parts.size())
            continue; // a trailing "|"
        out.append(f);
    }
    return out;
}

QStringList qtNameFilters(const QString& classic)
{
    QStringList out;
    for (const FileFilter& f : parseClassicFilter(classic)) {
        const QString patterns = f.patterns.join(u' ');
        out.append(f.description.isEmpty() ? patterns : f.description + QStringLiteral(" (") + patterns + u')');
    }
    return out;
}

QString qtFilterString(const QString& classic) { return qtNameFilters(classic).join(QStringLiteral(";;")); }

int classicFilterIndex(const QStringList& nameFilters, const QString& selected)
{
    // Filters with identical text all give the index of the first.
    const qsizetype i = nameFilters.indexOf(selected);
    return i < 0 ? 1 : int(i) + 1;
}

QString qtNameFilterAt(const QStringList& nameFilters, int classicIndex)
{
    if (nameFilters.isEmpty())
        return {};
    return classicIndex >= 1 && classicIndex <= nameFilters.size() ? nameFilters[classicIndex - 1]
                                                                   : nameFilters.first();
}

} // namespace vq
