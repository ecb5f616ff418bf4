#include "language/languagemanager.h"

#include "language/language.h"
#include "language/qttranslations.h"
#include "language/stringstable.h"
#include "language/templateformatter.h"
#include "platform/console.h"
#include "platform/locale.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/regularfile.h"
#include "platform/resources.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QStringBuilder>
#include <QWindow>

namespace {

const QString kSelectedLanguageKey = QStringLiteral("selectedLanguage");
// The language the texts are written in first; it stands in when nothing else fits.
const QString kDevelopmentLanguage = rawValue(Language::chinese);

QString folderOf(const QString &code) { return QStringLiteral("strings/") % code % QStringLiteral(".lproj"); }

QString tablePathOf(const QString &code)
{
    return Platform::current().resources().filePath(folderOf(code) % QStringLiteral("/Localizable.strings"));
}

// Preferred-language tags come from the environment and end up in a file path, so only the
// characters of a language tag may pass ("../x" must not leave the strings folder).
bool isPlainTag(const QString &tag)
{
    if (tag.isEmpty())
        return false;
    for (const QChar c : tag) {
        const char16_t u = c.unicode();
        const bool ok
            = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

// The folder the program's own table comes from when the chosen language has none: the
// first preferred language with a folder, by its exact tag or by its language, else the
// development language.
QString fallbackCode()
{
    const Resources &resources = Platform::current().resources();
    const QStringList preferred = Platform::current().locale().preferredLanguages();
    for (const QString &tag : preferred) {
        if (!isPlainTag(tag))
            continue;
        if (resources.isDirectory(folderOf(tag)))
            return tag;
        const QString subtag = tag.section(u'-', 0, 0).toLower();
        for (const LanguageInfo &row : languageTable()) {
            const QString code = QString::fromLatin1(row.rawValue);
            if (*row.tagLanguage && subtag == QLatin1String(row.tagLanguage)
                && resources.isDirectory(folderOf(code)))
                return code;
        }
    }
    return kDevelopmentLanguage;
}

} // namespace

LanguageManager::LanguageManager()
    : m_alive(std::make_shared<bool>(true))
{
    // An empty locale name gives the C locale. This value holds until the block queued by
    // applyLanguage() replaces it.
    const QString localeName = Platform::current().locale().currentLocaleName();
    m_currentLocale = localeName.isEmpty() ? QLocale::c() : QLocale(localeName);
    applyLanguage();
}

LanguageManager::~LanguageManager() = default;

LanguageManager &LanguageManager::shared() { return SharedInstances::get<LanguageManager>(); }

QString LanguageManager::systemLanguageCode()
{
    const QStringList preferred = Platform::current().locale().preferredLanguages();
    if (preferred.isEmpty())
        return kDevelopmentLanguage;
    const LanguageInfo *row = languageInfoForCode(preferred.first());
    return row ? QString::fromLatin1(row->rawValue) : kDevelopmentLanguage;
}

QString LanguageManager::codeFor(const QString &selectedRawValue)
{
    const std::optional<Language> language = languageFromRawValue(selectedRawValue);
    if (!language || *language == Language::system)
        return systemLanguageCode();
    return rawValue(*language);
}

QString LanguageManager::resolvedLanguageCode() { return codeFor(shared().selectedLanguage()); }

QString LanguageManager::bundleLanguageCode() { return fallbackCode(); }

QString LanguageManager::selectedLanguage() const
{
    return Platform::current()
        .userDefaults()
        .string(kSelectedLanguageKey)
        .value_or(rawValue(Language::system));
}

void LanguageManager::setSelectedLanguage(const QString &rawValue)
{
    Platform::current().userDefaults().setString(kSelectedLanguageKey, rawValue);
}

QHash<QString, QString> LanguageManager::table(const QString &path)
{
    QMutexLocker locker(&m_tablesLock);
    const auto cached = m_tables.constFind(path);
    if (cached != m_tables.cend())
        return *cached;

    QHash<QString, QString> entries;
    QString error;
    // A folder without a table is an ordinary bundle whose lookups give the keys back.
    const RegularFile::Contents file = RegularFile::read(path);
    if (!file.bytes) {
        error = file.error;
    } else {
        StringsTable::Result result = StringsTable::parse(*file.bytes);
        if (!result.ok())
            error = result.error;
        else
            entries = std::move(result.entries);
    }
    if (!error.isEmpty()) {
        Platform::current().console().writeLine(
            QStringLiteral("LanguageManager - 无法读取字符串表: ") % path % QStringLiteral(": ") % error);
    }
    m_tables.insert(path, entries);
    return entries;
}

QString LanguageManager::localizedString(const QString &key)
{
    LanguageManager &manager = shared();
    Console &console = Platform::current().console();
    const QString code = codeFor(manager.selectedLanguage());
    console.writeLine(
        QStringLiteral("本地化调试 - 当前语言: ") % code % QStringLiteral(", 正在本地化: ") % key);

    if (Platform::current().resources().isDirectory(folderOf(code))) {
        // A key absent from this table gives the key itself. The fallback table is used only when
        // the language's whole folder is absent.
        const QString text = manager.table(tablePathOf(code)).value(key, key);
        console.writeLine(QStringLiteral("本地化调试 - 找到翻译: ") % text);
        return text;
    }
    console.writeLine(QStringLiteral("本地化调试 - 未找到翻译，使用默认值"));
    const QString fallback = fallbackCode();
    if (!Platform::current().resources().isDirectory(folderOf(fallback)))
        return key;
    return manager.table(tablePathOf(fallback)).value(key, key);
}

QString LanguageManager::text(const QString &key, int revision) const
{
    Q_UNUSED(revision);
    return localizedString(key);
}

QString LanguageManager::format(const QString &key, const QVariantList &arguments, int revision) const
{
    Q_UNUSED(revision);
    return TemplateFormatter::format(localizedString(key), arguments);
}

QString LanguageManager::faceOf(const QString &code) const
{
    const LanguageInfo *row = languageInfoForCode(code);
    return QString::fromLatin1((row ? *row : languageInfo(Language::english)).face);
}

void LanguageManager::applyLanguage()
{
    const QString code = codeFor(selectedLanguage());
    std::weak_ptr<bool> alive = m_alive;
    Platform::current().mainQueue().async([this, alive, code] {
        if (alive.expired())
            return;
        m_currentLocale = QLocale(code);
        // Before the change notice, so that the screens made anew for it show Qt's texts in
        // the new language too.
        if (!QtTranslations::apply(code)) {
            Platform::current().console().writeLine(
                QStringLiteral("LanguageManager - 找不到 Qt 自带文字的翻译: qt_")
                % QtTranslations::catalogueLocale(code) % QStringLiteral(" (qt6-translations-l10n)"));
        }
        emit currentLocaleChanged();
        Platform::current().notificationCenter().post(kLanguageChangedNotification);
        ++m_revision;
        emit revisionChanged();
        // Screens that do not bind to the revision still repaint with the new texts.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            for (QWindow *window : windows)
                window->requestUpdate();
        }
    });
}
