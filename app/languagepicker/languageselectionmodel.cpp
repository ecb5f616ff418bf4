#include "app/languagepicker/languageselectionmodel.h"

#include "app/languagepicker/languageoptions.h"
#include "language/languagemanager.h"
#include "platform/mainqueue.h"
#include "platform/platform.h"
#include "platform/userdefaults.h"

namespace {

const QString kSelectedLanguageKey = QStringLiteral("selectedLanguage");
const QString kHasSelectedLanguageKey = QStringLiteral("hasSelectedLanguage");
constexpr double kRevealDelaySeconds = 0.3;

} // namespace

LanguageSelectionModel::LanguageSelectionModel(QObject *parent)
    : QObject(parent)
    , m_alive(std::make_shared<bool>(true))
{ }

LanguageSelectionModel::~LanguageSelectionModel() = default;

QString LanguageSelectionModel::selectedLanguage() const { return rawValue(m_selected); }

QString LanguageSelectionModel::hint() const { return LanguageOptions::footerTexts(m_selected).hint; }

QString LanguageSelectionModel::continueLabel() const
{
    return LanguageOptions::footerTexts(m_selected).continueLabel;
}

QString LanguageSelectionModel::footerLanguage() const
{
    return rawValue(LanguageOptions::footerTexts(m_selected).language);
}

QString LanguageSelectionModel::titleLanguage() const { return rawValue(LanguageOptions::titleLanguage()); }

QString LanguageSelectionModel::title() const { return LanguageOptions::title(); }

QString LanguageSelectionModel::subtitle() const { return LanguageOptions::subtitle(); }

QVariantList LanguageSelectionModel::options() const
{
    QVariantList list;
    for (const Language language : allLanguageCases()) {
        const LanguageOptions::OptionTexts texts = LanguageOptions::optionTexts(language);
        list.append(QVariantMap{
            {QStringLiteral("language"), rawValue(language)},
            {QStringLiteral("badge"), texts.badge},
            {QStringLiteral("name"), texts.name},
            {QStringLiteral("subtitle"), texts.subtitle},
            {QStringLiteral("nameLanguage"), rawValue(texts.nameLanguage)},
            {QStringLiteral("subtitleLanguage"), rawValue(texts.subtitleLanguage)},
        });
    }
    return list;
}

// The one place that changes m_selected. An equal value emits nothing: on a first launch with
// "system" stored, appear() leaves the initial value and no binding is evaluated again.
void LanguageSelectionModel::setSelected(Language language)
{
    if (language == m_selected)
        return;
    m_selected = language;
    emit selectedLanguageChanged();
}

void LanguageSelectionModel::appear()
{
    // A stored text that names no language is shown as system, but the stored text itself stays as
    // it was.
    setSelected(
        languageFromRawValue(LanguageManager::shared().selectedLanguage()).value_or(Language::system));
    // The options stay revealed once shown. If appear() runs twice within the delay, two blocks
    // are queued; the first sets the flag and the second returns without a signal.
    Platform::current().mainQueue().after(kRevealDelaySeconds,
        whileAlive<LanguageSelectionModel>(*this, m_alive, [](LanguageSelectionModel &model) {
            if (model.m_showOptions)
                return;
            model.m_showOptions = true;
            emit model.showOptionsChanged();
        }));
}

void LanguageSelectionModel::selectLanguage(const QString &raw)
{
    // Parsed before anything is written, so an unknown text reaches neither the store nor the
    // manager.
    const std::optional<Language> language = languageFromRawValue(raw);
    if (!language)
        return;
    // Tapping the option already picked emits no signal here, yet the store and apply steps below
    // still run.
    setSelected(*language);
    UserDefaults &defaults = Platform::current().userDefaults();
    defaults.setString(kSelectedLanguageKey, raw);
    defaults.synchronize();
    LanguageManager &manager = LanguageManager::shared();
    // Must precede applyLanguage(), which resolves the language at the moment it is called; in the
    // other order it would apply the previous choice.
    manager.setSelectedLanguage(raw);
    manager.applyLanguage();
    // The manager lives for the whole process; the second application needs no guard.
    Platform::current().mainQueue().async([] { LanguageManager::shared().applyLanguage(); });
}

void LanguageSelectionModel::confirmSelection()
{
    UserDefaults &defaults = Platform::current().userDefaults();
    defaults.setBool(kHasSelectedLanguageKey, true);
    defaults.synchronize();
}
