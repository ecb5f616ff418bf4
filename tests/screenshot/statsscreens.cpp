#include "screens.h"

#include "tests/screens/stats/statsfixture.h"

#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

namespace {

Screen card(const QString &name, std::function<void(SimPlatform &)> data)
{
    return {name, QStringLiteral("StatsCardScene.qml"), {680, 720}, {},
        [data](SimPlatform &sim, const QVariantMap &) { data(sim); }};
}

} // namespace

std::vector<Screen> statsScreens()
{
    return {
        card(QStringLiteral("stats-empty"), [](SimPlatform &) {}),
        // Seven shortcuts used, the top five shown with their shares.
        card(QStringLiteral("stats-records"),
            [](SimPlatform &sim) {
                StatsFixture::store(sim, StatsFixture::sevenShortcuts(),
                    StatsFixture::recentRecords({{QStringLiteral("s1"), 18}, {QStringLiteral("s2"), 11},
                        {QStringLiteral("s3"), 9}, {QStringLiteral("s4"), 6}, {QStringLiteral("s5"), 4},
                        {QStringLiteral("s6"), 2}, {QStringLiteral("s7"), 1}}));
            }),
        // The 30-day range stored, one shortcut holding every record.
        card(QStringLiteral("stats-one-shortcut-30-days"),
            [](SimPlatform &sim) {
                sim.simDefaults().setInteger(QStringLiteral("statsTimeRange"), 30);
                StatsFixture::store(sim, StatsFixture::sevenShortcuts(),
                    StatsFixture::recentRecords({{QStringLiteral("s3"), 45}}));
            }),
        // Records of deleted shortcuts only: the list shows, empty; a range no segment names.
        card(QStringLiteral("stats-deleted-shortcuts"),
            [](SimPlatform &sim) {
                sim.simDefaults().setInteger(QStringLiteral("statsTimeRange"), 3);
                StatsFixture::store(sim, {}, StatsFixture::recentRecords({{QStringLiteral("gone"), 5}}));
            }),
    };
}
