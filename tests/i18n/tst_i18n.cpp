// The Chinese translation of the program's texts.
#include "appsettings.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "theapp.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The compiled translation, which the resource tests load straight into a QTranslator of their
// own, without the language setting taking part.
const char *const kQmResource = ":/translations/zh_cn.qm";
// Heads the failure text of everyTextOfTheTreeIsTranslated. The command names the directories that
// the test itself hands to lupdate, source and compiler, so a change to one list has to be made in
// the other too.
const char *const kRefreshHint =
    "refresh resources/translations/zh_cn.ts with "
    "'lupdate -recursive source compiler -ts resources/translations/zh_cn.ts' "
    "and translate the new entries";

// The path is joined by literal concatenation, so TV_SOURCE_ROOT has to be defined as a quoted
// string. The tests read the file in the source tree itself.
QString tsPath()
{
    return QStringLiteral(TV_SOURCE_ROOT "/resources/translations/zh_cn.ts");
}

// One message element of the translation file together with the name of the context around it.
// readTs fills it, and the tests first ask isLive and then isFinished.
struct TsMessage
{
    QString context;
    QString source;
    QString comment; // the disambiguation
    QString type;    // "", "unfinished", "vanished" or "obsolete"
    QString translation;
    // Filled instead of translation when numerus is set; translation then stays empty, which is
    // why tests that compare the translation skip such messages.
    QStringList numerusForms;
    bool numerus = false;

    // The separator keeps the three fields apart: without it context "ab" with source "c" and
    // context "a" with source "bc" would both give "abc".
    QString key() const { return context + QChar(0x1f) + source + QChar(0x1f) + comment; }
    // Vanished and obsolete entries are kept in the file by Qt Linguist's tools although the
    // source no longer holds their text, so they need no translation.
    bool isLive() const
    {
        return type != QLatin1String("vanished") && type != QLatin1String("obsolete");
    }
    // A type of whatever value counts as not finished, including "vanished", so callers exclude
    // dead entries with isLive first. A plural message needs at least one form and no empty one.
    bool isFinished() const
    {
        if (!type.isEmpty())
            return false;
        if (!numerus)
            return !translation.isEmpty();
        if (numerusForms.isEmpty())
            return false;
        for (const QString &f : numerusForms)
            if (f.isEmpty())
                return false;
        return true;
    }
    QString describe() const
    {
        // The arguments go in with a single arg call, which replaces them in one pass. Chained
        // calls would take the %1 of a source such as "%1/%2 Step" for a place of their own.
        return QStringLiteral("[%1] \"%2\"%3")
            .arg(context, source,
                 comment.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(comment));
    }
};

// Reads the messages of a Qt Linguist file; an unreadable or malformed file gives an error.
QVector<TsMessage> readTs(const QString &path, QString *error)
{
    // The error string is written on failure only, so the caller passes an empty one and tests it
    // afterwards. After a parse error the messages read so far are still returned; a non-empty
    // result is therefore no sign of success.
    QVector<TsMessage> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return out;
    }
    QXmlStreamReader xml(&f);
    QString context;
    TsMessage m;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("context")) {
                // A context without a name element must not inherit the name of the one before it.
                context.clear();
            } else if (name == QLatin1String("name") && !inMessage) {
                // readElementText also consumes the closing tag, so the next readNext in the loop
                // goes on behind the element.
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // Starts from an empty message, since the comment element and the type attribute
                // are optional and would otherwise carry over from the message before.
                m = TsMessage();
                m.context = context;
                m.numerus =
                    xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                inMessage = true;
            } else if (inMessage && name == QLatin1String("source")) {
                m.source = xml.readElementText();
            } else if (inMessage && name == QLatin1String("comment")) {
                m.comment = xml.readElementText();
            } else if (inMessage && name == QLatin1String("translation")) {
                // The attributes belong to the start tag the reader stands on, so the type has to
                // be taken before the text is read.
                m.type = xml.attributes().value(QLatin1String("type")).toString();
                if (m.numerus) {
                    // Each numerusform child is read up to its closing tag; readNextStartElement
                    // gives false at the end of the translation element, which ends the loop
                    // there.
                    while (xml.readNextStartElement())
                        m.numerusForms << xml.readElementText();
                } else {
                    // By default readElementText raises an error on a child element, so markup
                    // inside a plain translation ends up in the error check below the loop.
                    m.translation = xml.readElementText();
                }
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // The message is stored at its closing tag, when source, comment and translation have
            // all been seen, whatever their order.
            out << m;
            inMessage = false;
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return out;
}

QVector<TsMessage> committedMessages()
{
    // An error drops the messages read before it as well and goes to the log, so no test works on
    // half a file. Callers see an empty list.
    QString error;
    const QVector<TsMessage> all = readTs(tsPath(), &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return error.isEmpty() ? all : QVector<TsMessage>();
}

QStringList placeholders(const QString &text)
{
    // Sorted and without duplicates, so a translation may reorder or repeat its placeholders: "%2
    // of %1" and "%1: %2" both give "%1", "%2". The localised form "%L1" stays different from
    // "%1".
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%L?\\d+")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

bool hasAccelerator(const QString &text)
{
    // A doubled ampersand shows as a plain one in Qt, so it is taken out first: "Save && Exit" has
    // no accelerator, "&File" has one. The copy is needed because remove works in place.
    return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

QString failureList(const QStringList &failures)
{
    // Keeps a long failure readable: 43 failures give 40 lines and "... 3 more".
    return failures.mid(0, 40).join(QLatin1Char('\n')) +
           (failures.size() > 40 ? QStringLiteral("\n... %1 more").arg(failures.size() - 40)
                                 : QString());
}

} // namespace

// The translation source itself: complete, well-formed, and in step with the tree.
class TestTranslationSource : public QObject
{
    Q_OBJECT
private slots:
    void everyEntryIsFinished()
    {
        QString error;
        const QVector<TsMessage> all = readTs(tsPath(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!all.isEmpty());
        QStringList failures;
        for (const TsMessage &m : all)
            if (m.isLive() && !m.isFinished())
                failures << m.describe();
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("untranslated entries:\n") + failureList(failures)));
    }

    // Placeholders, accelerators and line breaks carry over into the translation;
    // a lost %1 or line break changes what the program shows.
    void translationsKeepTheirStructure()
    {
        QStringList failures;
        for (const TsMessage &m : committedMessages()) {
            if (!m.isLive() || m.numerus)
                continue;
            if (placeholders(m.source) != placeholders(m.translation))
                failures << m.describe() + QStringLiteral(": placeholders differ");
            // Only the presence of an accelerator is compared; the translation may put it on
            // another letter.
            if (hasAccelerator(m.source) != hasAccelerator(m.translation))
                failures << m.describe() + QStringLiteral(": accelerator differs");
            // A label stacked a word a line may stand on one line where its words are
            // short (a Chinese label broken like its English one splits its words).
            const bool stackedWords =
                !m.translation.contains(QLatin1Char('\n')) &&
                !m.source.split(QLatin1Char('\n')).join(QString()).contains(QLatin1Char(' '));
            // "Step\nNumber" joins to "StepNumber" without a space, so a one-line translation
            // passes; "Open file\nnow" holds a space and is reported. A translation that has a
            // line break itself must match the count exactly.
            if (m.source.count(QLatin1Char('\n')) != m.translation.count(QLatin1Char('\n')) &&
                !stackedWords)
                failures << m.describe() + QStringLiteral(": line breaks differ");
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failureList(failures)));
    }

    // Collects every translatable text of the tree as lupdate sees it and requires a
    // finished translation for each.
    void everyTextOfTheTreeIsTranslated()
    {
        // lupdate writes to a new file in a temporary directory, so the result holds just what the
        // tree contains now and the committed file is left alone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString treeTs = dir.filePath(QStringLiteral("tree.ts"));
        QProcess lupdate;
        // The directories given below are relative and resolve against this one.
        lupdate.setWorkingDirectory(QStringLiteral(TV_SOURCE_ROOT));
        // Puts the error output into the same stream, so that readAll shows it when the exit code
        // is checked.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(TV_LUPDATE),
                      {QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("-recursive"), QStringLiteral("source"),
                       QStringLiteral("compiler"), QStringLiteral("-ts"), treeTs});
        // Also false when the program could not be started at all.
        QVERIFY2(lupdate.waitForFinished(tvtest::scaledMs(120000)), "lupdate did not finish");
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());

        QString error;
        const QVector<TsMessage> tree = readTs(treeTs, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The program has far more texts than this; fewer means lupdate scanned nothing.
        QVERIFY2(tree.size() > 50, qPrintable(QString::number(tree.size())));

        // Only live entries go in: a text that is in the tree again but marked as vanished in the
        // committed file has to be reported as missing.
        QHash<QString, TsMessage> committed;
        for (const TsMessage &m : committedMessages())
            if (m.isLive())
                committed.insert(m.key(), m);
        // An unreadable committed file gives an empty list; stopping here avoids reporting each
        // text as missing.
        QVERIFY(!committed.isEmpty());
        QStringList failures;
        for (const TsMessage &m : tree) {
            const auto it = committed.constFind(m.key());
            if (it == committed.constEnd())
                failures << m.describe() + QStringLiteral(": missing");
            else if (!it->isFinished())
                failures << m.describe() + QStringLiteral(": not translated");
        }
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1:\n%2").arg(
                                         QLatin1String(kRefreshHint), failureList(failures))));
    }
};
TV_TEST_CLASS(TestTranslationSource)

// The compiled translation in the program's resources.
class TestTranslationResource : public QObject
{
    Q_OBJECT
private slots:
    void loadsFromTheResources()
    {
        QVERIFY(QFile::exists(QString::fromLatin1(kQmResource)));
        QTranslator t;
        QVERIFY(t.load(QString::fromLatin1(kQmResource)));
        QVERIFY(!t.isEmpty());
        // The language is stored in the compiled file, so this also notices a file built from
        // another language's source.
        QCOMPARE(t.language(), QStringLiteral("zh_CN"));
    }

    // The resource is built from the current source: every finished entry answers
    // with its translation.
    void matchesTheSource()
    {
        QTranslator t;
        QVERIFY(t.load(QString::fromLatin1(kQmResource)));
        int checked = 0;
        QStringList failures;
        for (const TsMessage &m : committedMessages()) {
            // Plural entries need a count to choose a form, and the lookup below passes none.
            if (!m.isLive() || m.numerus || !m.isFinished())
                continue;
            // Held in a variable so that its data pointer stays valid during the call. An entry
            // without a disambiguation is looked up with a null pointer.
            const QByteArray comment = m.comment.toUtf8();
            const QString got =
                t.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData(),
                            comment.isEmpty() ? nullptr : comment.constData());
            if (got != m.translation)
                failures << m.describe() + QStringLiteral(": gives \"%1\"").arg(got);
            ++checked;
        }
        // Without this an empty message list would pass, as the loop would find nothing to
        // complain about.
        QVERIFY(checked > 50);
        QVERIFY2(failures.isEmpty(), qPrintable(failureList(failures)));
    }

    // Texts whose Chinese form is the system's own.
    void knownTexts_data()
    {
        // Context and source together form the lookup key, which is why "Warning" is checked once
        // for each of two contexts.
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("warning title") << "MainWindow"
                                       << "Warning" << QStringLiteral("警告");
        QTest::newRow("warning title, dialog") << "newProjectDlg"
                                               << "Warning" << QStringLiteral("警告");
        QTest::newRow("cancel button") << "newProjectDlg"
                                       << "Cancel" << QStringLiteral("取消");
        QTest::newRow("confirm button") << "newProjectDlg"
                                        << "Confirm" << QStringLiteral("确定");
        QTest::newRow("ladder") << "newProjectDlg"
                                << "Ladder" << QStringLiteral("梯形图");
        QTest::newRow("instruction list") << "newProjectDlg"
                                          << "Instruction List" << QStringLiteral("指令表");
        QTest::newRow("axis") << "QObject"
                              << "Axis config" << QStringLiteral("轴配置");
        QTest::newRow("step count") << "MainWindow"
                                    << "%1/%2 Step" << QStringLiteral("%1/%2 步");
    }
    void knownTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, chinese);
        // The translator is asked directly and is not installed, so the language the program is
        // set to has no influence.
        QTranslator t;
        QVERIFY(t.load(QString::fromLatin1(kQmResource)));
        QCOMPARE(t.translate(context.toUtf8().constData(), source.toUtf8().constData()), chinese);
    }
};
TV_TEST_CLASS(TestTranslationResource)

// The language setting installs and removes the program's translation.
class TestLanguageSwitch : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function, a failed one included, so a switched language does not leak
    // into later tests.
    void cleanup() { theApp::setLanguage(0); } // the tests run in English

    void followsTheSetting()
    {
        // Declared before the settings object, so it is destroyed after it.
        tvtest::TempHome home;
        const char *context = "newProjectDlg";
        const char *text = "Ladder";
        // With no translator installed translate gives back the source text; this is the state the
        // later steps must return to.
        QCOMPARE(QCoreApplication::translate(context, text), QString::fromLatin1(text));
        {
            AppSettings settings;
            settings.applyLanguage(1);
            QCOMPARE(theApp::language(), 1);
            QCOMPARE(QCoreApplication::translate(context, text), QStringLiteral("梯形图"));
            QCOMPARE(QCoreApplication::translate("QObject", "Recent Opened Projects"),
                     QStringLiteral("最近打开的工程"));

            settings.applyLanguage(0);
            QCOMPARE(theApp::language(), 0);
            QCOMPARE(QCoreApplication::translate(context, text), QString::fromLatin1(text));

            // Switching on a second time shows that the removal left the setting usable.
            settings.applyLanguage(1);
            QCOMPARE(QCoreApplication::translate(context, text), QStringLiteral("梯形图"));
        }
        // Settings going away take their translators with them.
        QCOMPARE(QCoreApplication::translate(context, text), QString::fromLatin1(text));
    }
};
TV_TEST_CLASS(TestLanguageSwitch)

#include "tst_i18n.moc"
