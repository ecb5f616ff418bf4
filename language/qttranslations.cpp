#include "language/qttranslations.h"

#include "language/language.h"
#include "language/languagemanager.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <array>
#include <cstring>

namespace {

// Texts that Qt shows but Debian's catalogue leaves untranslated, with the key of the program's
// own string tables that carries them.
struct Gap
{
    const char *context;
    const char *source;
    const char *key;
};
constexpr std::array kGaps{
    Gap{"FileDialog", "Filter", "qt.file_dialog.filter"},
};

// Answers for the gaps only, from the program's tables in the interface language; every other
// text goes on to Qt's catalogue.
class GapTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (!context || !source)
            return {};
        for (const Gap &gap : kGaps) {
            if (std::strcmp(gap.context, context) == 0 && std::strcmp(gap.source, source) == 0)
                return LanguageManager::localizedString(QString::fromLatin1(gap.key));
        }
        return {};
    }
    [[nodiscard]] bool isEmpty() const override { return false; }
};

// What is installed, owned by the application so that it goes with it.
QPointer<QTranslator> catalogue;
QPointer<QTranslator> gaps;

void remove(QPointer<QTranslator> &translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace

namespace QtTranslations {

QString catalogueLocale(const QString &code)
{
    const std::optional<Language> language = languageFromRawValue(code);
    return language ? QString::fromLatin1(languageInfo(*language).qtCatalogue) : QString();
}

bool apply(const QString &code)
{
    QLocale::setDefault(QLocale(code));
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return true;
    remove(catalogue);
    remove(gaps);
    const QString locale = catalogueLocale(code);
    if (locale.isEmpty())
        return true;
    gaps = new GapTranslator(application);
    QCoreApplication::installTranslator(gaps);
    auto *translator = new QTranslator(application);
    // "qt_<locale>" is the catalogue of catalogues: qtbase, qtdeclarative and the rest.
    if (!translator->load(
            QStringLiteral("qt_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    catalogue = translator;
    return true;
}

} // namespace QtTranslations
