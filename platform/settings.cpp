#include "platform/settings.h"

#include "platform/context.h"

#include "platform/error.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSettings>
#include <atomic>
#include <utility>
#include <sys/stat.h>

// Storage layout. QSettings keeps the INI file: group = application title,
// subgroup = section, key = key name. QSettings reads "/" and "\" in a name as
// a group separator, so every name goes through encodeName() first: "%", "/"
// and "\" become %25, %2F and %5C (QSettings escapes the rest of the file
// text itself). Names are looked up without regard to case through an
// in-memory index keyed by the case-folded names; the spelling first written
// stays in the file. Each section holds one extra entry, kOrderKey, with the
// encoded key names in the order they were first written (QSettings lists
// keys sorted). kOrderKey cannot clash with a key: encodeName() never leaves
// a "%" that is not followed by two hex digits.
//
// The index is rebuilt when the file changes on disk (inode, size or mtime in
// nanoseconds), so another process's saves are seen at the next call. Every
// save is written through at once (QSettings::sync, which merges with the
// file under QSettings' lock file).

namespace vq {

namespace {

    const QString kOrderKey = QStringLiteral("%order");

    QString encodeName(const QString& name)
    {
        QString out;
        out.reserve(name.size());
        for (QChar c : name) {
            if (c == u'%')
                out += QStringLiteral("%25");
            else if (c == u'/')
                out += QStringLiteral("%2F");
            else if (c == u'\\')
                out += QStringLiteral("%5C");
            else
                out += c;
        }
        return out;
    }

    int hexValue(QChar c)
    {
        if (c >= u'0' && c <= u'9')
            return c.unicode() - '0';
        if (c >= u'A' && c <= u'F')
            return c.unicode() - 'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c.unicode() - 'a' + 10;
        return -1;
    }

    QString decodeName(const QString& stored)
    {
        if (!stored.contains(u'%'))
            return stored;
        QString out;
        out.reserve(stored.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            if (stored[i] == u'%' && i + 2 < stored.size()) {
                const int hi = hexValue(stored[i + 1]);
                const int lo = hexValue(stored[i + 2]);
                if (hi >= 0 && lo >= 0) {
                    out += QChar(hi * 16 + lo);
                    i += 2;
                    continue;
                }
            }
            out += stored[i];
        }
        return out;
    }

    QString fold(const QString& name) { return name.toCaseFolded(); }

    struct FileSignature {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        long long ctimeNs = 0;
        bool operator==(const FileSignature&) const = default;
    };

    FileSignature signatureOf(const QByteArray& path)
    {
        FileSignature s;
        struct stat st;
        if (::stat(path.constData(), &st) != 0)
            return s;
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        s.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
        return s;
    }

    struct KeyEntry {
        QString name; // decoded, as first written
        QString path; // full QSettings key "app/section/key" (encoded names)
        QStringList shadows; // other spellings of the same name (left by a race), removed on save
        QString value;
    };

    struct SectionEntry {
        QString name;
        QStringList groups; // QSettings group paths "app/section"; the first gets new keys
        QList<KeyEntry> keys;
        QHash<QString, int> byFold;
    };

    struct AppEntry {
        QString name;
        QString group; // encoded app name as stored
        QList<SectionEntry> sections; // sorted by name
        QHash<QString, int> byFold;
    };

    // Export file text: one "[section]" line per section, then "key=value"
    // lines. Backslash escapes keep any name or value on one line.
    QString escapeExport(const QString& s)
    {
        QString out;
        out.reserve(s.size());
        for (QChar c : s) {
            switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '=':
            case '[':
            case ']':
            case ';':
                out += u'\\';
                out += c;
                break;
            default:
                out += c;
            }
        }
        return out;
    }

    // Unescapes s; when stopAtEquals, stops at the first unescaped "=" and sets
    // *end to its position (-1 when there is none).
    QString unescapeExport(const QString& s, bool stopAtEquals = false, qsizetype* end = nullptr)
    {
        QString out;
        if (end)
            *end = -1;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == u'\\' && i + 1 < s.size()) {
                const QChar n = s[++i];
                if (n == u'n')
                    out += u'\n';
                else if (n == u'r')
                    out += u'\r';
                else
                    out += n;
                continue;
            }
            if (stopAtEquals && c == u'=') {
                if (end)
                    *end = i;
                return out;
            }
            out += c;
        }
        return out;
    }

    const QString kExportHeader = QStringLiteral("; Venquor settings");

} // namespace

struct SettingsStore::Impl {
    QString path;
    QByteArray nativePath;
    mutable QMutex mutex;
    mutable std::unique_ptr<QSettings> qs;
    mutable QHash<QString, AppEntry> apps; // by folded app name
    mutable FileSignature signature;
    mutable bool loaded = false;
    // Batches alive (SettingsStore::Batch), and whether the file was looked
    // at since the first began.
    mutable int batches = 0;
    mutable bool lookedInBatch = false;
    // A file that could not be read is set aside under this name, once.
    mutable QString setAside;
    // It could not even be set aside: nothing is ever written over it.
    mutable bool damagedInPlace = false;

    QSettings& store() const
    {
        if (!qs)
            qs = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return *qs;
    }

    // Brings the index up to date with the file on disk (inside a batch,
    // once: the file is not looked at again until the batch ends or this
    // store saves).
    void refresh() const
    {
        if (batches > 0 && lookedInBatch && loaded)
            return;
        lookedInBatch = batches > 0;
        const FileSignature now = signatureOf(nativePath);
        if (loaded && now == signature)
            return;
        dropByteOrderMark();
        QSettings& s = store();
        s.sync(); // re-reads the file when it changed
        rebuild(s);
        if (s.status() == QSettings::FormatError) { // known once the file was read
            setAsideDamaged();
            rebuild(store());
        }
        signature = signatureOf(nativePath);
        loaded = true;
    }

    // A file saved by an editor that starts it with the UTF-8 byte-order mark
    // is still the settings file, but QSettings takes the mark for a broken
    // line: the mark goes, under QSettings' own lock, and the rest stays.
    void dropByteOrderMark() const
    {
        static const QByteArray kMark("\xEF\xBB\xBF");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.peek(3) != kMark)
            return;
        f.close();
        QLockFile lock(path + QStringLiteral(".lock"));
        if (!lock.tryLock(5000) || !f.open(QIODevice::ReadOnly))
            return;
        const QByteArray text = f.readAll();
        f.close();
        if (!text.startsWith(kMark))
            return;
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(text.mid(3)) == text.size() - 3)
            out.commit();
    }

    // A settings file that is not an INI file (garbage, another format) is
    // never written over: it goes aside under a new name and the store starts
    // empty, so the program runs with its defaults.
    void setAsideDamaged() const
    {
        qs.reset();
        const QString aside
            = path + QStringLiteral(".dañado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        if (QFile::rename(path, aside)) {
            setAside = aside;
        } else {
            damagedInPlace = true;
            qs = std::make_unique<QSettings>(QString(), QSettings::IniFormat); // in memory only
        }
    }

    void rebuild(QSettings& s) const
    {
        apps.clear();
        const QStringList appGroups = s.childGroups();
        for (const QString& appGroup : appGroups) {
            const QString appName = decodeName(appGroup);
            const QString appFold = fold(appName);
            auto it = apps.find(appFold);
            if (it == apps.end()) {
                AppEntry a;
                a.name = appName;
                a.group = appGroup;
                it = apps.insert(appFold, a);
            }
            AppEntry& app = *it;
            s.beginGroup(appGroup);
            const QStringList sectionGroups = s.childGroups();
            for (const QString& sectionGroup : sectionGroups) {
                const QString sectionName = decodeName(sectionGroup);
                const QString sectionFold = fold(sectionName);
                int si = app.byFold.value(sectionFold, -1);
                if (si < 0) {
                    SectionEntry sec;
                    sec.name = sectionName;
                    app.sections.append(sec);
                    si = int(app.sections.size()) - 1;
                    app.byFold.insert(sectionFold, si);
                }
                SectionEntry& sec = app.sections[si];
                const QString groupPath = appGroup + u'/' + sectionGroup;
                sec.groups.append(groupPath);
                s.beginGroup(sectionGroup);
                QStringList keys = s.childKeys();
                keys.removeAll(kOrderKey);
                QStringList ordered;
                for (const QString& k : s.value(kOrderKey).toString().split(u'/', Qt::SkipEmptyParts)) {
                    if (keys.contains(k) && !ordered.contains(k))
                        ordered.append(k);
                }
                for (const QString& k : keys) {
                    if (!ordered.contains(k))
                        ordered.append(k);
                }
                for (const QString& k : ordered) {
                    const QString keyName = decodeName(k);
                    const QString keyFold = fold(keyName);
                    const QString fullPath = groupPath + u'/' + k;
                    const int ki = sec.byFold.value(keyFold, -1);
                    if (ki >= 0) {
                        sec.keys[ki].shadows.append(fullPath);
                        continue;
                    }
                    KeyEntry e;
                    e.name = keyName;
                    e.path = fullPath;
                    e.value = s.value(k).toString();
                    sec.keys.append(e);
                    sec.byFold.insert(keyFold, int(sec.keys.size()) - 1);
                }
                s.endGroup();
            }
            s.endGroup();
        }
    }

    SectionEntry* findSection(const QString& app, const QString& section) const
    {
        auto it = apps.find(fold(app));
        if (it == apps.end())
            return nullptr;
        const int si = it->byFold.value(fold(section), -1);
        return si < 0 ? nullptr : &it->sections[si];
    }

    // The QSettings group path of a section: the stored spelling when it
    // exists, the given one otherwise.
    QString groupFor(const QString& app, const QString& section) const
    {
        auto it = apps.constFind(fold(app));
        const QString appGroup = it == apps.cend() ? encodeName(app) : it->group;
        if (it != apps.cend()) {
            const int si = it->byFold.value(fold(section), -1);
            if (si >= 0)
                return it->sections[si].groups.first();
        }
        return appGroup + u'/' + encodeName(section);
    }

    // Sets one value without syncing; keeps the section's order entry.
    void put(const QString& app, const QString& section, const QString& key, const QString& value)
    {
        QSettings& s = store();
        SectionEntry* sec = findSection(app, section);
        KeyEntry* existing = nullptr;
        if (sec) {
            const int ki = sec->byFold.value(fold(key), -1);
            if (ki >= 0)
                existing = &sec->keys[ki];
        }
        if (existing) {
            s.setValue(existing->path, value);
            for (const QString& shadow : existing->shadows)
                s.remove(shadow);
            // The index stays in step for further puts of the same batch.
            existing->value = value;
            existing->shadows.clear();
            return;
        }
        const QString group = groupFor(app, section);
        const QString encodedKey = encodeName(key);
        QStringList order;
        if (sec) {
            for (const KeyEntry& k : sec->keys) {
                if (k.path.startsWith(group + u'/'))
                    order.append(k.path.mid(group.size() + 1));
            }
        }
        order.append(encodedKey);
        s.setValue(group + u'/' + encodedKey, value);
        s.setValue(group + u'/' + kOrderKey, order.join(u'/'));
        addToIndex(app, section, key, group, encodedKey, value);
    }

    void addToIndex(const QString& app, const QString& section, const QString& key, const QString& group,
        const QString& encodedKey, const QString& value)
    {
        const QString appFold = fold(app);
        auto it = apps.find(appFold);
        if (it == apps.end()) {
            AppEntry a;
            a.name = app;
            a.group = group.left(group.indexOf(u'/'));
            it = apps.insert(appFold, a);
        }
        int si = it->byFold.value(fold(section), -1);
        if (si < 0) {
            SectionEntry sec;
            sec.name = section;
            sec.groups.append(group);
            it->sections.append(sec);
            si = int(it->sections.size()) - 1;
            it->byFold.insert(fold(section), si);
        }
        SectionEntry& sec = it->sections[si];
        KeyEntry e;
        e.name = key;
        e.path = group + u'/' + encodedKey;
        e.value = value;
        sec.keys.append(e);
        sec.byFold.insert(fold(key), int(sec.keys.size()) - 1);
    }

    // Writes pending changes to disk; the index is rebuilt at the next call.
    void flush()
    {
        if (damagedInPlace)
            throw VqError(err::FileIo, QStringLiteral("No se pueden guardar los ajustes en ") + path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings& s = store();
        s.sync();
        loaded = false;
        if (s.status() != QSettings::NoError)
            throw VqError(err::FileIo, QStringLiteral("No se pueden guardar los ajustes en ") + path);
    }
};

SettingsStore::SettingsStore(const QString& iniPath)
    : d(std::make_unique<Impl>())
{
    d->path = QFileInfo(iniPath).absoluteFilePath();
    d->nativePath = QFile::encodeName(d->path);
}

QString SettingsStore::takeSetAsideFile()
{
    QMutexLocker lock(&d->mutex);
    d->refresh();
    return std::exchange(d->setAside, QString());
}

SettingsStore::~SettingsStore() = default;

SettingsStore::Batch::Batch(const SettingsStore& store)
    : m_store(store)
{
    QMutexLocker lock(&m_store.d->mutex);
    ++m_store.d->batches;
}

SettingsStore::Batch::~Batch()
{
    QMutexLocker lock(&m_store.d->mutex);
    if (--m_store.d->batches == 0)
        m_store.d->lookedInBatch = false;
}

QString SettingsStore::path() const { return d->path; }

QString SettingsStore::get(
    const QString& app, const QString& section, const QString& key, const QString& defaultValue) const
{
    QMutexLocker lock(&d->mutex);
    d->refresh();
    const SectionEntry* sec = d->findSection(app, section);
    if (!sec)
        return defaultValue;
    const int ki = sec->byFold.value(fold(key), -1);
    return ki < 0 ? defaultValue : sec->keys[ki].value;
}

void SettingsStore::save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    if (app.isEmpty() || section.isEmpty() || key.isEmpty())
        return;
    QMutexLocker lock(&d->mutex);
    d->refresh();
    d->put(app, section, key, value);
    d->flush();
}

void SettingsStore::saveAll(const QString& app, const QString& section, const QList<QPair<QString, QString>>& values)
{
    if (app.isEmpty() || section.isEmpty())
        return;
    QMutexLocker lock(&d->mutex);
    d->refresh();
    for (const auto& [key, value] : values)
        if (!key.isEmpty())
            d->put(app, section, key, value);
    d->flush();
}

void SettingsStore::saveSections(const QString& app, const SectionValues& sections)
{
    if (app.isEmpty())
        return;
    QMutexLocker lock(&d->mutex);
    d->refresh();
    for (const auto& [section, values] : sections) {
        if (section.isEmpty())
            continue;
        for (const auto& [key, value] : values)
            if (!key.isEmpty())
                d->put(app, section, key, value);
    }
    d->flush();
}

void SettingsStore::remove(const QString& app, const QString& section, const QString& key)
{
    QMutexLocker lock(&d->mutex);
    d->refresh();
    const SectionEntry* sec = d->findSection(app, section);
    if (!sec)
        return;
    QSettings& s = d->store();
    if (key.isEmpty()) {
        for (const QString& g : sec->groups)
            s.remove(g);
    } else {
        const int ki = sec->byFold.value(fold(key), -1);
        if (ki < 0)
            return;
        const KeyEntry& k = sec->keys[ki];
        s.remove(k.path);
        for (const QString& shadow : k.shadows)
            s.remove(shadow);
        // Drop the key from its group's order entry.
        const QString group = k.path.left(k.path.lastIndexOf(u'/'));
        QStringList order;
        for (const KeyEntry& other : sec->keys) {
            if (&other != &k && other.path.startsWith(group + u'/'))
                order.append(other.path.mid(group.size() + 1));
        }
        if (order.isEmpty())
            s.remove(group);
        else
            s.setValue(group + u'/' + kOrderKey, order.join(u'/'));
    }
    d->flush();
}

QList<QPair<QString, QString>> SettingsStore::sectionValues(const QString& app, const QString& section) const
{
    QMutexLocker lock(&d->mutex);
    d->refresh();
    QList<QPair<QString, QString>> out;
    if (const SectionEntry* sec = d->findSection(app, section)) {
        out.reserve(sec->keys.size());
        for (const KeyEntry& k : sec->keys)
            out.append({ k.name, k.value });
    }
    return out;
}

QStringList SettingsStore::sections(const QString& app) const
{
    QMutexLocker lock(&d->mutex);
    d->refresh();
    QStringList out;
    auto it = d->apps.constFind(fold(app));
    if (it != d->apps.cend()) {
        for (const SectionEntry& sec : it->sections)
            out.append(sec.name);
    }
    return out;
}

bool SettingsStore::hasApp(const QString& app) const
{
    QMutexLocker lock(&d->mutex);
    d->refresh();
    return d->apps.contains(fold(app));
}

bool SettingsStore::exportApp(const QString& app, const QString& file) const
{
    QString text = kExportHeader + QStringLiteral(": ") + escapeExport(app) + u'\n';
    {
        QMutexLocker lock(&d->mutex);
        d->refresh();
        auto it = d->apps.constFind(fold(app));
        if (it != d->apps.cend()) {
            for (const SectionEntry& sec : it->sections) {
                text += u'\n' + (u'[' + escapeExport(sec.name) + u']') + u'\n';
                for (const KeyEntry& k : sec.keys)
                    text += escapeExport(k.name) + u'=' + escapeExport(k.value) + u'\n';
            }
        }
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.toUtf8());
    return out.commit();
}

bool SettingsStore::importApp(const QString& app, const QString& file, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("no se puede abrir el fichero"));
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(QStringLiteral("no se puede leer el fichero"));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    // The whole file is read and checked before anything is written: a file
    // cut short or damaged changes no setting. exportApp ends every line with
    // a line feed, the last one included, so a last line without it was cut.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    else if (!bytes.isEmpty())
        return fail(QStringLiteral("el fichero está cortado: la línea %1 está incompleta").arg(lines.size()));
    struct Entry {
        QString section, key, value;
    };
    QList<Entry> entries;
    QString section;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines[n];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Bytes that are no UTF-8 (a character cut in two included) do not
        // come back from the decoded text.
        const QString line = QString::fromUtf8(raw);
        if (line.toUtf8() != raw)
            return fail(QStringLiteral("la línea %1 tiene caracteres que no se pueden leer").arg(n + 1));
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && !line.endsWith(QStringLiteral("\\]"))) {
            section = unescapeExport(line.mid(1, line.size() - 2));
            continue;
        }
        qsizetype eq = -1;
        const QString key = unescapeExport(line, true, &eq);
        if (eq < 0 || key.isEmpty())
            return fail(QStringLiteral("la línea %1 no es ni una sección ni una clave con su valor").arg(n + 1));
        if (section.isEmpty())
            return fail(QStringLiteral("la línea %1 no está dentro de ninguna sección").arg(n + 1));
        entries.append({ section, key, unescapeExport(line.mid(eq + 1)) });
    }

    QMutexLocker lock(&d->mutex);
    d->refresh();
    for (const Entry& e : std::as_const(entries))
        d->put(app, e.section, e.key, e.value);
    if (!entries.isEmpty())
        d->flush();
    return true;
}

SettingsStore& settings()
{
    if (SettingsStore* s = context().settings)
        return *s;
    static SettingsStore fallback(defaultSettingsFile());
    return fallback;
}

void setSettings(SettingsStore* store) { context().settings = store; }

} // namespace vq
