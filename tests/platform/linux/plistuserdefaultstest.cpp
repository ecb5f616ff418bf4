#include "defaultsversion.h"

#include "platform/linux/plistcodec.h"
#include "platform/linux/plistuserdefaults.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "tests/nonregularfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <plist/plist.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty bytes, so the caller's own comparison or parse
// reports the problem.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray fixture(const QString &name)
{
    const QString data
        = qEnvironmentVariable("TARNELLO_TEST_DATA", QStringLiteral(TARNELLO_SOURCE_DIR "/tests/data"));
    QFile file(data + QStringLiteral("/defaults/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Months and days count from 1, and the parts left out mean midnight. The result carries the UTC
// spec, which identical() compares too.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Same kind at every level and the same value; QVariant's own == would call 1 and 1.0 equal.
bool identical(const QVariant &a, const QVariant &b)
{
    // The kinds are compared first, so a value that came back as another numeric type fails before
    // any conversion can hide it.
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double:
        // NaN is unequal to itself, so two NaNs are accepted explicitly.
        return (std::isnan(a.toDouble()) && std::isnan(b.toDouble())) || a.toDouble() == b.toDouble();
    case QMetaType::QDateTime:
        // QDateTime's == compares moments, so 08:00 at +01:00 equals 07:00 UTC. The extra test of
        // the spec tells the two apart.
        return a.toDateTime().timeSpec() == b.toDateTime().timeSpec() && a.toDateTime() == b.toDateTime();
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        // The sizes must be compared first: this form of std::equal walks the second list as far
        // as the first one reaches and would run past a shorter one.
        return x.size() == y.size() && std::equal(x.cbegin(), x.cend(), y.cbegin(), identical);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // Equal key lists mean equal length and order, so walking both maps side by side compares
        // the values that belong to the same key.
        return x.keys() == y.keys() && std::equal(x.cbegin(), x.cend(), y.cbegin(), identical);
    }
    default: return a == b;
    }
}

// Finds the files of writes in progress or cut short by their name alone; the kill test polls this
// to see when a write has begun.
QStringList temporaries(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp-*")}, QDir::Files);
}

QString describe(const QVariant &v)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, so its output has reached
    // the string before it is returned.
    QDebug(&text) << v;
    return text;
}

// `depth` arrays or dictionaries, one inside the other, around `true`.
QVariant nestedValue(const QByteArray &kind, int depth)
{
    // Built from the inside out: depth 0 is plain true, and depth 2 with arrays is [[true]].
    QVariant value(true);
    for (int i = 0; i < depth; ++i)
        value = kind == "array" ? QVariant(QVariantList{value})
                                : QVariant(QVariantMap{{QStringLiteral("k"), value}});
    return value;
}

// A store file whose key "deep" holds nestedValue(kind, depth), written out by hand.
QByteArray nestedFile(const QByteArray &kind, int depth)
{
    // For dictionaries the key belongs to the opening part, so repeating it gives each level its
    // one entry. Depth 2 yields <dict><key>k</key><dict><key>k</key><true/></dict></dict> inside
    // the outer dictionary, which is not counted in depth. Writing the text by hand allows depths
    // the store itself refuses.
    const QByteArray open = '<' + kind + '>' + (kind == "dict" ? "<key>k</key>" : "");
    const QByteArray close = "</" + kind + '>';
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>deep</key>"
        + open.repeated(depth) + "<true/>" + close.repeated(depth) + "</dict>\n</plist>\n";
}

} // namespace

class PlistUserDefaultsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row, so no row sees the files
    // of another. Assigning m_dir destroys the previous folder with its contents. The _data
    // functions run earlier than this and must not use m_path.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("defaults.plist"));
    }

    void everyKindSurvivesTheFile_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("negative integer") << QVariant(qint64(-5));
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qint64>::max());
        // This is 2^53 + 1. Passing through a double would turn it into 9007199254740992.
        QTest::newRow("integer beyond double precision") << QVariant(qint64(9007199254740993));
        QTest::newRow("int widened") << QVariant(int(-7));
        QTest::newRow("double") << QVariant(0.1);
        QTest::newRow("integral double stays double") << QVariant(3.0);
        QTest::newRow("tiny double") << QVariant(-4.9406564584124654e-324);
        QTest::newRow("infinity") << QVariant(-std::numeric_limits<double>::infinity());
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("empty string") << QVariant(QString(QLatin1String("")));
        QTest::newRow("XML specials") << QVariant(QStringLiteral("<a href=\"x\">&amp; ]]> '</a>"));
        QTest::newRow("non-ASCII") << QVariant(QStringLiteral("快捷键 ショートカット Ünïcödé 😀"));
        // XML parsers turn a raw carriage return and line feed into a single line feed, and some
        // trim blanks, so this text is lost unless the writer protects it.
        QTest::newRow("whitespace kept") << QVariant(QStringLiteral("  \r\n\t  "));
        // XML 1.0 does not allow U+0001 or U+001F, not even as character references, so plain
        // escaping is not enough to bring this string back.
        QTest::newRow("control characters") << QVariant(QStringLiteral("a\u0001\u001f\u007fb"));
        QTest::newRow("byte-order mark and noncharacters") << QVariant(
            QString(QChar(0xfeff)) + QChar(0xfffe) + QChar(0xffff) + QStringLiteral("\U0010FFFF"));
        QTest::newRow("empty data") << QVariant(QByteArray(""));
        QTest::newRow("binary data") << QVariant(QByteArray("\0\xff\x80\n<", 5));
        QTest::newRow("date") << QVariant(utc(2024, 3, 1, 12, 34, 56));
        QTest::newRow("date with fraction") << QVariant(utc(2024, 3, 1, 12, 34, 56, 789));
        // Counted from 2001 this date is negative while its fraction is positive: -31622401 s plus
        // 1 ms. Cutting -31622400.999 toward zero would land on the next second.
        QTest::newRow("date before 2001 with fraction") << QVariant(utc(1999, 12, 31, 23, 59, 59, 1));
        // About 63 billion seconds after 2001, far beyond the 2147483647 a signed 32-bit count can
        // hold.
        QTest::newRow("date beyond 32-bit seconds") << QVariant(utc(4001, 1, 1));
        QTest::newRow("year 1") << QVariant(utc(1, 1, 1));
        // 08:00:00.005 at one hour east of UTC is expected back as 07:00:00.005 UTC.
        QTest::newRow("local date becomes UTC")
            << QVariant(QDateTime(QDate(2023, 6, 1), QTime(8, 0, 0, 5), Qt::OffsetFromUTC, 3600));
        QTest::newRow("string list becomes array")
            << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("中")});
        QTest::newRow("empty array") << QVariant(QVariantList());
        QTest::newRow("empty dictionary") << QVariant(QVariantMap());
        QTest::newRow("nested") << QVariant(QVariantMap{
            {QStringLiteral("list"),
                QVariantList{qint64(1), QStringLiteral("x"),
                    QVariantList{
                        true, QVariantMap{{QStringLiteral("deep"), utc(2030, 1, 1, 0, 0, 0, 500)}}}}},
            {QStringLiteral("键 <&>"), QVariantMap{{QString(), QByteArray("\x01", 1)}}},
        });
    }

    // Written by one store, read back by the next, through the file only.
    void everyKindSurvivesTheFile()
    {
        QFETCH(QVariant, value);
        // The store may change the kind of a value on the way in, such as int to qint64, so the
        // result is compared with the normalized value and not with the raw one.
        const QVariant expected = UserDefaults::normalized(value);
        const QString key = QStringLiteral("值 value");
        SimConsole console;
        {
            // The inner block destroys this store before the next one opens the file, and
            // destruction is what guarantees that the changes are on disk. The second key shows
            // that the value under test does not damage its neighbours.
            PlistUserDefaults store(m_path, console);
            QVERIFY(store.setObject(key, value));
            QVERIFY(store.setObject(QStringLiteral("other"), QVariant(QStringLiteral("kept"))));
        }
        PlistUserDefaults reopened(m_path, console);
        QVERIFY2(identical(reopened.object(key), expected),
            qPrintable(describe(reopened.object(key)) + QStringLiteral(" != ") + describe(expected)));
        QCOMPARE(reopened.string(QStringLiteral("other")), QStringLiteral("kept"));
        QCOMPARE(console.lines(), QStringList());
    }

    // Other property-list tools (libplist among them) read the file as usual.
    void fileIsAPlainPropertyList()
    {
        SimConsole console;
        {
            PlistUserDefaults store(m_path, console);
            store.setInteger(QStringLiteral("negative"), -42);
            store.setObject(QStringLiteral("when"), utc(2024, 3, 1, 12, 34, 56, 250));
        }
        const QByteArray xml = readAll(m_path);
        plist_t root = nullptr;
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
        QVERIFY(root);
        // Freeing the root frees the whole tree, so the items fetched below are borrowed and must
        // not be freed on their own.
        std::unique_ptr<void, decltype(&plist_free)> guard(root, &plist_free);
        QCOMPARE(plist_get_node_type(root), PLIST_DICT);
        uint64_t integer = 0;
        plist_get_uint_val(plist_dict_get_item(root, "negative"), &integer);
        // The unsigned getter returns the same 64 bits: -42 arrives as 18446744073709551574, and
        // the cast turns it back.
        QCOMPARE(qint64(integer), qint64(-42));
        int32_t sec = 0, usec = 0;
        plist_t when = plist_dict_get_item(root, "when");
        QCOMPARE(plist_get_node_type(when), PLIST_DATE);
        plist_get_date_val(when, &sec, &usec);
        // libplist counts dates from 2001-01-01, which is 978307200 seconds after the Unix epoch,
        // so that offset is taken off before comparing.
        QCOMPARE(qint64(sec), utc(2024, 3, 1, 12, 34, 56).toSecsSinceEpoch() - 978307200);
    }

    // No flush takes place between writes and reads, so the answers have to come from memory.
    // Setting a key again may change its kind, and the keys come back sorted, not in the order
    // they were set.
    void readsSeeWritesAtOnce()
    {
        SimConsole console;
        PlistUserDefaults store(m_path, console);
        store.setString(QStringLiteral("theme"), QStringLiteral("dark"));
        QCOMPARE(store.string(QStringLiteral("theme")), QStringLiteral("dark"));
        store.setBool(QStringLiteral("theme"), true);
        QCOMPARE(store.boolean(QStringLiteral("theme")), true);
        store.setInteger(QStringLiteral("range"), 7);
        QCOMPARE(store.keys(), (QStringList{QStringLiteral("range"), QStringLiteral("theme")}));
        store.removeObject(QStringLiteral("theme"));
        QVERIFY(!store.contains(QStringLiteral("theme")));
        QCOMPARE(store.integer(QStringLiteral("range")), qint64(7));
    }

    void unchangedValueWritesNothing_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<bool>("rewrites");
        const QVariantMap nested{{QStringLiteral("a"), QVariantList{qint64(1), QStringLiteral("x")}},
            {QStringLiteral("b"), QVariantMap{{QStringLiteral("c"), true}}}};
        QVariantMap changed = nested;
        changed[QStringLiteral("b")] = QVariantMap{{QStringLiteral("c"), false}};
        const QDateTime when = utc(2024, 3, 1, 12, 34, 56);
        QTest::newRow("same string") << QVariant(QStringLiteral("hid_1234"))
                                     << QVariant(QStringLiteral("hid_1234")) << false;
        QTest::newRow("same data") << QVariant(QByteArray(4096, 'x')) << QVariant(QByteArray(4096, 'x'))
                                   << false;
        QTest::newRow("same nested value") << QVariant(nested) << QVariant(nested) << false;
        QTest::newRow("same date") << QVariant(when) << QVariant(when) << false;
        QTest::newRow("an int stored again as the same int") << QVariant(7) << QVariant(qint64(7)) << false;
        QTest::newRow("other string")
            << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("b")) << true;
        QTest::newRow("deep change") << QVariant(nested) << QVariant(changed) << true;
        QTest::newRow("1 becomes true") << QVariant(qint64(1)) << QVariant(true) << true;
        QTest::newRow("0.0 becomes -0.0") << QVariant(0.0) << QVariant(-0.0) << true;
        QTest::newRow("later date") << QVariant(when) << QVariant(when.addMSecs(1)) << true;
    }

    // A value stored again as it is leaves the file alone: no durable write, no new file.
    void unchangedValueWritesNothing()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(bool, rewrites);
        SimConsole console;
        PlistUserDefaults store(m_path, console);
        QVERIFY(store.setObject(QStringLiteral("k"), first));
        store.flush();
        const int writes = store.writeCount();
        struct stat before = {};
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &before), 0);
        QVERIFY(store.setObject(QStringLiteral("k"), second));
        store.synchronize();
        store.flush();
        QCOMPARE(store.writeCount(), writes + (rewrites ? 1 : 0));
        struct stat after = {};
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &after), 0);
        QCOMPARE(after.st_ino == before.st_ino, !rewrites); // the durable write renames a new file in
        QCOMPARE(PlistCodec::fromXml(readAll(m_path))->value(QStringLiteral("k")),
            store.object(QStringLiteral("k")));
    }

    // Data stored for later is encoded once, on the writer thread unless a read asks first, and
    // reads see it at once.
    void laterDataIsEncodedOnceOffTheCaller_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("written before any read") << false;
        QTest::newRow("read before it is written") << true;
    }

    void laterDataIsEncodedOnceOffTheCaller()
    {
        QFETCH(bool, readFirst);
        SimConsole console;
        PlistUserDefaults store(m_path, console);
        std::atomic<int> encodes = 0;
        std::atomic<Qt::HANDLE> encoder = nullptr;
        // The writer is held up on another key (sorted first) until the read has had its turn.
        std::atomic<bool> release = !readFirst;
        store.setDataLater(QStringLiteral("a-gate"), [&release] {
            while (!release)
                QThread::yieldCurrentThread();
            return QByteArray();
        });
        store.setDataLater(QStringLiteral("records"), [&, copy = QByteArray("[1,2,3]")] {
            ++encodes;
            encoder = QThread::currentThreadId();
            return copy;
        });
        if (readFirst) {
            QCOMPARE(store.data(QStringLiteral("records")), QByteArray("[1,2,3]"));
            QCOMPARE(encoder.load(), QThread::currentThreadId());
        }
        release = true;
        store.flush();
        QCOMPARE(encodes.load(), 1);
        if (!readFirst)
            QVERIFY(encoder.load() != QThread::currentThreadId());
        QCOMPARE(store.data(QStringLiteral("records")), QByteArray("[1,2,3]"));
        QCOMPARE(encodes.load(), 1);
        QCOMPARE(PlistCodec::fromXml(readAll(m_path))->value(QStringLiteral("records")),
            QVariant(QByteArray("[1,2,3]")));
    }

    // One row for each reason to refuse. A bad value deep inside a list or a key inside a map has
    // to sink the whole value, and the store's own key is held to the same rule as strings.
    void refusesWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        const QString key = QStringLiteral("k");
        QTest::newRow("no property-list kind") << key << QVariant(QPoint(1, 2));
        QTest::newRow("nested non-plist value") << key << QVariant(QVariantList{1, QVariant(QPoint())});
        // 18446744073709551615 is above the int64 maximum of 9223372036854775807, and wrapping it
        // would store -1.
        QTest::newRow("unsigned beyond int64") << key << QVariant(std::numeric_limits<quint64>::max());
        QTest::newRow("invalid date") << key << QVariant(QDateTime());
        QTest::newRow("year 10000") << key << QVariant(utc(10000, 1, 1));
        QTest::newRow("U+0000 in a string") << key << QVariant(QStringLiteral("a") + QChar(u'\0'));
        QTest::newRow("U+0000 in a nested key")
            << key << QVariant(QVariantMap{{QString(QChar(u'\0')), true}});
        QTest::newRow("U+0000 in the key") << QString(QChar(u'\0')) << QVariant(true);
        // Half of a surrogate pair is no character and has no UTF-8 form, so it could not be
        // written to the file.
        QTest::newRow("lone surrogate") << key << QVariant(QString(QChar(0xd800)));
    }

    void refusesWhatTheFileCannotHold()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        SimConsole console;
        PlistUserDefaults store(m_path, console);
        // Refusal shows in the return value and leaves no trace: the key does not exist
        // afterwards, and since nothing changed, even flush() writes nothing and creates no file.
        QVERIFY(!store.setObject(key, value));
        QVERIFY(store.keys().isEmpty());
        store.flush();
        QCOMPARE(store.writeCount(), 0);
        QVERIFY(!QFile::exists(m_path));
    }

    void readsFilesOfOtherWriters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("whole seconds") << QStringLiteral("whole") << QVariant(utc(2019, 7, 4, 10, 20, 30));
        QTest::newRow("microseconds cut to ms")
            << QStringLiteral("micro") << QVariant(utc(2019, 7, 4, 10, 20, 30, 123));
        // Signed 32-bit seconds around 2001 reach back about 68 years, to 1932, so a date in 1900
        // cannot be taken from libplist's own value.
        QTest::newRow("before libplist's range") << QStringLiteral("early") << QVariant(utc(1900, 1, 1));
        QTest::newRow("repeated key, last wins") << QStringLiteral("twice") << QVariant(utc(2010, 1, 1));
        QTest::newRow("short fraction")
            << QStringLiteral("late") << QVariant(utc(2020, 2, 29, 23, 59, 59, 500));
        // Text that merely looks like a date element has to stay a string, so dates cannot be
        // found by searching the file for the tag.
        QTest::newRow("date text in a string")
            << QStringLiteral("quoted") << QVariant(QStringLiteral("<date>1999-01-01T00:00:00Z</date>"));
        QTest::newRow("keyed-archive reference")
            << QStringLiteral("uid") << QVariant(QVariantMap{{QStringLiteral("CF$UID"), qint64(7)}});
        QTest::newRow("negative integer") << QStringLiteral("negative") << QVariant(qint64(-42));
    }

    void readsFilesOfOtherWriters()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        QString error;
        const std::optional<QVariantMap> values
            = PlistCodec::fromXml(fixture(QStringLiteral("other-writer.plist")), &error);
        QVERIFY2(values, qPrintable(error));
        // The eight rows above name eight different keys, so this count shows that they are all
        // the file holds and that the repeated key is present once.
        QCOMPARE(values->size(), 8);
        QVERIFY2(identical(values->value(key), expected), qPrintable(describe(values->value(key))));
    }

    void unreadableFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::newRow("not a property list") << fixture(QStringLiteral("corrupt.plist"));
        QTest::newRow("truncated") << fixture(QStringLiteral("truncated.plist"));
        QTest::newRow("empty") << fixture(QStringLiteral("empty.plist"));
        QTest::newRow("top level not a dictionary") << fixture(QStringLiteral("toplevel-array.plist"));
        QTest::newRow("date that is no date") << fixture(QStringLiteral("not-a-date.plist"));
        QTest::newRow("integer beyond int64") << fixture(QStringLiteral("unsigned-overflow.plist"));
        // Files the store could read but never write back: loading one would refuse every save.
        QTest::newRow("NUL byte in a string") << fixture(QStringLiteral("nul-in-string.plist"));
        QTest::newRow("NUL byte in a key") << fixture(QStringLiteral("nul-in-key.plist"));
        QTest::newRow("text that is not UTF-8") << fixture(QStringLiteral("not-utf8.plist"));
        QTest::newRow("30000 nested arrays") << nestedFile("array", 30000);
        QTest::newRow("30000 nested dictionaries") << nestedFile("dict", 30000);
    }

    void unreadableFileIsMovedAside()
    {
        QFETCH(QByteArray, original);
        // The path is escaped because its dots would match any character. The optional last number
        // allows for two files set aside within the same second.
        const QRegularExpression asideName(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(m_path) + QStringLiteral("\\.unreadable-\\d{8}-\\d{6}(-\\d+)?")));
        QStringList asides;
        // The second start finds a bad file at the same path again, usually within the same
        // second, so the new aside must get another name and must not replace the first.
        for (int start = 0; start < 2; ++start) {
            writeAll(m_path, original);
            SimConsole console;
            {
                PlistUserDefaults store(m_path, console);
                const QString aside = store.movedAsidePath();
                QVERIFY2(asideName.match(aside).hasMatch(), qPrintable(aside));
                QVERIFY(!asides.contains(aside));
                asides.append(aside);
                QVERIFY(store.keys().isEmpty());
                QCOMPARE(console.lines().size(), 1);
                const QString line = console.lines().constFirst();
                // The reason between the brackets is left open, while the path, the brackets and
                // the place of the aside are fixed.
                QVERIFY2(line.startsWith(QStringLiteral("UserDefaults - 无法读取设置文件: ") + m_path
                             + QStringLiteral(" (")),
                    qPrintable(line));
                QVERIFY2(line.endsWith(QStringLiteral(")，已移至: ") + aside), qPrintable(line));
                store.setString(QStringLiteral("after"), QStringLiteral("start %1").arg(start));
            }
            // The block has ended, so the store has saved. The new file holds this start's key
            // alone: nothing is carried over from the damaged one, nor from the previous start.
            QCOMPARE(PlistCodec::fromXml(readAll(m_path)),
                (QVariantMap{{QStringLiteral("after"), QStringLiteral("start %1").arg(start)}}));
            // The asides of earlier starts are compared as well, so the second start must leave
            // the first copy byte for byte as it was.
            for (const QString &aside : std::as_const(asides))
                QCOMPARE(readAll(aside), original);
        }
    }

    // The deepest value the store keeps is also the deepest its file may hold, for every backend.
    void depthLimitAtTheBoundary_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        // Only the exact limit and one level more are tried, since an off-by-one error shows just
        // there.
        for (const char *kind : {"array", "dict"}) {
            QTest::addRow("%s at the limit", kind) << QByteArray(kind) << UserDefaults::kMaxDepth << true;
            QTest::addRow("%s beyond the limit", kind)
                << QByteArray(kind) << UserDefaults::kMaxDepth + 1 << false;
        }
    }

    void depthLimitAtTheBoundary()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        // Both backends must give the same answer for this value, or code tried against the
        // simulated store would behave differently with the file.
        const QVariant value = nestedValue(kind, depth);
        SimUserDefaults sim;
        QCOMPARE(sim.setObject(QStringLiteral("deep"), value), accepted);
        SimConsole console;
        {
            PlistUserDefaults store(m_path, console);
            QCOMPARE(store.setObject(QStringLiteral("deep"), value), accepted);
        }
        // A refused value never reached the file, so a file of that depth is written by hand.
        // Opening it must move it aside with one message, while the file of an accepted value
        // loads silently and unchanged.
        if (!accepted)
            writeAll(m_path, nestedFile(kind, depth));
        PlistUserDefaults reopened(m_path, console);
        QCOMPARE(reopened.movedAsidePath().isEmpty(), accepted);
        QCOMPARE(console.lines().size(), accepted ? 0 : 1);
        if (accepted)
            QVERIFY(identical(reopened.object(QStringLiteral("deep")), value));
    }

    // Open tags quoted in a comment or in CDATA text nest nothing.
    void quotedTagsNestNothing()
    {
        // Each repetition opens two containers, so this text holds 2 * (kMaxDepth + 1) open tags.
        // A depth check that counted them inside a comment or CDATA would refuse the file.
        const QByteArray quoted = QByteArray("<array><dict>").repeated(UserDefaults::kMaxDepth + 1);
        const QByteArray xml = "<plist version=\"1.0\"><dict><!-- " + quoted
            + " --><key>text</key><string><![CDATA[" + quoted + "]]></string></dict></plist>";
        QString error;
        const std::optional<QVariantMap> values = PlistCodec::fromXml(xml, &error);
        QVERIFY2(values, qPrintable(error));
        // The CDATA text must also come back exactly, so skipping it for the depth check must not
        // remove it from the value.
        QCOMPARE(values->value(QStringLiteral("text")), QVariant(QString::fromLatin1(quoted)));
    }

    // libplist's own tree is freed recursively: a deep file must be refused before libplist
    // builds it, whatever the stack of the thread that reads it.
    void deepFileIsRefusedOnASmallStack_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("arrays") << QByteArray("array");
        QTest::newRow("dictionaries") << QByteArray("dict");
    }

    void deepFileIsRefusedOnASmallStack()
    {
        QFETCH(QByteArray, kind);
        const QByteArray xml = nestedFile(kind, 30000);
        std::optional<QVariantMap> values;
        QString error;
        std::unique_ptr<QThread> reader(QThread::create([&] { values = PlistCodec::fromXml(xml, &error); }));
        // The size has to be set before start(). 256 KiB spread over 30000 levels leaves less than
        // 9 bytes a level, too little for even one recursive call each.
        reader->setStackSize(256 * 1024);
        reader->start();
        // The thread writes to values and error through references, so both may be read only once
        // it has ended.
        QVERIFY(reader->wait());
        QVERIFY(!values);
        // Any parse error would leave values empty; the word in the message shows that depth was
        // the cause.
        QVERIFY2(error.contains(QStringLiteral("nested")), qPrintable(error));
    }

    void unopenableFileIsMovedAside_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("no read permission") << false;
        QTest::newRow("a folder at the path") << true;
    }

    void unopenableFileIsMovedAside()
    {
        QFETCH(bool, folder);
        if (folder) {
            QVERIFY(QDir().mkdir(m_path));
        } else {
            if (::geteuid() == 0)
                QSKIP("root reads files without read permission");
            writeAll(m_path, fixture(QStringLiteral("other-writer.plist")));
            // Takes away the read permission but not the ability to rename, which depends on the
            // folder around the file.
            QVERIFY(QFile::setPermissions(m_path, QFileDevice::WriteOwner));
        }
        SimConsole console;
        PlistUserDefaults store(m_path, console);
        QVERIFY(!store.movedAsidePath().isEmpty());
        // What now lies at the aside path must be the original thing itself, a folder in one row
        // and a file in the other.
        QCOMPARE(QFileInfo(store.movedAsidePath()).isDir(), folder);
        QCOMPARE(console.lines().size(), 1);
        store.setBool(QStringLiteral("written"), true);
        store.flush();
        // With the path free again, saving works and gives a readable property list where the
        // folder or locked file was.
        QVERIFY(PlistCodec::fromXml(readAll(m_path)));
    }

    void nonRegularFileIsMovedAsideUnread_data() { NonRegularFile::addRows(); }

    // A FIFO at the path must not hang the start, a device not be read without end.
    void nonRegularFileIsMovedAsideUnread()
    {
        QFETCH(QString, kind);
        QVERIFY(NonRegularFile::make(kind, m_path));
        SimConsole console;
        PlistUserDefaults store(m_path, console);
        QVERIFY(!store.movedAsidePath().isEmpty());
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().constFirst().contains(
                     QStringLiteral(" (") + NonRegularFile::reason(kind) + QStringLiteral(")")),
            qPrintable(console.lines().constFirst()));
        store.setBool(QStringLiteral("written"), true);
        store.flush();
        QVERIFY(PlistCodec::fromXml(readAll(m_path)));
    }

    // The user's file must outlive a process that could neither read it nor keep it aside.
    void moveAsideFailureStopsAllWrites()
    {
        // The aside name would exceed NAME_MAX, so the rename fails even for root.
        const QString path = m_dir->filePath(QString(240, u'd') + QStringLiteral(".plist"));
        const QByteArray original = fixture(QStringLiteral("corrupt.plist"));
        writeAll(path, original);
        SimConsole console;
        {
            PlistUserDefaults store(path, console);
            // An empty path means nothing was moved. The file name has 240 + 6 = 246 characters,
            // and ".unreadable-" with date and time adds 27, giving 273 where NAME_MAX is 255.
            QVERIFY(store.movedAsidePath().isEmpty());
            QCOMPARE(console.lines().size(), 1);
            QVERIFY2(console.lines().constFirst().startsWith(
                         QStringLiteral("UserDefaults - 无法读取设置文件: ") + path),
                qPrintable(console.lines().constFirst()));
            QVERIFY2(console.lines().constFirst().contains(QStringLiteral("无法移开")),
                qPrintable(console.lines().constFirst()));
            store.setString(QStringLiteral("theme"), QStringLiteral("dark"));
            // The store still serves values from memory for the life of the process; only saving
            // is switched off.
            QCOMPARE(store.string(QStringLiteral("theme")), QStringLiteral("dark"));
            store.synchronize();
            store.flush();
            QCOMPARE(store.writeCount(), 0);
        }
        // Checked after the store is gone, because its destructor would otherwise be a last chance
        // to overwrite the file.
        QCOMPARE(readAll(path), original);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
        QCOMPARE(console.lines().size(), 1);
    }

    void writeErrorIsReportedOnceAndRetried()
    {
        // A file where the store's folder should be: every write fails until it is gone.
        const QString blocker = m_dir->filePath(QStringLiteral("config"));
        writeAll(blocker, "not a folder");
        const QString path = blocker + QStringLiteral("/defaults.plist");
        SimConsole console;
        PlistUserDefaults store(path, console);
        // Opening a store whose file does not exist is the normal first start and is not reported.
        // The blocked folder shows only when something is saved.
        QCOMPARE(console.lines(), QStringList());
        store.setInteger(QStringLiteral("first"), 1);
        store.flush();
        store.setInteger(QStringLiteral("second"), 2);
        store.synchronize();
        store.flush();
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().constFirst().startsWith(
                     QStringLiteral("UserDefaults - 无法保存设置文件: ") + path + QStringLiteral(" (")),
            qPrintable(console.lines().constFirst()));
        // Failed attempts count as writes, so two or more of them against a single console line
        // prove that repeats stay quiet while the store keeps trying.
        QVERIFY(store.writeCount() >= 2);

        QVERIFY(QFile::remove(blocker));
        // No value has changed since the failure, so synchronize() must still know that unsaved
        // changes are left. The write then carries both integers, since the file always holds the
        // full set.
        store.synchronize();
        store.flush();
        QCOMPARE(PlistCodec::fromXml(readAll(path)),
            (QVariantMap{{QStringLiteral("first"), qint64(1)}, {QStringLiteral("second"), qint64(2)}}));
        QCOMPARE(console.lines().size(), 1);
    }

    void leftoverTemporariesAreNeverTheStore()
    {
        // A valid store with a key in it, so if a temporary were ever loaded as the store, the key
        // list below would not be empty.
        const QByteArray other
            = PlistCodec::toXml({{QStringLiteral("theme"), QStringLiteral("stale")}}).value();
        // No process has a pid above the kernel's limit of 2^22.
        const QString dead = m_path + QStringLiteral(".tmp-999999999-a1b2c3");
        // The number after ".tmp-" is the writer's process id. The test's own id is certain to
        // belong to a running process, so this file has to survive the cleanup that removes the
        // other one.
        const QString live = m_path + QStringLiteral(".tmp-%1-d4e5f6").arg(::getpid());
        writeAll(dead, other);
        writeAll(live, other);
        SimConsole console;
        PlistUserDefaults store(m_path, console);
        QVERIFY(store.keys().isEmpty());
        QCOMPARE(console.lines(), QStringList());
        QVERIFY(!QFile::exists(dead));
        QVERIFY(QFile::exists(live)); // a write in progress elsewhere
    }

    void killDuringWriteLeavesOneCompleteVersion()
    {
        const QString key = QStringLiteral("version");
        qint64 last = 0;
        int killedMidWrite = 0;
        // Even rounds aim at a write in progress and odd rounds kill at a random moment of 1 to 39
        // ms, so four rounds go each way. The file is kept from round to round.
        for (int round = 0; round < 8; ++round) {
            QProcess helper;
            helper.start(QStringLiteral(DEFAULTS_WRITE_HELPER), {m_path});
            QVERIFY(helper.waitForStarted());
            // Output from the helper marks the point from which it may be killed; before that
            // there might be no finished version to check.
            QVERIFY2(helper.waitForReadyRead(20000), helper.readAllStandardError().constData());
            if (round % 2 == 0) {
                // As soon as a temporary file shows, the helper is inside a write.
                QDeadlineTimer deadline(5000);
                while (temporaries(m_dir->path()).isEmpty() && !deadline.hasExpired()) { }
            } else {
                QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
            }
            // On Linux this is SIGKILL: no destructor runs, so the helper can neither finish its
            // write nor tidy up.
            helper.kill();
            QVERIFY(helper.waitForFinished());
            // A temporary left behind shows that the kill fell between creating it and putting it
            // in place.
            killedMidWrite += temporaries(m_dir->path()).isEmpty() ? 0 : 1;

            QString error;
            const std::optional<QVariantMap> values = PlistCodec::fromXml(readAll(m_path), &error);
            QVERIFY2(values, qPrintable(error));
            const qint64 counter = values->value(key).toMap().value(QStringLiteral("counter")).toLongLong();
            // Progress is required, not just a readable file: the helper must have completed at
            // least one newer version in this round.
            QVERIFY(counter > last);
            // The whole content is rebuilt from the counter and compared, so a file mixing parts
            // of two versions fails even if it parses.
            QVERIFY(*values == (QVariantMap{{key, DefaultsVersion::make(counter)}}));
            last = counter;
        }
        // Without one such kill the checks above would have passed without testing an interrupted
        // write.
        QVERIFY2(killedMidWrite > 0, "no kill landed inside a write");
        SimConsole console;
        // Opening the store once more must clear away what the killed helpers left, so that the
        // defaults file is the only one in the folder, and the last version must still be there.
        PlistUserDefaults store(m_path, console);
        QCOMPARE(store.object(key).toMap().value(QStringLiteral("counter")).toLongLong(), last);
        QCOMPARE(console.lines(), QStringList());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("defaults.plist")});
    }

    void manyChangesAreCoalesced()
    {
        const int changes = 1000;
        // One MiB of data is part of each save, which makes a write slow compared with a change,
        // so many changes arrive while one write is running.
        const QByteArray big(1 << 20, 'x');
        SimConsole console;
        {
            PlistUserDefaults store(m_path, console);
            store.setData(QStringLiteral("big"), big);
            for (int i = 1; i <= changes; ++i)
                store.setInteger(QStringLiteral("n"), i);
            store.flush();
            // Fewer than 100 writes for the 1000 changes of "n". The count is taken after flush(),
            // and the file must then hold the final value 1000, so changes may be skipped but not
            // the last one.
            QVERIFY2(store.writeCount() < changes / 10, qPrintable(QString::number(store.writeCount())));
            QCOMPARE(PlistCodec::fromXml(readAll(m_path)),
                (QVariantMap{{QStringLiteral("big"), big}, {QStringLiteral("n"), qint64(changes)}}));
        }
        QCOMPARE(console.lines(), QStringList());
    }

    void destructionFlushesIntoNewFolders()
    {
        // Neither folder exists yet, so the store has to create both levels. Nothing calls flush()
        // here; leaving the block has to be enough to save.
        const QString path = m_dir->filePath(QStringLiteral("config/tarnello/defaults.plist"));
        SimConsole console;
        {
            PlistUserDefaults store(path, console);
            store.setData(QStringLiteral("Shortcuts"), QByteArray(300000, 's'));
            store.setBool(QStringLiteral("hasSelectedLanguage"), true);
        }
        PlistUserDefaults reopened(path, console);
        QCOMPARE(reopened.data(QStringLiteral("Shortcuts")), QByteArray(300000, 's'));
        QCOMPARE(reopened.boolean(QStringLiteral("hasSelectedLanguage")), true);
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        for (const QString &folder : {QStringLiteral("config"), QStringLiteral("config/tarnello")}) {
            const auto permissions = QFileInfo(m_dir->filePath(folder)).permissions();
            // Qt also reports the rights of the current user in separate User bits. They are
            // masked out, and what remains must be the owner's three rights, with none for group
            // or others.
            QCOMPARE(permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                owner);
        }
        QCOMPARE(console.lines(), QStringList());
    }

    void defaultPath_data()
    {
        // A null array means the variable is unset, while "" means it is set but empty. Both fall
        // back to the home folder, and so does a relative path, which the XDG rules say to ignore.
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/srv/conf/")
                             << QStringLiteral("/srv/conf/tarnello/defaults.plist");
        QTest::newRow("unset") << QByteArray() << QStringLiteral("HOME/.config/tarnello/defaults.plist");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("HOME/.config/tarnello/defaults.plist");
        QTest::newRow("relative") << QByteArray("conf")
                                  << QStringLiteral("HOME/.config/tarnello/defaults.plist");
    }

    void defaultPath()
    {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QString, expected);
        // The environment belongs to the whole process, so it is saved here and put back before
        // the comparison: QCOMPARE returns on failure and would leave later tests with the wrong
        // folders.
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
        // qgetenv() alone does not reliably tell an empty variable from an unset one, and the two
        // need different restoring.
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(m_dir->path()));
        if (xdgConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        const QString path = PlistUserDefaults::defaultPath();
        qputenv("HOME", savedHome);
        if (hadXdg)
            qputenv("XDG_CONFIG_HOME", savedXdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        // The rows are built before init() has made a folder, so they write HOME and its path is
        // filled in here. The comparison is on a copy, as replace() changes the string in place.
        QCOMPARE(path, QString(expected).replace(QStringLiteral("HOME"), m_dir->path()));
    }

private:
    // Owns the folder of the current test and deletes it, with all files in it, when replaced or
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Creates a core application without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(PlistUserDefaultsTest)
#include "plistuserdefaultstest.moc"
