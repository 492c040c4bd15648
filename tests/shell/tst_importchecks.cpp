// The file imports of the tables and dialogs, each through the entry the user chooses:
// a row comes in only as its texts could be typed into the table, every line left out is
// named, and every importer that reads a comma-separated file decodes it and ends its
// lines by the one reader's rules.
#include "keepfixture.h"

#include "camdiagram.h"
#include "cammodel.h"
#include "camwnd.h"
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

namespace {

const QString kChinese = QString::fromUtf8("泵启动");

// The header lines of a table file of type, then rows, each cell quoted as the export
// quotes it.
QStringList tableLines(const char *type, const QStringList &columns, const QList<QStringList> &rows)
{
    QStringList lines{"PLCType:,RZ50", "projectName:,Plant", "writeTime:,2026-01-01 10:00:00 Thu",
                      QStringLiteral("TableType:,") + QLatin1String(type)};
    for (const QStringList &row : QList<QStringList>{columns} + rows) {
        QString line;
        for (const QString &cell : row)
            line += tablecsv::quoteCell(cell) + QLatin1Char(',');
        lines << line;
    }
    return lines;
}

// A Modbus RTU file of port as the dialog's export writes it, with rows.
QStringList modbusLines(const QString &port, const QStringList &rows)
{
    return QStringList{"COM" + port + " ModbusRtu Config", "PLCType:,RZ50", "projectName:,Plant",
                       "writeTime:,2026-01-01 10:00:00 Thu",
                       "Device Name,Agreement,Slave station No,Communication mode,function,"
                       "Trigger condition,Slave register address,Data Length,Host Buffer "
                       "Address,COM"} +
           rows;
}

QString modbusRow(const QString &device, const QString &station)
{
    return device + QStringLiteral(",Modbus RTU,") + station +
           QStringLiteral(",trigger,Coil readout,M10,0,1,D200,9");
}

} // namespace

class TestImportChecks : public QObject
{
    Q_OBJECT

    std::unique_ptr<keeptest::Fixture> m_fx;
    // The Modbus RTU item of the project's first serial port, and the port's digit.
    QStringList m_modbusItem;
    QString m_portDigit;
    keeptest::Fixture &fx() { return *m_fx; }
    MainWindow &window() { return fx().window(); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = fx().shell().home().path("imports/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // The Modbus RTU dialog of the project's first serial port, opened from the tree,
    // with Import clicked and path chosen; what the table shows then, a line per row.
    QStringList importModbus(const QString &path)
    {
        const QStringList port = m_modbusItem;
        if (port.isEmpty())
            return {"<no serial port>"};
        QStringList shown{"<no dialog>"};
        fx().ui().answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<modbusRtuConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            fx().ui().answerText(path);
            QPushButton *import = dlg->button("Import");
            if (!import)
                return int(QDialog::Rejected);
            QTest::mouseClick(import, Qt::LeftButton);
            shown.clear();
            for (int r = 0; r < dlg->table()->rowCount(); ++r)
                shown << dlg->rowTexts(r).join(QLatin1Char('|'));
            return int(QDialog::Rejected);
        });
        fx().openFromTree(port);
        return shown;
    }

    void importThroughTree(const QStringList &item, const QString &entry, const QString &path)
    {
        fx().choose(item, entry, {}, [&] { fx().ui().answerText(path); });
    }

    symbolTableViewModel *symbols()
    {
        auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, "GlobalSymbol"));
        return w && w->tableView() ? w->tableView()->tableModel() : nullptr;
    }

    bool messageHas(const QString &text)
    {
        for (const QString &m : fx().ui().messageTexts())
            if (m.contains(text))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerDataBlockWindow();
        registerMonitorTableWindow();
        registerCamWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_DATA_BLOCK, WND_MONITOR, WND_CAM})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        m_fx = std::make_unique<keeptest::Fixture>();
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QVERIFY(shelltest::makeProject(fx().path(), QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ50")));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        m_modbusItem.clear();
        for (const QString &p : fx().childTexts({"Communication Config"}))
            if (m_modbusItem.isEmpty() && p.startsWith("COM") &&
                fx().childTexts({"Communication Config", p}).size() == 1)
                m_modbusItem = QStringList{"Communication Config", p,
                                           fx().childTexts({"Communication Config", p}).first()};
        QVERIFY(!m_modbusItem.isEmpty());
        m_portDigit = m_modbusItem.at(1).mid(3, 1);
    }
    void cleanup() { m_fx.reset(); }

    // A row of the Modbus RTU table comes in as its texts would be typed: a station out
    // of range leaves its line out, named with the cell; the texts that pass take the
    // form typing gives them; a short line is skipped and named, a spreadsheet's trailing
    // separator costs nothing, and 8-bit text reads as GB2312.
    void modbusImportTakesRowsAsTyped()
    {
        QTextCodec *gb2312 = QTextCodec::codecForName("GB2312");
        const QStringList lines = modbusLines(
            m_portDigit, {modbusRow("dev0", "007"), modbusRow("dev1", "2") + ",", "dev9,1",
                          modbusRow("dev3", "300"), modbusRow(kChinese, "4")});
        const QString path =
            writeFile("com1.csv", gb2312->fromUnicode(lines.join("\r\n") + "\r\n"));
        fx().ui().clear();
        const QStringList rows = importModbus(path);
        const QString rest = "|Modbus RTU|%1|trigger|Coil readout|M10|0|1|D200|" + m_portDigit;
        QCOMPARE(rows,
                 (QStringList{"dev0" + rest.arg(7), "dev1" + rest.arg(2), kChinese + rest.arg(4)}));
        QVERIFY2(messageHas(QString("These lines of %1 do not hold the 10 fields of a row and "
                                    "were skipped: 8.")
                                .arg(path)),
                 qPrintable(fx().ui().messageTexts().join('\n')));
        QVERIFY2(messageHas(QString("These lines of %1 hold a text the table refuses typed and "
                                    "were skipped:\nLine 9: the Slave station No \"300\" is "
                                    "invalid.")
                                .arg(path)),
                 qPrintable(fx().ui().messageTexts().join('\n')));
    }

    // The table holds 100 rows: a file of as many comes in whole; one of a row more is
    // refused, said so, and the table stays as it was.
    void modbusImportBoundedByTheTable_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("as many rows as the table holds") << 100;
        QTest::newRow("one row more") << 101;
    }
    void modbusImportBoundedByTheTable()
    {
        QFETCH(int, count);
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << modbusRow(QStringLiteral("dev%1").arg(i), QString::number(i % 200 + 1));
        const QString path = writeFile(
            "many.csv", (modbusLines(m_portDigit, rows).join("\r\n") + "\r\n").toLatin1());
        fx().ui().clear();
        const QStringList shown = importModbus(path);
        const QString limit("The maximum number of config is 100.");
        if (count <= 100) {
            QCOMPARE(shown.size(), count);
            QVERIFY(shown.last().startsWith(QStringLiteral("dev%1|").arg(count - 1)));
            QVERIFY2(!messageHas(limit), qPrintable(fx().ui().messageTexts().join('\n')));
        } else {
            QCOMPARE(shown, QStringList());
            QCOMPARE(fx().ui().messageTexts(), QStringList{limit});
        }
    }

    // A symbol whose name the table refuses typed (a comma, a space) leaves its line out,
    // named with the reason; the rows around it come in, a quoted note keeping the
    // carriage return it ends in.
    void symbolImportNamesTheNamesItRefuses()
    {
        const QString path = writeFile(
            "symbols.csv", QTextCodec::codecForName("GB2312")->fromUnicode(
                               tableLines(tablecsv::kSymbolType, tablecsv::symbolColumns(),
                                          {{"Pump", "M100", "on"},
                                           {"Pump,Left", "M101", ""},
                                           {"Fan", "M103", kChinese + "\r"},
                                           {"two words", "M104", ""}})
                                   .join("\r\n") +
                               "\r\n"));
        fx().ui().clear();
        importThroughTree({"Symbol Table", "GlobalSymbol"}, "Import", path);
        // The quoted carriage return ends a line of the file too: the last row starts on
        // line 10.
        QVERIFY2(
            messageHas(QString("These lines of %1 hold a text the table refuses typed and were "
                               "not imported:\nLine 7: \"Pump,Left\" cannot be a symbol name: a "
                               "name holds only letters, digits and \"_\".\nLine 10: \"two "
                               "words\" cannot be a symbol name: a name holds only letters, "
                               "digits and \"_\".")
                           .arg(path)),
            qPrintable(fx().ui().messageTexts().join('\n')));
        symbolTableViewModel *m = symbols();
        QVERIFY(m);
        QCOMPARE((QStringList{m->cellText(0, 0), m->cellText(0, 1), m->cellText(0, 2)}),
                 (QStringList{"Pump", "M100", "on"}));
        QCOMPARE((QStringList{m->cellText(1, 0), m->cellText(1, 1), m->cellText(1, 2)}),
                 (QStringList{"Fan", "M103", kChinese + "\r"}));
        QCOMPARE(m->cellText(2, 0), QString());
    }

    // A file of line breaks far past the rows a table takes is refused as the reader
    // meets the row too many, naming the limit, and the table keeps its rows.
    void tableImportRefusesRowsPastTheBound_data()
    {
        QTest::addColumn<QStringList>("item");
        QTest::addColumn<QString>("entry");
        QTest::newRow("symbol table") << QStringList{"Symbol Table", "GlobalSymbol"} << "Import";
        QTest::newRow("data block") << QStringList{"Data Block"} << "Data Block Import";
    }
    void tableImportRefusesRowsPastTheBound()
    {
        QFETCH(QStringList, item);
        QFETCH(QString, entry);
        const QString path = writeFile("breaks.csv", QByteArray(tablecsv::kMaxRows + 1000, '\n'));
        fx().ui().clear();
        importThroughTree(item, entry, path);
        QVERIFY2(messageHas(QString("The file %1 could not be read.\nThe file holds %2 rows; a "
                                    "table takes at most 100000.")
                                .arg(path)
                                .arg(tablecsv::kMaxRows + 1000 - 5)),
                 qPrintable(fx().ui().messageTexts().join('\n')));
        if (item.first() == "Data Block") {
            auto *block = dynamic_cast<dataBlockTableWnd *>(
                fx().area().findWnd(WND_DATA_BLOCK, "Data Block"));
            QVERIFY(block);
            QCOMPARE(block->table()->rowCount(), 30);
        } else {
            QVERIFY(symbols());
            QVERIFY(symbols()->rowCount() < 1000);
        }
    }

    // One table of encodings and line ends, fed to every importer that reads through the
    // one reader: the symbol, monitor and data block tables, the Modbus RTU table and the
    // CAM nodes. A byte-order mark names the encoding, valid UTF-8 is UTF-8, other 8-bit
    // text GB2312; LF, CR LF and CR alone end a line, and so does the end of the file;
    // bytes that are no text refuse the file, naming their line, and change nothing.
    void everyImporterDecodesAlike_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<bool>("finalBreak");
        QTest::addColumn<bool>("garbage");
        QTest::newRow("gb2312, cr lf, as exports write") << "GB2312"
                                                         << "\r\n"
                                                         << true << false;
        QTest::newRow("utf-8 without a mark") << "UTF-8"
                                              << "\n"
                                              << true << false;
        QTest::newRow("utf-8 with a mark") << "UTF-8 BOM"
                                           << "\r\n"
                                           << true << false;
        QTest::newRow("utf-16le with a mark") << "UTF-16LE"
                                              << "\r\n"
                                              << true << false;
        QTest::newRow("utf-16be with a mark") << "UTF-16BE"
                                              << "\n"
                                              << true << false;
        QTest::newRow("cr alone") << "GB2312"
                                  << "\r" << true << false;
        QTest::newRow("cr alone, utf-8") << "UTF-8"
                                         << "\r" << false << false;
        QTest::newRow("no final line break") << "GB2312"
                                             << "\r\n"
                                             << false << false;
        QTest::newRow("bytes that are no text") << "GB2312"
                                                << "\r\n"
                                                << true << true;
    }
    void everyImporterDecodesAlike()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, lineEnd);
        QFETCH(bool, finalBreak);
        QFETCH(bool, garbage);
        const auto bytesOf = [&](const QStringList &lines) {
            const QString text = lines.join(lineEnd) + (finalBreak ? lineEnd : QString());
            QByteArray bytes;
            if (encoding == "UTF-8")
                bytes = text.toUtf8();
            else if (encoding == "UTF-8 BOM")
                bytes = "\xEF\xBB\xBF" + text.toUtf8();
            else if (encoding == "UTF-16LE")
                bytes = QByteArray("\xFF\xFE") +
                        QTextCodec::codecForName("UTF-16LE")->fromUnicode(text);
            else if (encoding == "UTF-16BE")
                bytes = QByteArray("\xFE\xFF") +
                        QTextCodec::codecForName("UTF-16BE")->fromUnicode(text);
            else
                bytes = QTextCodec::codecForName("GB2312")->fromUnicode(text);
            if (garbage)
                bytes.replace(QTextCodec::codecForName("GB2312")->fromUnicode(kChinese),
                              "\xFF\xFE\xFF");
            return bytes;
        };
        const QString notText = "holds bytes that are not text.";

        // Symbols: the note carries the Chinese text.
        const QString symbolFile =
            writeFile("symbols.csv",
                      bytesOf(tableLines(tablecsv::kSymbolType, tablecsv::symbolColumns(),
                                         {{"Pump", "M100", kChinese}, {"Fan", "M101", "last"}})));
        fx().ui().clear();
        importThroughTree({"Symbol Table", "GlobalSymbol"}, "Import", symbolFile);
        symbolTableViewModel *m = symbols();
        QVERIFY(m);
        if (garbage) {
            QVERIFY2(messageHas("Line 6 " + notText),
                     qPrintable(fx().ui().messageTexts().join('\n')));
            QCOMPARE(m->cellText(0, 0), QString());
        } else {
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QCOMPARE((QStringList{m->cellText(0, 0), m->cellText(0, 1), m->cellText(0, 2),
                                  m->cellText(1, 0), m->cellText(1, 2), m->cellText(2, 0)}),
                     (QStringList{"Pump", "M100", kChinese, "Fan", "last", ""}));
        }

        // A monitor table, named after its file.
        fx().choose({"Component Monitoring Table"}, "Insert Monitor Table");
        const QString monitorFile = writeFile(
            "Incoming.csv", bytesOf(tableLines(tablecsv::kMonitorType, tablecsv::monitorColumns(),
                                               {{"D100", "WORD", "Decimal", kChinese},
                                                {"D2", "FLOAT", "Decimal"}})));
        fx().ui().clear();
        importThroughTree({"Component Monitoring Table", "MonitorTable_1"}, "Import", monitorFile);
        auto *monitor =
            dynamic_cast<monitorTableWnd *>(fx().area().findWnd(WND_MONITOR, "Incoming"));
        if (garbage) {
            QVERIFY2(messageHas("Line 6 " + notText),
                     qPrintable(fx().ui().messageTexts().join('\n')));
            QVERIFY(!monitor);
        } else {
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QVERIFY(monitor && monitor->view());
            QCOMPARE(monitor->view()->rowCount(), 2);
            QCOMPARE(monitor->view()->rowTexts(0).reg, QString("D100"));
            QCOMPARE(monitor->view()->rowTexts(1).reg, QString("D2"));
            QCOMPARE(monitor->view()->rowTexts(1).type, QString("FLOAT"));
        }

        // The data block: the note carries the Chinese text.
        const QString blockFile = writeFile(
            "block.csv", bytesOf(tableLines(tablecsv::kDataBlockType, tablecsv::dataBlockColumns(),
                                            {{"D100", "WORD", "Decimal", "12", kChinese},
                                             {"D101", "WORD", "Decimal", "7", "last"}})));
        fx().ui().clear();
        importThroughTree({"Data Block"}, "Data Block Import", blockFile);
        auto *block =
            dynamic_cast<dataBlockTableWnd *>(fx().area().findWnd(WND_DATA_BLOCK, "Data Block"));
        QVERIFY(block);
        const auto blockCell = [block](int r, int c) {
            const QTableWidgetItem *item = block->table()->item(r, c);
            return item ? item->text() : QString();
        };
        if (garbage) {
            QVERIFY2(messageHas("Line 6 " + notText),
                     qPrintable(fx().ui().messageTexts().join('\n')));
            QCOMPARE(blockCell(0, 0), QString());
        } else {
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QCOMPARE(block->table()->rowCount(), 2);
            QCOMPARE((QStringList{blockCell(0, 0), blockCell(0, 3), blockCell(0, 4),
                                  blockCell(1, 0), blockCell(1, 4)}),
                     (QStringList{"D100", "12", kChinese, "D101", "last"}));
        }

        // The Modbus RTU table: the device name carries the Chinese text.
        const QString modbusFile = writeFile(
            "com.csv",
            bytesOf(modbusLines(m_portDigit, {modbusRow(kChinese, "3"), modbusRow("last", "4")})));
        fx().ui().clear();
        const QStringList rows = importModbus(modbusFile);
        if (garbage) {
            QVERIFY2(messageHas("Line 6 " + notText),
                     qPrintable(fx().ui().messageTexts().join('\n')));
            QCOMPARE(rows, QStringList());
        } else {
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            const QString rest = "|Modbus RTU|%1|trigger|Coil readout|M10|0|1|D200|" + m_portDigit;
            QCOMPARE(rows, (QStringList{kChinese + rest.arg(3), "last" + rest.arg(4)}));
        }

        // The CAM nodes: the time unit's line, which the import passes over, carries the
        // Chinese text.
        fx().choose({"E-CAM Chart"}, "Insert CAM Table");
        QCOMPARE(fx().childTexts({"E-CAM Chart"}), QStringList{"ECAM_1(1)"});
        const QString camFile = writeFile(
            "nodes.csv", bytesOf({"CAM Chart", "MasterMax,720", "SlaveMin,0", "MasterMax,100",
                                  "Pitch,1", "InitialVelocityCondition,0",
                                  "InitialAccelerationCondition,0", "MasterUnit,Degree",
                                  "SlaveUnit,Millimeter", "TimeUnit," + kChinese, "CycleTime,20",
                                  "Segments", "360,50,,,StraightLine,1", "720,0,,,Polynomic5,1"}));
        fx().ui().clear();
        importThroughTree({"E-CAM Chart", "ECAM_1(1)"}, "Import Node", camFile);
        auto *cam = dynamic_cast<camTableWnd *>(fx().area().findWnd(WND_CAM, "ECAM_1(1)"));
        QVERIFY(cam && cam->diagram());
        const CamModel &model = cam->diagram()->model();
        if (garbage) {
            QVERIFY2(messageHas("Line 10 " + notText),
                     qPrintable(fx().ui().messageTexts().join('\n')));
            QCOMPARE(model.masterMax, 360.0);
        } else {
            QCOMPARE(fx().ui().messageTexts(), QStringList());
            QCOMPARE(model.masterMax, 720.0);
            QCOMPARE(model.slaveMax, 100.0);
            QCOMPARE(model.nodes().size(), 3);
            QCOMPARE(model.nodes().at(2).masterPos, 720.0);
        }
    }
};

TV_TEST_CLASS(TestImportChecks)
#include "tst_importchecks.moc"
