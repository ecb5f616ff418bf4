#include "actionsentence.h"

#include "language/languagemanager.h"
#include "platform/platform.h"
#include "platform/workspace.h"

#include <QStringBuilder>

namespace {

const QString kAppNamePrefix = QStringLiteral("app.name.");

// The part after the last slash, trailing slashes ignored; a path without a slash whole.
QString lastComponent(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == u'/')
        --end;
    const qsizetype slash = path.lastIndexOf(u'/', end - 1);
    return path.mid(slash + 1, end - slash - 1);
}

// "Text Edit Pro.app" → "Text Edit Pro"; a name whose only dot leads it is kept whole.
QString withoutExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

// Every occurrence of `placeholder` replaced, literally; the replacement is not searched again.
QString filled(QString templateText, QStringView placeholder, const QString &value)
{
    return templateText.replace(placeholder.toString(), value);
}

} // namespace

namespace ActionSentence {

QString applicationNameKey(const QString &path)
{
    QString name = lastComponent(path);
    name.remove(QStringLiteral(".app"));
    name.remove(QStringLiteral(".desktop"));
    return kAppNamePrefix % name.toLower();
}

QString applicationName(const QString &path)
{
    const QString key = applicationNameKey(path);
    if (QString text = LanguageManager::localizedString(key); text != key)
        return text;
    const QString entryName
        = Platform::current().workspace().desktopEntryName(path, LanguageManager::resolvedLanguageCode());
    if (!entryName.isEmpty())
        return entryName;
    return withoutExtension(lastComponent(path));
}

QString actionDescription(const ShortcutAction &action)
{
    switch (action.type()) {
    case ShortcutAction::ActionType::openApplication: {
        const QString name = applicationName(action.path());
        return filled(LanguageManager::localizedString(QStringLiteral("shortcut.list.action.open_app")),
            u"{app}", name);
    }
    case ShortcutAction::ActionType::openWebsite:
        return filled(LanguageManager::localizedString(QStringLiteral("shortcut.list.action.open_website")),
            u"{url}", action.url());
    case ShortcutAction::ActionType::systemAction: {
        const QString name = LanguageManager::localizedString(
            QStringLiteral("system.action.") % ShortcutAction::rawValue(action.systemActionType()));
        return filled(LanguageManager::localizedString(QStringLiteral("shortcut.list.action.system")),
            u"{action}", name);
    }
    }
    return {};
}

} // namespace ActionSentence
