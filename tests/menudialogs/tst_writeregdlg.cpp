// The register write dialog driven as the user drives it: names, types, radix, values,
// the checks against the model's register table, the lists and the keys.
#include "menudialogstest.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "writeregdlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Replaces only the last step of a write. Name parsing, checks, warnings and lists are the
// dialog's real code, and a request that gets through them is kept here instead of going to a
// device.
class RecordingDlg : public writeRegDlg
{
public:
    // In the order written. An empty list after a button press means that the entry was refused.
    QList<Request> writes;

protected:
    void writeValue(const Request &request) override { writes << request; }
};

// Shows all four bytes whatever the count, low byte first, so a word of 300 must read "2C 01 00
// 00" with its unused upper half zero.
QString bytesOf(const writeRegDlg::Request &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.value), 4).toHex(' ').toUpper();
}

} // namespace

// Each test function and each data row gets a new dialog, so history, remembered types and radix
// start empty.
class TestWriteRegDlg : public QObject
{
    Q_OBJECT
    std::unique_ptr<mdtest::ModelScope> m_model;
    std::unique_ptr<RecordingDlg> m_dlg;

    // Finds a child by its object name. An unknown name gives a null pointer that the callers use
    // unchecked, so the names here must match those set in the dialog.
    template <typename T>
    T *w(const char *name)
    {
        return m_dlg->findChild<T *>(QLatin1String(name));
    }
    QComboBox *names() { return w<QComboBox>("regName"); }
    QComboBox *types() { return w<QComboBox>("dataType"); }
    QLineEdit *value() { return w<QLineEdit>("regValue"); }
    // Newest row first, with the register name in column 0 and the value in column 2.
    QTableWidget *history() { return w<QTableWidget>("history"); }

    // Types the entry, picks the type and radix, and presses the action button.
    void enter(const QString &name, const QString &type, bool hex, const QString &text,
               const char *button)
    {
        names()->setEditText(name);
        types()->setCurrentText(type);
        (hex ? w<QRadioButton>("hex") : w<QRadioButton>("dec"))->setChecked(true);
        // The text goes in after type and radix, because switching the radix converts what already
        // stands in the field: -1 would become FFFF.
        value()->setText(text);
        QTest::mouseClick(w<QPushButton>(button), Qt::LeftButton);
    }

private slots:
    // The model comes first, since the dialog checks names and addresses against its register
    // table.
    void init()
    {
        m_model = std::make_unique<mdtest::ModelScope>();
        m_dlg = std::make_unique<RecordingDlg>();
    }
    void cleanup()
    {
        m_dlg.reset();
        m_model.reset();
    }

    void initialState()
    {
        QCOMPARE(m_dlg->windowTitle(), QString("Reg value write"));
        QCOMPARE(m_dlg->size(), QSize(400, 410));
        QCOMPARE(types()->currentText(), QString("BIT"));
        // BIT takes no number, so the range line names the two buttons instead.
        QCOMPARE(w<QLabel>("rangeText")->text(), QString("On / Off"));
        QVERIFY(w<QRadioButton>("dec")->isChecked());
        QCOMPARE(names()->count(), 0);
        QCOMPARE(history()->rowCount(), 0);
        QCOMPARE(history()->columnCount(), 3);
    }

    // An accepted row gives the request expected in area, address, count and bytes. A refused row
    // gives the warning, and its last four columns are fillers that are not compared.
    void writes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("warning"); // empty: accepted
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("bytes");
        const QString ok;
        // bit of a data word
        QTest::newRow("D100.A on") << "D100.A"
                                   << "BIT" << false << ""
                                   << "on" << ok << "Dxy" << 1610 << 1 << "01 00 00 00";
        // A bit of a word is addressed as word * 16 + bit: 8000 * 16 + 15 = 128015, and D100.A
        // above is 100 * 16 + 10 = 1610.
        QTest::newRow("SD8000.F off") << "SD8000.F"
                                      << "BIT" << false << ""
                                      << "off" << ok << "SDxy" << 128015 << 1 << "00 00 00 00";
        // The bit is a single hex digit from 0 to F, so bit twelve is written C and "12" is
        // refused.
        QTest::newRow("D100.12") << "D100.12"
                                 << "BIT" << false << ""
                                 << "on"
                                 << "Reg addr error!"
                                 << "" << 0 << 0 << "";
        QTest::newRow("D.5") << "D.5"
                             << "BIT" << false << ""
                             << "on"
                             << "Reg addr error!"
                             << "" << 0 << 0 << "";
        // The name picks one bit, so BIT is the only type that suits it.
        QTest::newRow("D100.1 as word") << "D100.1"
                                        << "WORD" << false << "5"
                                        << "set"
                                        << "Reg name or type error !"
                                        << "" << 0 << 0 << "";
        // counters and timers
        QTest::newRow("C100 dword") << "C100"
                                    << "DWORD" << false << "70000"
                                    << "set" << ok << "CV" << 100 << 2 << "70 11 01 00";
        // A double word from C199 would take in C200, which belongs to the 32-bit counters. C100
        // above works because C101 is still a 16-bit counter.
        QTest::newRow("C199 dword") << "C199"
                                    << "DWORD" << false << "1"
                                    << "set"
                                    << "Reg addr out of range !"
                                    << "" << 0 << 0 << "";
        QTest::newRow("C200 dword") << "C200"
                                    << "DWORD" << false << "-1"
                                    << "set" << ok << "32CV" << 200 << 2 << "FF FF FF FF";
        // The reverse case: a 32-bit counter cannot be written as a single word.
        QTest::newRow("C200 word") << "C200"
                                   << "WORD" << false << "1"
                                   << "set"
                                   << "Reg addr out of range !"
                                   << "" << 0 << 0 << "";
        // The area is not the letter typed: a timer's value is written to TV and a counter's to CV
        // or 32CV.
        QTest::newRow("T5 word") << "T5"
                                 << "WORD" << false << "300"
                                 << "set" << ok << "TV" << 5 << 1 << "2C 01 00 00";
        // Timers and counters hold whole numbers, so FLOAT is refused for its type before any
        // range matters.
        QTest::newRow("C5 float") << "C5"
                                  << "FLOAT" << false << "1.5"
                                  << "set"
                                  << "Incorrect data type !"
                                  << "" << 0 << 0 << "";
        QTest::newRow("T5 float") << "T5"
                                  << "FLOAT" << false << "1.5"
                                  << "set"
                                  << "Incorrect data type !"
                                  << "" << 0 << 0 << "";
        // other device names
        QTest::newRow("Y10 octal") << "Y10"
                                   << "BIT" << false << ""
                                   << "on" << ok << "Y" << 8 << 1 << "01 00 00 00";
        // 8 is not an octal digit, while Y10 above is valid and gives address 8.
        QTest::newRow("Y18") << "Y18"
                             << "BIT" << false << ""
                             << "on"
                             << "Reg addr error!"
                             << "" << 0 << 0 << "";
        // A double word on the index registers has to be named by Z. The Z7 row below is accepted
        // with a count of 2.
        QTest::newRow("V0 dword") << "V0"
                                  << "DWORD" << false << "1"
                                  << "set"
                                  << "Reg name or type error !"
                                  << "" << 0 << 0 << "";
        QTest::newRow("Z7 dword") << "Z7"
                                  << "DWORD" << false << "1"
                                  << "set" << ok << "Z" << 7 << 2 << "01 00 00 00";
        QTest::newRow("K5 on") << "K5"
                               << "BIT" << false << ""
                               << "on"
                               << "Reg name or type error !"
                               << "" << 0 << 0 << "";
        // A constant is not a register, but the warning depends on the type: K5 as WORD gets the
        // same text as the unfinished group K4M below, K5 as BIT the one about name or type.
        QTest::newRow("K5 set") << "K5"
                                << "WORD" << false << "1"
                                << "set"
                                << "Reg name error !"
                                << "" << 0 << 0 << "";
        QTest::newRow("H10 set") << "H10"
                                 << "WORD" << false << "1"
                                 << "set"
                                 << "Reg name or type error !"
                                 << "" << 0 << 0 << "";
        QTest::newRow("empty name") << ""
                                    << "WORD" << false << "1"
                                    << "set"
                                    << "Reg name is empty !"
                                    << "" << 0 << 0 << "";
        // A data register accepts BIT only with a bit number, as in D100.A.
        QTest::newRow("D bit") << "D0"
                               << "BIT" << false << ""
                               << "on"
                               << "Reg name or type error !"
                               << "" << 0 << 0 << "";
        QTest::newRow("M8000 outside M") << "M8000"
                                         << "BIT" << false << ""
                                         << "on"
                                         << "Reg name or type error !"
                                         << "" << 0 << 0 << "";
        // Typed in lower case and still accepted. The special relays are reached through SM, and
        // the row above shows that M8000 is no other name for them.
        QTest::newRow("SM8000") << "sm8000"
                                << "BIT" << false << ""
                                << "on" << ok << "SM" << 8000 << 1 << "01 00 00 00";
        // values
        QTest::newRow("word 32767") << "D100"
                                    << "WORD" << false << "32767"
                                    << "set" << ok << "D" << 100 << 1 << "FF 7F 00 00";
        // Decimal words are signed, so 32767 is the highest even though 32768 would fit 16 bits.
        QTest::newRow("word 32768") << "D100"
                                    << "WORD" << false << "32768"
                                    << "set"
                                    << "Reg value out of range !"
                                    << "" << 0 << 0 << "";
        QTest::newRow("word hex FFFF") << "D100"
                                       << "WORD" << true << "FFFF"
                                       << "set" << ok << "D" << 100 << 1 << "FF FF 00 00";
        // Hex input is unsigned, 0 to FFFF. The bit pattern of -1 has to be entered as FFFF, as in
        // the row above.
        QTest::newRow("word hex -1") << "D100"
                                     << "WORD" << true << "-1"
                                     << "set"
                                     << "Reg value out of range !"
                                     << "" << 0 << 0 << "";
        // Hex digits in decimal mode are no number at all, which is a different warning from a
        // number that is too large.
        QTest::newRow("word text") << "D100"
                                   << "WORD" << false << "1E"
                                   << "set"
                                   << "Reg value error !"
                                   << "" << 0 << 0 << "";
        QTest::newRow("dword min") << "D100"
                                   << "DWORD" << false << "-2147483648"
                                   << "set" << ok << "D" << 100 << 2 << "00 00 00 80";
        // One more than the signed maximum 2147483647. The row above shows the lowest value, which
        // needs only its top bit: 80000000h.
        QTest::newRow("dword 2^31") << "D100"
                                    << "DWORD" << false << "2147483648"
                                    << "set"
                                    << "Reg value out of range !"
                                    << "" << 0 << 0 << "";
        QTest::newRow("dword hex") << "D100"
                                   << "DWORD" << true << "FFFFFFFF"
                                   << "set" << ok << "D" << 100 << 2 << "FF FF FF FF";
        // D7999 is the last D register, so the second word would fall outside the table.
        QTest::newRow("dword last word") << "D7999"
                                         << "DWORD" << false << "1"
                                         << "set"
                                         << "Reg addr out of range !"
                                         << "" << 0 << 0 << "";
        // Zero is accepted although it lies in neither of the two ranges that the dialog shows for
        // FLOAT.
        QTest::newRow("float 0") << "D10"
                                 << "FLOAT" << false << "0"
                                 << "set" << ok << "D" << 10 << 2 << "00 00 00 00";
        // The single precision pattern is 505F8476h, stored low byte first.
        QTest::newRow("float 1.5E10") << "D10"
                                      << "FLOAT" << false << "1.5E10"
                                      << "set" << ok << "D" << 10 << 2 << "76 84 5F 50";
        // Below the smallest normal single, 1.175494E-38. It is refused instead of being stored
        // rounded or as a denormal, and the next row does the same for the negative side.
        QTest::newRow("float 1E-39") << "D10"
                                     << "FLOAT" << false << "1E-39"
                                     << "set"
                                     << "Reg value out of range !"
                                     << "" << 0 << 0 << "";
        QTest::newRow("float -1E-39") << "D10"
                                      << "FLOAT" << false << "-1E-39"
                                      << "set"
                                      << "Reg value out of range !"
                                      << "" << 0 << 0 << "";
        QTest::newRow("float 3.5E38") << "D10"
                                      << "FLOAT" << false << "3.5E38"
                                      << "set"
                                      << "Reg value out of range !"
                                      << "" << 0 << 0 << "";
        // bit groups
        QTest::newRow("K4M0 hex") << "K4M0"
                                  << "WORD" << true << "FFFF"
                                  << "set" << ok << "K4M" << 0 << 16 << "FF FF 00 00";
        // For a bit group the count is in bits: 2 groups of 4 make 8, starting at octal Y10, which
        // is 8. The area keeps the group prefix.
        QTest::newRow("K2Y10") << "K2Y10"
                               << "WORD" << false << "3"
                               << "set" << ok << "K2Y" << 8 << 8 << "03 00 00 00";
        QTest::newRow("K8M0 dword") << "K8M0"
                                    << "DWORD" << false << "-2"
                                    << "set" << ok << "K8M" << 0 << 32 << "FE FF FF FF";
        // Five groups are 20 bits, more than a word holds. K4 fills a word and K8 a double word.
        QTest::newRow("K5M0 word") << "K5M0"
                                   << "WORD" << false << "1"
                                   << "set"
                                   << "Reg name or type error !"
                                   << "" << 0 << 0 << "";
        // Eight groups are the most for any type, so K9 already fails as a name and not as a
        // mismatch with the type.
        QTest::newRow("K9M0 dword") << "K9M0"
                                    << "DWORD" << false << "1"
                                    << "set"
                                    << "Reg name error !"
                                    << "" << 0 << 0 << "";
        // Groups are built from bit devices, and D holds words.
        QTest::newRow("K4D0 word") << "K4D0"
                                   << "WORD" << false << "1"
                                   << "set"
                                   << "Reg name error !"
                                   << "" << 0 << 0 << "";
        QTest::newRow("K4M") << "K4M"
                             << "WORD" << false << "1"
                             << "set"
                             << "Reg name error !"
                             << "" << 0 << 0 << "";
        QTest::newRow("K4M0 bit") << "K4M0"
                                  << "BIT" << false << ""
                                  << "set"
                                  << "Reg name or type error !"
                                  << "" << 0 << 0 << "";
        // The start is valid, but 16 bits from SM9999 run past the end of the table.
        QTest::newRow("K4SM9999") << "K4SM9999"
                                  << "WORD" << false << "1"
                                  << "set"
                                  << "Reg addr out of range !"
                                  << "" << 0 << 0 << "";
    }
    void writes()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(bool, hex);
        QFETCH(QString, value);
        QFETCH(QString, button);
        QFETCH(QString, warning);
        // Must exist before the button is pressed, because it answers and records the message box
        // that a refusal opens.
        tvtest::ScriptedInteraction seam;
        enter(name, type, hex, value, button.toLatin1().constData());
        if (!warning.isEmpty()) {
            QCOMPARE(seam.messageTexts(), QStringList{warning});
            QCOMPARE(seam.shown().first().title, QString("Write Error"));
            QCOMPARE(seam.shown().first().buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
            // A refused entry leaves no trace: nothing is written, and neither the history nor the
            // name list takes it up.
            QVERIFY(m_dlg->writes.isEmpty());
            QCOMPARE(history()->rowCount(), 0);
            QCOMPARE(names()->count(), 0);
            return;
        }
        QCOMPARE(seam.messageTexts(), QStringList());
        QCOMPARE(m_dlg->writes.size(), 1);
        const writeRegDlg::Request r = m_dlg->writes.first();
        // QTEST compares with the column of that name in the current row.
        QTEST(r.area, "area");
        QTEST(r.address, "address");
        QTEST(r.count, "count");
        QTEST(bytesOf(r), "bytes");
        QCOMPARE(history()->rowCount(), 1);
        // The lists keep the name as the user knows it, in upper case, and not the area of the
        // request: T5 stays T5 although TV was written.
        QCOMPARE(history()->item(0, 0)->text(), name.toUpper());
        QCOMPARE(names()->itemText(0), name.toUpper());
    }

    void radixSwitching_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("hexText");
        QTest::newRow("word") << "WORD"
                              << "FFFF";
        QTest::newRow("dword") << "DWORD"
                               << "FFFFFFFF";
    }
    void radixSwitching()
    {
        QFETCH(QString, type);
        QFETCH(QString, hexText);
        // The type sets the width of the conversion, so it is chosen first: -1 is FFFF in 16 bits
        // and FFFFFFFF in 32.
        types()->setCurrentText(type);
        value()->setText("-1");
        w<QRadioButton>("hex")->setChecked(true);
        QCOMPARE(value()->text(), hexText);
        QCOMPARE(w<QLabel>("rangeText")->text(),
                 type == "WORD" ? QString("0~FFFF") : QString("0~FFFFFFFF"));
        // The filters are swapped, not piled up on the field.
        const int filters = value()->findChildren<QValidator *>().size();
        w<QRadioButton>("dec")->setChecked(true);
        // Back in decimal the pattern is read as signed again, so FFFF gives -1 and not 65535.
        QCOMPARE(value()->text(), QString("-1"));
        w<QRadioButton>("hex")->setChecked(true);
        // The count was taken after the first switch to hex. A validator left behind by each
        // switch would make it grow on this second one.
        QCOMPARE(value()->findChildren<QValidator *>().size(), filters);
        value()->setText("ab");
        QCOMPARE(value()->text(), QString("AB"));
    }

    void floatShowsBothRanges()
    {
        // Hex is chosen first to show that FLOAT, which has no hex form here, moves the dialog
        // back to decimal and locks the other button.
        w<QRadioButton>("hex")->setChecked(true);
        types()->setCurrentText("FLOAT");
        QVERIFY(w<QRadioButton>("dec")->isChecked());
        QVERIFY(!w<QRadioButton>("hex")->isEnabled());
        QCOMPARE(w<QLabel>("rangeText")->text(),
                 QString("+1.175494E-38~+3.402823E+38\n-3.402823E+38~-1.175494E-38"));
    }

    void historyKeepsTheLastEight()
    {
        tvtest::ScriptedInteraction seam;
        // Nine writes, D0 to D8, for eight places: the oldest, D0, drops out and D1 ends in the
        // last row.
        for (int i = 0; i < 9; ++i)
            enter(QStringLiteral("D%1").arg(i), "WORD", false, QString::number(i), "set");
        QCOMPARE(history()->rowCount(), 8);
        QCOMPARE(history()->item(0, 0)->text(), QString("D8"));
        QCOMPARE(history()->item(7, 0)->text(), QString("D1"));
        QCOMPARE(names()->count(), 8);
        QCOMPARE(names()->itemText(0), QString("D8"));
        // The third name written again moves to the top without a duplicate.
        enter("D6", "WORD", false, "1", "set");
        QCOMPARE(names()->count(), 8);
        // D6 stood third, after D8 and D7. It is moved and not added, so the count stays 8 and D8
        // becomes second.
        QCOMPARE(names()->itemText(0), QString("D6"));
        QCOMPARE(names()->findText("D6"), 0);
        QCOMPARE(names()->itemText(1), QString("D8"));
        // A click on a history row brings its name, type and value back.
        enter("M3", "BIT", false, "", "on");
        QCOMPARE(types()->currentText(), QString("BIT"));
        // The rows are now M3, D6 and D8. The M3 write left the type at BIT, so WORD below can
        // only come from the row.
        m_dlg->onTableCurrentChange(2, 0); // D8, WORD, 8
        QCOMPARE(names()->currentText(), QString("D8"));
        QCOMPARE(types()->currentText(), QString("WORD"));
        QCOMPARE(value()->text(), QString("8"));
        // There is no row 99, and the call has to leave the dialog working.
        m_dlg->onTableCurrentChange(99, 0);
        QTest::mouseClick(w<QPushButton>("clear"), Qt::LeftButton);
        QCOMPARE(history()->rowCount(), 0);
        QVERIFY(seam.messageTexts().isEmpty());
    }

    // A name keeps the type it was last written with, also when it was already the most
    // recent name: picked from the list again, it brings that type back.
    void nameKeepsTheTypeLastWritten()
    {
        tvtest::ScriptedInteraction seam;
        enter("D5", "WORD", false, "7", "set");
        // D5 is already at the top of the list here, so its position does not change but its
        // remembered type must.
        enter("D5", "DWORD", false, "70000", "set");
        enter("D6", "WORD", false, "1", "set");
        QCOMPARE(names()->itemText(1), QString("D5"));
        // The D6 write left the type at WORD, so the DWORD checked next has to come from what was
        // remembered for D5.
        names()->setCurrentIndex(1);
        QCOMPARE(types()->currentText(), QString("DWORD"));
        QVERIFY(seam.messageTexts().isEmpty());
    }

    // A history row clicked comes back in the radix it was written in: Set then writes
    // the value of that row again, not its digits read in another radix.
    void historyRowKeepsItsRadix_data()
    {
        // The text 10 is valid in both radixes but means 16 in hex and 10 in decimal, so a row
        // brought back in the wrong one shows up in the bytes.
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("written in HEX, DEC now") << true << "10"
                                                 << "10 00 00 00";
        QTest::newRow("written in DEC, HEX now") << false << "10"
                                                 << "0A 00 00 00";
    }
    void historyRowKeepsItsRadix()
    {
        QFETCH(bool, hex);
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        tvtest::ScriptedInteraction seam;
        // The row is clicked by its position on screen, which needs a dialog that is shown and
        // laid out.
        m_dlg->show();
        enter("D5", "WORD", hex, text, "set");
        // Written in the opposite radix, so the dialog stands in the wrong one when the D5 row is
        // clicked.
        enter("D6", "WORD", !hex, "3", "set");
        QCOMPARE(m_dlg->writes.size(), 2);
        // D6 is the newest and takes row 0, which puts D5 in row 1.
        QTableWidgetItem *row = history()->item(1, 2);
        QVERIFY(row);
        // Item views receive mouse events on their viewport, and visualItemRect gives coordinates
        // relative to it.
        QTest::mouseClick(history()->viewport(), Qt::LeftButton, {},
                          history()->visualItemRect(row).center());
        QCOMPARE(names()->currentText(), QString("D5"));
        // The radix has to be restored before the text. The other way round the switch would
        // convert it, and a hex 10 would come back as A.
        QCOMPARE(value()->text(), text);
        QCOMPARE(w<QRadioButton>("hex")->isChecked(), hex);
        QTest::mouseClick(w<QPushButton>("set"), Qt::LeftButton);
        QCOMPARE(m_dlg->writes.size(), 3);
        QCOMPARE(bytesOf(m_dlg->writes.at(0)), bytes);
        // The third write must repeat the first byte for byte. The second one, for D6, lies
        // between them.
        QCOMPARE(bytesOf(m_dlg->writes.at(2)), bytes);
        QVERIFY(seam.messageTexts().isEmpty());
    }

    void operandsFillTheNameList()
    {
        operandDevice d10{"D", 10, 2, 0};
        operandDevice m5{"M", 5, 1, 0};
        operandDevice k100{"K", 100, 2, 0};
        // Y carries its number as the index 8, and the list has to show it in octal as Y10.
        operandDevice y10{"Y", 8, 1, 0};
        operandDevice text{"\"abc", 0, 2, 0};
        m_dlg->setOperands(QList<operandDevice *>{&d10, &m5, &k100, &text});
        // The constant K100 and the quoted text are not registers that can be written, so they are
        // left out.
        QCOMPARE(m_dlg->registers(), QStringList({"D10", "M5"}));
        QCOMPARE(names()->currentIndex(), 0);
        // The first operand is selected and sets the type: size 2 gives WORD here, and size 1
        // gives BIT for Y10 below.
        QCOMPARE(types()->currentText(), QString("WORD"));
        m_dlg->setOperands(QList<operandDevice *>{&y10});
        // New operands go to the front. Only the first entry is checked, since earlier names may
        // follow it.
        QCOMPARE(m_dlg->registers().first(), QString("Y10"));
        QCOMPARE(types()->currentText(), QString("BIT"));
        // A register once written as FLOAT stays FLOAT when offered as a double word.
        m_dlg->setRegister("D20", "FLOAT", 10);
        // Moves the dialog on to another register, type and radix, so that FLOAT for D20 has to be
        // remembered and is not just left standing.
        m_dlg->setRegister("D30", "WORD", 16);
        QVERIFY(w<QRadioButton>("hex")->isChecked());
        // Size 4 alone would suggest DWORD. The remembered type wins because both take two words.
        operandDevice d20{"D", 20, 4, 0};
        m_dlg->setOperands(QList<operandDevice *>{&d20});
        QCOMPARE(names()->currentText(), QString("D20"));
        QCOMPARE(types()->currentText(), QString("FLOAT"));
        // The editors' operand texts.
        m_dlg->setOperands(QStringList{"D100.A", "K4M0", "K100", "X10"});
        // Text operands are kept as written, so X10 is not converted again. K100 is dropped while
        // the group K4M0 stays.
        QCOMPARE(m_dlg->registers().mid(0, 3), QStringList({"D100.A", "K4M0", "X10"}));
        QCOMPARE(types()->currentText(), QString("BIT"));
    }

    void returnKeys()
    {
        names()->setEditText("D0");
        types()->setCurrentText("BIT");
        // Return in the name field fits the type to the register: D0 cannot be BIT and becomes
        // WORD. Enter on M0 below turns it back to BIT.
        QTest::keyClick(names()->lineEdit(), Qt::Key_Return);
        QCOMPARE(types()->currentText(), QString("WORD"));
        names()->setEditText("M0");
        QTest::keyClick(names()->lineEdit(), Qt::Key_Enter);
        QCOMPARE(types()->currentText(), QString("BIT"));
        // Return in the value field writes.
        tvtest::ScriptedInteraction seam;
        names()->setEditText("D5");
        types()->setCurrentText("WORD");
        value()->setText("12");
        QTest::keyClick(value(), Qt::Key_Return);
        // Exactly one write also shows that Return and Enter in the name field wrote nothing.
        QCOMPARE(m_dlg->writes.size(), 1);
        QCOMPARE(m_dlg->writes.first().area, QString("D"));
        // Names are upper-cased as typed.
        names()->setEditText("d7");
        QCOMPARE(names()->currentText(), QString("D7"));
    }
};

TV_TEST_CLASS(TestWriteRegDlg)
#include "tst_writeregdlg.moc"
