#include "applicationselectormodel.h"

#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "recommendedapps.h"

#include <QStringBuilder>

namespace {

const QString kErrorPrefix = QStringLiteral("Error selecting app: ");
const QString kCategoryKey = QStringLiteral("categoryKey");

} // namespace

ApplicationSelectorModel::ApplicationSelectorModel(QObject *parent)
    : QObject(parent)
    , m_categories(new PickerRowsModel({"categoryKey", "title"}, this))
    , m_apps(new PickerRowsModel({"nameKey", "name", "path", "icon", "colorName"}, this))
    , m_selectedCategory(RecommendedApps::categoryKeys().first())
{
    QList<QVariantMap> chips;
    for (const QString &key : RecommendedApps::categoryKeys())
        chips.append({{kCategoryKey, key}, {QStringLiteral("title"), LanguageManager::localizedString(key)}});
    m_categories->setRows(std::move(chips));

    const Workspace &workspace = Platform::current().workspace();
    for (const RecommendedApps::Entry &entry : RecommendedApps::entries()) {
        m_table.append({{kCategoryKey, entry.categoryKey}, {QStringLiteral("nameKey"), entry.nameKey},
            {QStringLiteral("name"), LanguageManager::localizedString(entry.nameKey)},
            {QStringLiteral("path"), RecommendedApps::resolvedPath(entry, workspace)},
            {QStringLiteral("icon"), entry.icon}, {QStringLiteral("colorName"), entry.colorName}});
    }
    showCategory();
}

void ApplicationSelectorModel::setSelectedCategory(const QString &categoryKey)
{
    if (categoryKey == m_selectedCategory)
        return;
    m_selectedCategory = categoryKey;
    showCategory();
    emit selectedCategoryChanged();
}

void ApplicationSelectorModel::showCategory()
{
    QList<QVariantMap> rows;
    for (const QVariantMap &app : std::as_const(m_table)) {
        if (app.value(kCategoryKey).toString() == m_selectedCategory
            && rows.size() < RecommendedApps::kGridLimit)
            rows.append(app);
    }
    m_apps->setRows(std::move(rows));
}

bool ApplicationSelectorModel::chooseFile(ShortcutViewModel *viewModel, const QUrl &file) const
{
    if (!viewModel || file.isEmpty())
        return false;
    QString problem;
    if (!file.isLocalFile())
        problem = u'“' % file.toDisplayString() % QStringLiteral("” is not a local file");
    else
        problem = Platform::current().workspace().applicationFileProblem(file.toLocalFile());
    if (!problem.isEmpty()) {
        Platform::current().console().writeLine(kErrorPrefix % problem);
        return false;
    }
    viewModel->setNewShortcutAppPath(file.toLocalFile());
    return true;
}

QString ApplicationSelectorModel::fileName(const QString &path)
{
    // Like the other platform's last path component: trailing slashes do not count, and the
    // root stays itself.
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    const QString trimmed = path.left(end);
    if (trimmed == u"/")
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}
