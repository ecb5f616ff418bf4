// The tips and the quotes mixed into them come from the string table beside the program, which
// a user or a packager may edit: whatever the table holds, the tips load, a quote of each kind
// is handed out (or the answer for none), and the tip shown is stored as JSON that reads back
// as the same tip. The input is written as the table of the interface language, which is also
// the one the quotes are taken from.

#include "dashboard/quotemanager.h"
#include "dashboard/tipsviewmodel.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "tests/fuzz/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    static const QString table = [] {
        QDir().mkpath(root.filePath(QStringLiteral("strings/en.lproj")));
        return root.filePath(QStringLiteral("strings/en.lproj/Localizable.strings"));
    }();
    {
        QFile file(table);
        fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the table cannot be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    SimPlatform &sim = SimPlatform::install();
    sim.resources().setRoot(root.path());
    sim.simLocale().setPreferredLanguages({QStringLiteral("en-US")});
    sim.simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));

    for (const QuoteKind kind : {QuoteKind::investment, QuoteKind::wisdom, QuoteKind::healing}) {
        const QStringList keys = QuoteManager::shared().quoteKeys(kind);
        for (int i = 0; i < 3; ++i) {
            const Quote quote = QuoteManager::shared().randomQuote(kind);
            fuzzCheck(!keys.isEmpty() || quote.text == kNoQuoteText, "a quote of a kind that has none");
        }
    }
    {
        TipsViewModel tips;
        sim.simQueue().runUntilIdle();
        fuzzCheck(!tips.tips().isEmpty(), "no tips at all");
        const std::optional<QByteArray> stored = sim.simDefaults().data(TipsViewModel::currentTipKey);
        fuzzCheck(stored.has_value(), "the tip shown is not stored");
        const QJsonObject object = QJsonDocument::fromJson(*stored).object();
        fuzzCheck(object.value(QLatin1String("content")).toString() == tips.currentTip().content,
            "the stored tip reads back as another");
        fuzzCheck(object.contains(QLatin1String("detail")) == tips.currentTip().detail.has_value(),
            "the stored tip's detail");
        (void)tipToVariantMap(tips.currentTip());
    }
    Platform::uninstall();
    return 0;
}
