// The table files through the main window: what an export writes an import reads back
// exactly, and a file a spreadsheet wrote in GB2312 or UTF-8 reads as written, with
// Chinese text of the GB2312 characters whose codes are also UTF-8 pairs.
#include "keepfixture.h"

#include "datablockwnd.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modbustabledlg.h"
#include "monitortableview.h"
#include "monitortablewnd.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "tablecsv.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>

namespace csvencoding {

using Rows = QList<QStringList>;

// The GB2312 Chinese characters whose two bytes are also a valid UTF-8 sequence, from
// the codecs.
QString ambiguousGb2312()
{
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QString chars;
    for (int lead = 0xA1; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            QTextCodec::ConverterState asGb;
            QTextCodec::ConverterState asUtf8;
            const QString c = gb->toUnicode(pair, 2, &asGb);
            utf8->toUnicode(pair, 2, &asUtf8);
            if (asGb.invalidChars == 0 && c.size() == 1 && c.at(0).unicode() >= 0x4E00 &&
                c.at(0).unicode() <= 0x9FFF && asUtf8.invalidChars == 0 &&
                asUtf8.remainingChars == 0)
                chars += c;
        }
    return chars;
}

QStringList encodingTableLines(const char *type, const QStringList &columns, const Rows &rows)
{
    QStringList lines{"PLCType:,RZ50", "projectName:,Plant", "writeTime:,2026-01-01 10:00:00 Thu",
                      QStringLiteral("TableType:,") + QLatin1String(type)};
    for (const QStringList &row : Rows{columns} + rows) {
        QString line;
        for (const QString &cell : row)
            line += tablecsv::quoteCell(cell) + QLatin1Char(',');
        lines << line;
    }
    return lines;
}

QByteArray gb2312Bytes(const QStringList &lines)
{
    return QTextCodec::codecForName("GB2312")->fromUnicode(lines.join("\r\n") + "\r\n");
}

} // namespace csvencoding

using namespace csvencoding;

class TestCsvEncoding : public QObject
{
    Q_OBJECT

    std::unique_ptr<keeptest::Fixture> m_fx;
    QString m_ambiguous;
    keeptest::Fixture &fx() { return *m_fx; }

    QString filePath(const QString &name)
    {
        const QString path = fx().shell().home().path("files/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void throughTree(const QStringList &item, const QString &entry, const QString &path)
    {
        fx().choose(item, entry, {}, [&] { fx().ui().answerText(path); });
    }
    QString messages() { return fx().ui().messageTexts().join('\n'); }

    symbolTableViewModel *symbols()
    {
        auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, "GlobalSymbol"));
        return w && w->tableView() ? w->tableView()->tableModel() : nullptr;
    }
    Rows symbolRows()
    {
        Rows rows;
        symbolTableViewModel *m = symbols();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            const QStringList row{m->cellText(r, 0), m->cellText(r, 1), m->cellText(r, 2)};
            if (!row.join(QString()).isEmpty())
                rows << row;
        }
        return rows;
    }
    dataBlockTableWnd *block()
    {
        return dynamic_cast<dataBlockTableWnd *>(
            fx().area().findWnd(WND_DATA_BLOCK, "Data Block"));
    }
    Rows blockRows()
    {
        Rows rows;
        dataBlockTableWnd *b = block();
        for (int r = 0; b && r < b->table()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << (b->table()->item(r, c) ? b->table()->item(r, c)->text() : QString());
            rows << row;
        }
        return rows;
    }

    // The Chinese texts of the test: every ambiguous character, in notes of 31 each, and
    // symbol names of two.
    QStringList notes()
    {
        QStringList n;
        for (int i = 0; i < m_ambiguous.size(); i += 31)
            n << m_ambiguous.mid(i, 31);
        return n;
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerDataBlockWindow();
        registerMonitorTableWindow();
        m_ambiguous = ambiguousGb2312();
        QCOMPARE(m_ambiguous.size(), 930);
    }
    void cleanupTestCase()
    {
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_DATA_BLOCK, WND_MONITOR})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        m_fx = std::make_unique<keeptest::Fixture>();
        fx().window().resize(1280, 900);
        fx().window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx().window()));
        QVERIFY(shelltest::makeProject(fx().path(), QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ50")));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
    }
    void cleanup() { m_fx.reset(); }

    // A symbol table of Chinese names and notes, as an older export wrote it in GB2312,
    // comes in whole; its export reads back as the same table, and so does the export of
    // that.
    void symbolTableReadsBackExactly()
    {
        Rows rows;
        const QStringList n = notes();
        for (int i = 0; i < n.size(); ++i)
            rows << QStringList{m_ambiguous.mid(2 * i, 2), QStringLiteral("M%1").arg(100 + i),
                                n.at(i)};
        rows << QStringList{QString::fromUtf8("水位"), "D10", QString::fromUtf8("停止")};
        const QString old = writeFile(
            "old.csv", gb2312Bytes(encodingTableLines(tablecsv::kSymbolType, tablecsv::symbolColumns(), rows)));
        fx().ui().clear();
        throughTree({"Symbol Table", "GlobalSymbol"}, "Import", old);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(symbolRows(), rows);

        const QString exported = filePath("exported.csv");
        throughTree({"Symbol Table", "GlobalSymbol"}, "Export", exported);
        QVERIFY2(QFileInfo::exists(exported), qPrintable(messages()));
        fx().ui().clear();
        throughTree({"Symbol Table", "GlobalSymbol"}, "Import", exported);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(symbolRows(), rows);
    }

    // The data block's notes and the monitor table's rows read back from their exports as
    // they were.
    void dataBlockAndMonitorReadBackExactly()
    {
        Rows rows;
        const QStringList n = notes();
        for (int i = 0; i < n.size(); ++i)
            rows << QStringList{QStringLiteral("D%1").arg(200 + i), "WORD", "Decimal",
                                QString::number(i * 7), n.at(i)};
        const QString old = writeFile("block.csv", gb2312Bytes(encodingTableLines(
                                                       tablecsv::kDataBlockType,
                                                       tablecsv::dataBlockColumns(), rows)));
        fx().ui().clear();
        throughTree({"Data Block"}, "Data Block Import", old);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(blockRows(), rows);
        const QString exported = filePath("block-out.csv");
        throughTree({"Data Block"}, "Data Block Export", exported);
        fx().ui().clear();
        throughTree({"Data Block"}, "Data Block Import", exported);
        QVERIFY2(messages().isEmpty(), qPrintable(messages()));
        QCOMPARE(blockRows(), rows);

        const Rows monitor{{"D100", "WORD", "Decimal", ""}, {"M7", "BIT", "Binary", ""}};
        const QString table =
            writeFile("Watch.csv", gb2312Bytes(encodingTableLines(tablecsv::kMonitorType,
                                                     tablecsv::monitorColumns(), monitor)));
        fx().ui().clear();
        fx().choose({"Component Monitoring Table"}, "Multiple Import", {},
                    [&] { fx().ui().answerFiles({table}); });
        auto *w = dynamic_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, "Watch"));
        QVERIFY2(w && w->view(), qPrintable(messages()));
        const QString exported2 = filePath("Watch2.csv");
        throughTree({"Component Monitoring Table", "Watch"}, "Export", exported2);
        const QStringList lines = QString::fromUtf8(fileBytes(exported2)).split('\n');
        QVERIFY2(lines.size() >= 8, qPrintable(lines.join('\n')));
        QCOMPARE(lines.at(5).section(',', 0, 2), QString("D100,WORD,Decimal"));
        QCOMPARE(lines.at(6).section(',', 0, 2), QString("M7,BIT,Binary"));
    }
};

TV_TEST_CLASS(TestCsvEncoding)
#include "tst_csvencoding.moc"
