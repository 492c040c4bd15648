// The "SystemParamter" and "ModuleConfig" section files: frames, round trips, refused
// files, and how the controller model object joins them to a project save.
#include "parametersections.h"
#include "plc.h"
#include "project.h"
#include "safefile.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "workbookcells.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace paramsections;

namespace {

// Fifteen texts, the number the reader and the writer insist on: 14 and 16 are refused below. The
// first one is the capacity. The tests shorten or change copies of this list, so it has to keep
// fifteen items.
const QStringList kTexts{"16000", "2",   "100", "15000", "500", "1023", "0",   "999",
                         "100",   "199", "220", "255",   "200", "511",  "X007"};

// The word counts are none, two and the full eight, ten words in all, and the last word is -1 so
// that a negative value has to survive the trip. moduleRoundTrip works out its file size from
// these ten words, so a change here changes the sum there.
ModuleRecords sampleRecords()
{
    ModuleRecords r;
    r[0] = {0x0130, 0, {}};
    r[1] = {0x0310, 2, {0x3210, 0x6543, 0, 0, 0, 0, 0, 0}};
    r[2] = {0x0230, 8, {1, 2, 3, 4, 5, 6, 7, -1}};
    return r; // slots 4 to 7 never configured (type -1)
}

// A section file written field by field, for files no writer of ours produces.
void writeRaw(const QString &path, const std::function<void(QDataStream &)> &body)
{
    QFile f(path);
    // A failed QVERIFY returns from this helper and not from the test that called it. The test is
    // marked as failed but runs on without the file.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QDataStream out(&f);
    body(out);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray utf16(const char *text)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    // QDataStream stores a QString as a four-byte length, counted in bytes, and then the UTF-16
    // units. The 14 characters of "###Wkellabi###" give 4 + 28 = 32 bytes, so a match checks the
    // length field as well as the text.
    out << QString::fromLatin1(text);
    return b;
}

} // namespace

// The tests share one folder and the same two file names, so none may count on files another has
// left. The section functions are tested directly first, then through specificPLC, which adds the
// defaults and the question asked before a refused file is replaced.
class TestParameterSections : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path(); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // removeRecursively() takes the folder itself away too, so it has to be made again at the
        // same path before a test can write into it.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }

    void systemRoundTrip_data()
    {
        // writtenWith goes to the writer and readWith to the reader; passwordBlock tells whether
        // the marker has to be in the file. These rows are the accepted combinations. A password
        // that differs from the one in the file is a row of systemRefused.
        QTest::addColumn<QString>("writtenWith");
        QTest::addColumn<QString>("readWith");
        QTest::addColumn<bool>("passwordBlock");
        QTest::newRow("no password") << QString() << QString() << false;
        QTest::newRow("password") << QString("s3cret") << QString("s3cret") << true;
        // Written before the project got a password: still the project's file.
        QTest::newRow("password set later") << QString() << QString("s3cret") << false;
    }
    void systemRoundTrip()
    {
        QFETCH(QString, writtenWith);
        QFETCH(QString, readWith);
        QFETCH(bool, passwordBlock);
        // A temporary file of an interrupted save goes with the next one.
        const QString stale = folder() + "/SystemParamter_tmp.syc";
        writeRaw(stale, [](QDataStream &out) { out << qint32(1); });
        QString error;
        QVERIFY2(writeSystemParameterSection(folder(), writtenWith, kTexts, &error),
                 qPrintable(error));
        QVERIFY(!QFile::exists(stale));
        // The exact list also shows that the writer left no temporary file of its own behind.
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{"SystemParamter.syc"});

        const QByteArray bytes = fileBytes(systemParameterPath(folder()));
        QVERIFY(bytes.startsWith(QByteArray::fromHex("ACA12385")));
        const QByteArray marker = utf16("###Wkellabi###");
        // With a password the marker follows right after the four magic bytes. Without one the tag
        // stands there, so the 32 bytes differ from the marker. Comparing the outcome with
        // passwordBlock covers both cases.
        QCOMPARE(bytes.mid(4, marker.size()) == marker, passwordBlock);
        QVERIFY(bytes.contains(utf16("SystemParamter")));

        QStringList read{"untouched"};
        QCOMPARE(readSystemParameterSection(folder(), readWith, read, &error), ReadResult::Ok);
        QCOMPARE(read, kTexts);
    }

    // Each row spoils one thing in a file that would otherwise be accepted. A file without a
    // password block is accepted even when the reader has a password (see "password set later"),
    // so in the rows without a password the refusal comes from the spoiled part.
    void systemRefused_data()
    {
        QTest::addColumn<int>("magic");
        QTest::addColumn<QString>("password"); // in the file
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("texts");
        QTest::addColumn<bool>("truncate");
        const QString tag("SystemParamter");
        // 0xACA12385 is larger than the largest int, hence the cast for the int column. The same
        // bits reach the file through qint32.
        QTest::newRow("14 texts") << int(0xACA12385) << QString() << tag << 14 << false;
        QTest::newRow("16 texts") << int(0xACA12385) << QString() << tag << 16 << false;
        QTest::newRow("tag case") << int(0xACA12385) << QString() << QString("systemparamter") << 15
                                  << false;
        QTest::newRow("changed password")
            << int(0xACA12385) << QString("old") << tag << 15 << false;
        QTest::newRow("old magic") << 0x0ACA1785 << QString() << tag << 15 << false;
        QTest::newRow("cut short") << int(0xACA12385) << QString() << tag << 15 << true;
    }
    void systemRefused()
    {
        QFETCH(int, magic);
        QFETCH(QString, password);
        QFETCH(QString, tag);
        QFETCH(int, texts);
        QFETCH(bool, truncate);
        const QString path = systemParameterPath(folder());
        writeRaw(path, [&](QDataStream &out) {
            out << qint32(magic);
            if (!password.isEmpty())
                out << QString("###Wkellabi###") << password;
            out << tag;
            // For 16 texts, index 15 lies past the end of kTexts and value() gives the extra text
            // "7". For 14 texts the last one, X007, is left out.
            for (int i = 0; i < texts; ++i)
                out << kTexts.value(i, "7");
        });
        // The last text is X007, a length field of 8 and then 8 bytes. Taking 3 bytes off leaves
        // 5, so the stream ends inside a text whose length still promises 8. The cut has to wait
        // until writeRaw has returned and closed its file.
        if (truncate) {
            QFile f(path);
            QVERIFY(f.resize(f.size() - 3));
        }
        QStringList read{"untouched"};
        QString error;
        QCOMPARE(readSystemParameterSection(folder(), "new", read, &error), ReadResult::Refused);
        QCOMPARE(read, QStringList{"untouched"});
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains("new") && !error.contains("old")); // no password in messages
    }

    // Missing and Refused are separate results. The model object falls back on the defaults for
    // both, but it asks before it writes changed values over a refused file.
    void systemMissingAndIncomplete()
    {
        QStringList read;
        QCOMPARE(readSystemParameterSection(folder(), QString(), read), ReadResult::Missing);
        QVERIFY(writeSystemParameterSection(folder(), QString(), kTexts));
        const QByteArray before = fileBytes(systemParameterPath(folder()));
        QString error;
        // mid(1) leaves 14 texts. The wrong number has to be noticed before the file is touched,
        // since its bytes are compared afterwards.
        QVERIFY(!writeSystemParameterSection(folder(), QString(), kTexts.mid(1), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(systemParameterPath(folder())), before);
    }

    void failedWritesKeepFiles()
    {
        QVERIFY(writeSystemParameterSection(folder(), QString(), kTexts));
        QVERIFY(writeModuleConfigSection(folder(), QString(), sampleRecords()));
        const QByteArray system = fileBytes(systemParameterPath(folder()));
        const QByteArray modules = fileBytes(moduleConfigPath(folder()));
        QStringList changed = kTexts;
        changed[0] = "8000";
        // A disk that fills up after a few bytes.
        tv::setSafeWriteBudget(10);
        // The budget outlives this function, and a failed check returns at once. The guard lifts
        // the limit on that way out too; without it the writes of later tests would fail as well.
        const auto restore = qScopeGuard([] { tv::setSafeWriteBudget(-1); });
        QString error;
        // A section needs far more than the budget: the magic, the length of the tag and one
        // character already take 4 + 4 + 2 = 10 bytes.
        QVERIFY(!writeSystemParameterSection(folder(), QString(), changed, &error));
        QVERIFY(error.contains("No space left on device"));
        // Empty records differ from the stored sample, so a write that got through would show in
        // the bytes compared below.
        QVERIFY(!writeModuleConfigSection(folder(), QString(), ModuleRecords()));
        QCOMPARE(fileBytes(systemParameterPath(folder())), system);
        QCOMPARE(fileBytes(moduleConfigPath(folder())), modules);
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 2);
        // Lifted before the next checks, so that the failures there come from the missing folder
        // and not from the budget.
        tv::setSafeWriteBudget(-1);

        // A folder that is not there.
        QVERIFY(!writeSystemParameterSection(folder() + "/missing", QString(), kTexts));
        QVERIFY(!writeModuleConfigSection(folder() + "/missing", QString(), sampleRecords()));
    }

    void moduleRoundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("no password") << QString();
        QTest::newRow("password") << QString("s3cret");
    }
    void moduleRoundTrip()
    {
        QFETCH(QString, password);
        QVERIFY(writeModuleConfigSection(folder(), password, sampleRecords()));
        // Payload: per slot the type, the count and only the counted words.
        const qint64 header =
            4 + (password.isEmpty() ? 0 : 4 + 28 + 4 + 2 * password.size()) + 4 + 2 * 13;
        // Without a password the header is 4 + 4 + 26 = 34 bytes, the types and counts take 7 * 8
        // = 56 and the ten words 40, together 130. The password "s3cret" adds 4 + 28 + 4 + 12 =
        // 48, which gives 178.
        QCOMPARE(QFileInfo(moduleConfigPath(folder())).size(), header + 7 * 8 + (2 + 8) * 4);
        ModuleRecords read;
        QCOMPARE(readModuleConfigSection(folder(), password, read), ReadResult::Ok);
        QCOMPARE(read, sampleRecords());
        QCOMPARE(read[3].type, -1);
    }

    void moduleCounts_data()
    {
        // The values come slot by slot: the type, the count, then as many words as the count says.
        // count0 and type1 are what slots 0 and 1 must hold after an accepted read; for a refused
        // stream they are not looked at.
        QTest::addColumn<QList<int>>("stream"); // after the tag
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("count0");
        QTest::addColumn<int>("type1");
        QList<int> nine{0x0230, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0310, 0};
        QList<int> negative{0x0230, -1, 0x0310, 0};
        QList<int> shortWords{0x0230, 3, 1, 2};
        // Both streams hold slots 0 and 1 so far. Five empty slots, type -1 and count 0, complete
        // the seven. Without them the streams would end too early, and the refusal of the negative
        // count would prove nothing about the count.
        for (QList<int> *l : {&nine, &negative})
            for (int i = 0; i < 5; ++i)
                *l << -1 << 0;
        // A count above eight keeps eight words and the next slot still starts in place.
        QTest::newRow("nine words") << nine << true << 8 << 0x0310;
        QTest::newRow("negative count") << negative << false << 0 << 0;
        QTest::newRow("ends in the words") << shortWords << false << 0 << 0;
        QTest::newRow("six slots")
            << QList<int>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0} << false << 0 << 0;
    }
    void moduleCounts()
    {
        QFETCH(QList<int>, stream);
        QFETCH(bool, accepted);
        QFETCH(int, count0);
        QFETCH(int, type1);
        writeRaw(moduleConfigPath(folder()), [&](QDataStream &out) {
            out << qint32(0xACA12385) << QString("Module Config");
            for (int v : stream)
                out << qint32(v);
        });
        ModuleRecords read = sampleRecords();
        QString error;
        const ReadResult result = readModuleConfigSection(folder(), QString(), read, &error);
        QCOMPARE(result, accepted ? ReadResult::Ok : ReadResult::Refused);
        if (!accepted) {
            QVERIFY(!error.isEmpty());
            QCOMPARE(read, sampleRecords()); // the records held stay
            return;
        }
        QCOMPARE(read[0].count, count0);
        // Of the words 1 to 9 the eighth is kept and the ninth is read and dropped. If the ninth
        // stayed in the stream, slot 1 would get the type 9 instead of 0x0310.
        QCOMPARE(read[0].words[7], 8);
        QCOMPARE(read[1].type, type1);
        QCOMPARE(read[6].type, -1);
    }

    void moduleTagAndPassword_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("password");
        QTest::newRow("tag case") << QString("module config") << QString();
        QTest::newRow("other section") << QString("SystemParamter") << QString();
        QTest::newRow("changed password") << QString("Module Config") << QString("old");
    }
    void moduleTagAndPassword()
    {
        QFETCH(QString, tag);
        QFETCH(QString, password);
        writeRaw(moduleConfigPath(folder()), [&](QDataStream &out) {
            out << qint32(0xACA12385);
            if (!password.isEmpty())
                out << QString("###Wkellabi###") << password;
            out << tag;
            // Seven empty slots make a complete payload, so the refusal has to come from the tag
            // or the password.
            for (int i = 0; i < 7; ++i)
                out << qint32(-1) << qint32(0);
        });
        ModuleRecords read = sampleRecords();
        QCOMPARE(readModuleConfigSection(folder(), "new", read), ReadResult::Refused);
        QCOMPARE(read, sampleRecords());
    }

    // The controller model object keeps the values between a project's load and its save.
    void modelObjectRoundTrip()
    {
        setWorkbookFolder(":/rzfixture");
        project::createInstance();
        project::instance()->setPLCModel("RZ30", "");
        specificPLC *plc = specificPLC::createInstance("NONE");
        plc->setModel("RZ30", project::instance()->plcUID());
        // The guard also runs when a failed check returns early. The workbook folder is a global
        // setting, so it has to go back to the shipped one for the tests that follow.
        const auto cleanup = qScopeGuard([] {
            specificPLC::destroyInstance();
            project::destroyInstance();
            setWorkbookFolder(":/configs/");
        });

        plc->loadParameterSections(folder(), "pw"); // nothing there yet: the defaults
        SystemParameter defaults;
        plc->getSystemParameter(defaults);
        QCOMPARE(defaults, plc->defaultSystemParameter());
        QCOMPARE(plc->systemParameterSectionTexts().size(), kSystemParameterTextCount);
        QCOMPARE(plc->systemParameterSectionTexts().first(), QString("64000"));

        SystemParameter changed = defaults;
        // These values differ from the defaults, whose capacity is 64000, so a load that fell back
        // on the defaults would show in the checks below.
        changed.capacity = 16000;
        changed.latchRanges[0] = {"M", 100, 900, 1023, 0};
        changed.runInput = "X010";
        plc->setSystemParameter(changed);
        ModuleRecords modules = sampleRecords();
        plc->setModuleRecords(modules);
        QString error;
        QVERIFY2(plc->saveParameterSections(folder(), "pw", &error), qPrintable(error));

        // The object goes back to the defaults first, so the changed values checked below can come
        // from the files alone.
        plc->setSystemParameter(defaults);
        plc->setModuleRecords(ModuleRecords());
        QStringList refused;
        plc->loadParameterSections(folder(), "pw", &refused);
        QVERIFY(refused.isEmpty());
        SystemParameter read;
        plc->getSystemParameter(read);
        QCOMPARE(read.capacity, 16000);
        QCOMPARE(read.latchRanges[0].latchStart, 100);
        QCOMPARE(read.latchRanges[0].latchEnd, 900);
        QCOMPARE(read.runInput, QString("X010"));
        QVERIFY(plc->moduleRecords() == modules);

        // A capacity the model does not offer keeps the default one.
        QStringList texts = plc->systemParameterSectionTexts();
        texts[0] = "1024000";
        // The list is accepted although its capacity is not: the 16000 held from the load above
        // stays. A list of 14 texts, in contrast, is refused as a whole.
        QVERIFY(plc->applySystemParameterSectionTexts(texts));
        plc->getSystemParameter(read);
        QCOMPARE(read.capacity, 16000);
        QVERIFY(!plc->applySystemParameterSectionTexts(texts.mid(1)));
    }

    // A refused file gives the defaults but is not replaced unseen at the next save: the
    // file goes only once its values were changed and the user agreed.
    void refusedFileKeptUntilChanged()
    {
        setWorkbookFolder(":/rzfixture");
        project::createInstance();
        project::instance()->setPLCModel("RZ30", "");
        specificPLC *plc = specificPLC::createInstance("NONE");
        plc->setModel("RZ30", project::instance()->plcUID());
        const auto cleanup = qScopeGuard([] {
            specificPLC::destroyInstance();
            project::destroyInstance();
            setWorkbookFolder(":/configs/");
        });

        const QString systemPath = systemParameterPath(folder());
        const QString modulePath = moduleConfigPath(folder());
        // One text of the fifteen here, and a slot with the count -4 in the other file. Magic and
        // tag are right in both, so the files are refused for their values.
        writeRaw(systemPath, [](QDataStream &out) {
            out << qint32(0xACA12385) << QString("SystemParamter") << QString("16000");
        });
        writeRaw(modulePath, [](QDataStream &out) {
            out << qint32(0xACA12385) << QString("Module Config") << qint32(0x130) << qint32(-4);
        });
        const QByteArray system = fileBytes(systemPath);
        const QByteArray modules = fileBytes(modulePath);

        QStringList refused;
        plc->loadParameterSections(folder(), QString(), &refused);
        QCOMPARE(refused, (QStringList{systemPath, modulePath}));
        SystemParameter read;
        plc->getSystemParameter(read);
        QCOMPARE(read, plc->defaultSystemParameter());
        QCOMPARE(plc->moduleRecords(), ModuleRecords());

        // Nothing has changed since the load, so the save reports success and leaves both refused
        // files byte for byte as they were.
        QVERIFY(plc->saveParameterSections(folder(), QString()));
        QCOMPARE(fileBytes(systemPath), system);
        QCOMPARE(fileBytes(modulePath), modules);

        // The same values set again change nothing: no question, the file stays.
        tvtest::ScriptedInteraction ui;
        plc->setSystemParameter(read);
        plc->setModuleRecords(ModuleRecords());
        QVERIFY(plc->saveParameterSections(folder(), QString()));
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(fileBytes(systemPath), system);
        QCOMPARE(fileBytes(modulePath), modules);
        // Changed: the save asks for each file; No keeps it, Yes writes the values.
        SystemParameter changed = read;
        changed.chunkCount = 1;
        plc->setSystemParameter(changed);
        plc->setModuleRecords(sampleRecords());
        const QStringList questions{
            "The system parameter file could not be read when the project was opened. Save the "
            "parameters shown in its place? The old file will be replaced.",
            "The module configuration file could not be read when the project was opened. Save "
            "the modules shown in its place? The old file will be replaced."};
        ui.answerButton(QMessageBox::No);
        ui.answerButton(QMessageBox::No);
        // Declining is not a failure: the save returns true and both files stay.
        QVERIFY(plc->saveParameterSections(folder(), QString()));
        QCOMPARE(ui.messageTexts(), questions);
        QCOMPARE(fileBytes(systemPath), system);
        QCOMPARE(fileBytes(modulePath), modules);
        // Drops the recorded texts, so the next comparison sees the second round alone. The same
        // two questions come again there, so a No holds for one save and does not settle the
        // matter.
        ui.clear();
        ui.answerButton(QMessageBox::Yes);
        ui.answerButton(QMessageBox::Yes);
        QVERIFY(plc->saveParameterSections(folder(), QString()));
        QCOMPARE(ui.messageTexts(), questions);
        QStringList texts;
        QCOMPARE(readSystemParameterSection(folder(), QString(), texts), ReadResult::Ok);
        ModuleRecords records;
        QCOMPARE(readModuleConfigSection(folder(), QString(), records), ReadResult::Ok);
        QCOMPARE(records, sampleRecords());
    }
};
TV_TEST_CLASS(TestParameterSections)
#include "tst_parametersections.moc"
