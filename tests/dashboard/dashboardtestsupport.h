#pragma once

// A resources folder that a test fills with string tables of its own (and, when it wants, the
// shipped lunar month table), installed as the simulated platform's resources.

#include "language/languagemanager.h"
#include "platform/resources.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using TableEntries = QList<QPair<QString, QString>>;

class FixtureResources
{
public:
    explicit FixtureResources(SimPlatform &sim) { sim.resources().setRoot(m_dir.path()); }

    // Writes strings/<code>.lproj/Localizable.strings with the entries in their order.
    void writeTable(const QString &code, const TableEntries &entries) const
    {
        const QString folder = m_dir.filePath(QStringLiteral("strings/") + code + QStringLiteral(".lproj"));
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/Localizable.strings"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const auto &[key, text] : entries)
            file.write(u"\"%1\" = \"%2\";\n"_qs.arg(escaped(key), escaped(text)).toUtf8());
    }

    void copyLunarTable() const
    {
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("calendar"))));
        QVERIFY(QFile::copy(QStringLiteral(TARNELLO_SOURCE_DIR "/resources/calendar/lunar-months.txt"),
            m_dir.filePath(QStringLiteral("calendar/lunar-months.txt"))));
    }

    [[nodiscard]] QString path() const { return m_dir.path(); }

private:
    static QString escaped(QString text)
    {
        return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    }

    QTemporaryDir m_dir;
};

// Sets the process's time zone for Qt's local time (TZ is read again after tzset).
inline void setTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// A fresh simulated platform in China's time zone with the interface language stored and
// applied, as the dashboard's screens start.
inline SimPlatform &installDashboardPlatform(const QString &language = QStringLiteral("en"))
{
    setTimeZone("Asia/Shanghai");
    SimPlatform &sim = SimPlatform::install();
    sim.simDefaults().setObject(QStringLiteral("selectedLanguage"), language);
    (void)LanguageManager::shared();
    sim.simQueue().runUntilIdle();
    return sim;
}
