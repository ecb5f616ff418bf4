#include "applicationselectormodel.h"

#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "recommendedapps.h"

#include <QStringBuilder>

#include <array>
#include <utility>

namespace {

const QString kErrorPrefix = QStringLiteral("Error selecting app: ");
const QString kCategoryKey = QStringLiteral("categoryKey");

// What the user reads for each reason a file is refused, by the reason's order.
using Reason = ApplicationFileProblem::Reason;
constexpr std::array<std::pair<Reason, const char *>, ApplicationFileProblem::kReasonCount> kReasonKeys{{
    {Reason::none, ""},
    {Reason::notLocal, "app.refused.not_local"},
    {Reason::missing, "app.refused.missing"},
    {Reason::unreadable, "app.refused.unreadable"},
    {Reason::folder, "app.refused.folder"},
    {Reason::notRegularFile, "app.refused.not_regular"},
    {Reason::notExecutable, "app.refused.not_executable"},
    {Reason::notDesktopEntry, "app.refused.not_entry"},
    {Reason::noType, "app.refused.no_type"},
    {Reason::notApplication, "app.refused.not_application"},
}};
static_assert(kReasonKeys.back().first == Reason::notApplication);

QString reasonText(const ApplicationFileProblem &problem)
{
    const auto &row = kReasonKeys.at(std::size_t(problem.reason));
    Q_ASSERT(row.first == problem.reason);
    return LanguageManager::shared().format(QString::fromLatin1(row.second), QVariantList{problem.entryType});
}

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

bool ApplicationSelectorModel::chooseFile(ShortcutViewModel *viewModel, const QUrl &file)
{
    if (!viewModel || file.isEmpty())
        return false;
    ApplicationFileProblem problem;
    if (!file.isLocalFile())
        problem
            = {Reason::notLocal, {}, u'“' % file.toDisplayString() % QStringLiteral("” is not a local file")};
    else
        problem = Platform::current().workspace().applicationFileProblem(file.toLocalFile());
    if (!problem.isEmpty()) {
        Platform::current().console().writeLine(kErrorPrefix % problem.detail);
        setRefusal(fileName(file.isLocalFile() ? file.toLocalFile() : file.path()), reasonText(problem));
        return false;
    }
    clearRefusal();
    viewModel->setNewShortcutAppPath(file.toLocalFile());
    return true;
}

void ApplicationSelectorModel::clearRefusal() { setRefusal({}, {}); }

void ApplicationSelectorModel::setRefusal(const QString &file, const QString &reason)
{
    if (file == m_refusedFile && reason == m_refusalReason)
        return;
    m_refusedFile = file;
    m_refusalReason = reason;
    emit refusalChanged();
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
