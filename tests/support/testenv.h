#pragma once
// A clean world for one test: a temporary program folder, a temporary
// settings store and scripted window services, installed in the program
// context and put back as they were when it ends (the test runner resets the
// whole context around every test). A box that waited for the person while
// a writing transaction was open (the company's write lock held) fails the
// test, unless the test holds such a transaction of its own on purpose.

#include "platform/context.h"
#include "platform/paths.h"
#include "platform/scriptedwindowservices.h"
#include "platform/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vq::test {

class TestEnvironment {
public:
    TestEnvironment()
        : m_settings(std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.ini"))))
        , m_previous { context().settings, context().services, context().programFolder }
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("programa"));
        setProgramFolder(folder());
        setSettings(m_settings.get());
        setServices(&m_services);
    }
    ~TestEnvironment()
    {
        if (!m_boxesInTransactionAllowed)
            for (const ScriptedWindowServices::Shown& s : m_services.shownInTransaction())
                ADD_FAILURE() << "shown while a writing transaction was open: [" << s.kind.toStdString() << "] "
                              << s.text.toStdString();
        context().settings = m_previous.settings;
        context().services = m_previous.services;
        context().programFolder = m_previous.programFolder;
    }
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // The program folder of the test.
    QString folder() const { return m_dir.filePath(QStringLiteral("programa")); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    SettingsStore& settingsStore() { return *m_settings; }
    ScriptedWindowServices& windows() { return m_services; }
    // For a test that wraps the program's work in a transaction of its own
    // (to undo it afterwards): the boxes then shown inside it are its doing.
    void allowBoxesInTransaction() { m_boxesInTransactionAllowed = true; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    ScriptedWindowServices m_services;
    bool m_boxesInTransactionAllowed = false;
    struct {
        SettingsStore* settings;
        WindowServices* services;
        QString programFolder;
    } m_previous;
};

} // namespace vq::test
