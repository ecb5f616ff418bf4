#include "screens.h"

#include "platform/platform.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QTimer>

namespace {

const QString kSelectedLanguage = QStringLiteral("selectedLanguage");

// The picker pre-picks the stored language, so the picture's language does not choose it: the
// first launch has nothing stored, a pick is the stored raw value.
void storePick(SimPlatform &sim, const QString &raw)
{
    if (raw.isEmpty())
        sim.simDefaults().removeObject(kSelectedLanguage);
    else
        sim.simDefaults().setString(kSelectedLanguage, raw);
    // The tool runs the queue without moving its virtual time; let the 0.3 s before the options
    // show pass as soon as the window is up, so the picture has them in place. The platform is
    // looked up when the timer fires: it is the one the picture is drawn on.
    QTimer::singleShot(0, [] { static_cast<SimPlatform &>(Platform::current()).simQueue().advance(0.3); });
}

Screen picker(const QString &name, QSize size, const QString &raw)
{
    return {name, QStringLiteral("LanguagePickerScene.qml"), size, {},
        [raw](SimPlatform &sim, const QVariantMap &) { storePick(sim, raw); }};
}

} // namespace

std::vector<Screen> languagePickerScreens()
{
    // The picker has no scroll view: the windows are tall enough for all of it, the narrow one
    // for its wrapped lines.
    const QSize window(600, 860);
    return {
        picker(QStringLiteral("languagepicker"), window, {}),
        picker(QStringLiteral("languagepicker-chinese"), window, QStringLiteral("zh-Hans")),
        picker(QStringLiteral("languagepicker-english"), window, QStringLiteral("en")),
        picker(QStringLiteral("languagepicker-japanese"), window, QStringLiteral("ja")),
        picker(QStringLiteral("languagepicker-narrow"), QSize(300, 1000), {}),
    };
}
