#pragma once
// The per-user settings store: application title, section, key, text value,
// as the classic GetSetting/SaveSetting. Backed by an INI file through
// QSettings. Section and key names are matched without regard to case, and
// names holding "/", "\" or blanks are kept intact.

#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>
#include <memory>

namespace vq {

// The application title under which the program keeps its settings.
inline const QString kAppTitle = QStringLiteral("Morvel Quorvanta");

class SettingsStore {
public:
    // A store over one INI file (created on first save).
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString path() const;

    // No default argument here: three texts always mean (section, key,
    // default) of the short form below.
    QString get(const QString& app, const QString& section, const QString& key, const QString& defaultValue) const;
    void save(const QString& app, const QString& section, const QString& key, const QString& value);
    // Several keys of one section, in order, written to the file once (a
    // window that stores all its settings at once).
    void saveAll(const QString& app, const QString& section, const QList<QPair<QString, QString>>& values);
    // Several sections, each with its keys in order, written to the file once.
    using SectionValues = QList<QPair<QString, QList<QPair<QString, QString>>>>;
    void saveSections(const QString& app, const SectionValues& sections);
    // Deletes one key, or the whole section when key is empty.
    void remove(const QString& app, const QString& section, const QString& key = {});
    // Keys and values of a section, in the order they were first written.
    QList<QPair<QString, QString>> sectionValues(const QString& app, const QString& section) const;
    // Section names, sorted.
    QStringList sections(const QString& app) const;
    bool hasApp(const QString& app) const;

    // Writes every section and key of one application to a file, and reads
    // such a file back (replacing the keys it names). False on I/O failure;
    // the import checks the whole file first and, when it is cut short or
    // damaged, changes nothing and says why in *error.
    bool exportApp(const QString& app, const QString& file) const;
    bool importApp(const QString& app, const QString& file, QString* error = nullptr);

    // The same, for the program's own application title.
    QString get(const QString& section, const QString& key, const QString& defaultValue = {}) const
    {
        return get(kAppTitle, section, key, defaultValue);
    }
    void save(const QString& section, const QString& key, const QString& value) { save(kAppTitle, section, key, value); }
    void saveAll(const QString& section, const QList<QPair<QString, QString>>& values)
    {
        saveAll(kAppTitle, section, values);
    }

    // While one lives, the store looks at the file on disk once, at the
    // first read, instead of at every read: a command that reads several
    // settings in a moment. Another process's saves made meanwhile may show
    // only once the last batch ends; this store's own saves show at once.
    class Batch {
    public:
        explicit Batch(const SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        const SettingsStore& m_store;
    };

    // A settings file that could not be read is moved aside (to
    // "<file>.dañado-<moment>") and the store starts empty; this gives that
    // name once, for the program to tell the user, and then "".
    QString takeSetAsideFile();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The store in use; the program sets it at start, tests set a temporary one.
SettingsStore& settings();
void setSettings(SettingsStore* store);

} // namespace vq
