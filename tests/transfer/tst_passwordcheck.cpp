// The password check before transfers, the password prompts and the position gates of
// the program image, without a link: status words in, results and prompts out.
#include "menuplcwritedialog.h"
#include "menuplcwriteimages.h"
#include "commonfunctions.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "scramble.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "transfertest.h"

#include <QBuffer>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QCoreApplication>
#include <QTest>

using transfertest::ProjectScope;

// Lets one data column carry a whole conversation: each inner list is one status signal.
Q_DECLARE_METATYPE(QList<QStringList>)

class TestPasswordCheck : public QObject
{
    Q_OBJECT
private slots:
    // Each row is a conversation with the controller. The lists are emitted in order, and the last
    // four columns state what the check must have sent out by the end. A number after PWD is a sum
    // of bits, so 24 is 16 + 8.
    void statusWords_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<QStringList>>("lists");
        QTest::addColumn<QStringList>("typed");     // answers to the prompts; "" cancels
        QTest::addColumn<bool>("libraryExtension"); // the link's answer to the extension query
        QTest::addColumn<int>("result");            // -1: none
        QTest::addColumn<QStringList>("shields");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("passwordsSent");
        const int R = PLCPassWordCheckLog::Read, W = PLCPassWordCheckLog::Write;
        using L = QList<QStringList>;
        // 3 is 1 + 2. Word 2 alone leads to a prompt, as a later row shows, so bit 0 has to be
        // tested first: the refusal comes with result 0 and no password is asked for.
        QTest::newRow("read, word 3: encrypted wins")
            << R << L{{"PWD3"}} << QStringList() << false << 0 << QStringList()
            << QStringList{"The project is encrypted and uploading is prohibited"} << 0;
        // 4 sets neither the encryption, the prompt nor a shield bit, so a read passes with an
        // all-zero shield. The blank in "PWD 4" is deliberate input: the number must be found with
        // or without it.
        QTest::newRow("read, word 4: no prompt") << R << L{{"PWD 4"}} << QStringList() << true << 1
                                                 << QStringList{"0,0,0,0"} << QStringList() << 0;
        // 11 is 8 + 2 + 1, so the bit of value 4 is clear and the write may go on. The bits that
        // would stop, prompt or shield a read have no effect here.
        QTest::newRow("write, word 11: only bit 2 counts")
            << W << L{{"PWD11"}} << QStringList() << false << 1 << QStringList() << QStringList()
            << 0;
        QTest::newRow("read, word 16: subroutine shield")
            << R << L{{"PWD16"}, {"SHIELD_SUCCESS"}} << QStringList() << true << 1
            << QStringList{"0,1,0,0"} << QStringList() << 0;
        // Bit 8 makes the check wait for the shield reply, whose two numbers end up as the last
        // two fields: "SHIELD5/9" gives "1,0,5,9".
        QTest::newRow("read, word 8: main shield numbers")
            << R << L{{"PWD8"}, {"SHIELD5/9"}} << QStringList() << true << 1
            << QStringList{"1,0,5,9"} << QStringList() << 0;
        // 24 is 8 + 16, so two replies are needed, the main shield's numbers first and the
        // subroutine answer second. Only one combined shield result may come out, after both.
        QTest::newRow("read, word 24: both shields")
            << R << L{{"PWD24"}, {"SHIELD 5/9"}, {"SHIELD_SUCCESS"}} << QStringList() << true << 1
            << QStringList{"1,1,5,9"} << QStringList() << 0;
        // The unsuccessful shield reply ends the check with 0. The extension reply that follows is
        // well formed, but must not add a second result.
        QTest::newRow("read, failed shield query")
            << R << L{{"PWD16"}, {"SHIELD_SBR"}, {"EXTENSION", "0,0,0/0,0,0/0,0,0"}}
            << QStringList() << false << 0 << QStringList() << QStringList() << 0;
        // Neither the 3 and 1 in the first group nor the blank that opens the second one may count
        // as an encrypted block, so the result is 1.
        QTest::newRow("extension groups: first character only")
            << R << L{{"PLC_HAS_NO_PASSWORD"}, {"EXTENSION", "0,3,1/ 0,0,0/0,0,0"}} << QStringList()
            << false << 1 << QStringList{"0,0,0,0"} << QStringList() << 0;
        // The first group starts with "1", which is enough for result 2. The shield result has
        // gone out before that, when the password question was settled.
        QTest::newRow("extension groups: encrypted block")
            << R << L{{"PLC_HAS_NO_PASSWORD"}, {"EXTENSION", "12,0,0/0,0,0/0,0,0"}} << QStringList()
            << false << 2 << QStringList{"0,0,0,0"} << QStringList() << 0;
        // Without a second element there are no groups to read, so the check must neither fail nor
        // finish. The shield result was already sent on the first list.
        QTest::newRow("extension reply of one element waits")
            << R << L{{"PLC_HAS_NO_PASSWORD"}, {"EXTENSION"}} << QStringList() << false << -1
            << QStringList{"0,0,0,0"} << QStringList() << 0;
        QTest::newRow("write, no password: at once")
            << W << L{{"PLC_HAS_NO_PASSWORD"}} << QStringList() << false << 1 << QStringList()
            << QStringList() << 0;
        QTest::newRow("read, login accepted: no shield result")
            << R << L{{"PLC_LOGIN_PASSWORD_SUCCESS"}} << QStringList() << true << 1 << QStringList()
            << QStringList() << 0;
        // Both words arrive in one list. No answer is scripted for a prompt, and none may be
        // needed.
        QTest::newRow("no password wins over a held one")
            << R << L{{"PLC_URV_VIIXXUMO", "PLC_HAS_NO_PASSWORD"}} << QStringList() << true << 1
            << QStringList{"0,0,0,0"} << QStringList() << 0;
        // Three strings go out: a fixed one first, then one for each typed password. The "#ok"
        // entry closes the failure message that stands between the two prompts.
        QTest::newRow("write: wrong, then right password")
            << W
            << L{{"PLC_URV_VIIXXUMO"},
                 {"PLC_VERIFY_PASSWORD_FAILED"},
                 {"PLC_VERIFY_PASSWORD_SUCCESS"}}
            << QStringList{"wrong", "#ok", "right"} << false << 1 << QStringList()
            << QStringList{"PLC password verify failed !"} << 3;
        // Cancelling ends the check without any result, so the success that arrives afterwards
        // finds nobody listening.
        QTest::newRow("read, word 2: prompt cancelled ends silently")
            << R << L{{"PWD2"}, {"PLC_VERIFY_PASSWORD_SUCCESS"}} << QStringList{""} << false << -1
            << QStringList() << QStringList() << 0;
        QTest::newRow("a failed extension query stops")
            << R << L{{"PLC_HAS_NO_PASSWORD"}, {"GET_EXTENSION_FAILED"}} << QStringList() << false
            << 0 << QStringList{"0,0,0,0"} << QStringList() << 0;
    }
    // Plays one row: queues the answers to the prompts, records the three signals of the check,
    // emits the status lists and compares what was recorded.
    void statusWords()
    {
        QFETCH(int, mode);
        QFETCH(QList<QStringList>, lists);
        QFETCH(QStringList, typed);
        QFETCH(bool, libraryExtension);
        QFETCH(int, result);
        QFETCH(QStringList, shields);
        QFETCH(QStringList, messages);
        QFETCH(int, passwordsSent);
        // The check listens to the controller model set up here, so the scope is declared first
        // and destroyed last.
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        tvtest::ScriptedInteraction ui;
        for (const QString &t : typed) {
            if (t == QLatin1String("#ok")) { // the message box between two prompts
                ui.answerButton(QMessageBox::Ok);
                continue;
            }
            // The text is captured by value because the answer runs only when a prompt opens,
            // after this loop has moved on.
            ui.answerDialog([t](QDialog *d) {
                auto *input = qobject_cast<PassInputDlg *>(d);
                // A dialog of another type is rejected too, so an unexpected prompt shows up as a
                // wrong result.
                if (!input || t.isEmpty())
                    return int(QDialog::Rejected);
                input->passwordEdit->setText(t);
                return int(QDialog::Accepted);
            });
        }
        // The empty query keeps the check from answering itself, so the row's own EXTENSION list
        // is the only reply. With true the default query stays in place.
        if (!libraryExtension)
            PLCPassWordCheckLog::setExtensionQuery([] {});
        PLCPassWordCheckLog check(mode, nullptr);
        QList<int> results;
        QStringList seen;
        QStringList sent;
        connect(&check, &PLCPassWordCheckLog::statusReturnSig, this, [&](int r) { results << r; });
        // The four fields become one text that a row can state, such as "1,0,5,9" for a shielded
        // main program with the numbers 5 and 9.
        connect(&check, &PLCPassWordCheckLog::sendShield, this, [&](SHEID_RESULT s) {
            seen << QStringLiteral("%1,%2,%3,%4")
                        .arg(s.mainShielded)
                        .arg(s.subroutinesShielded)
                        .arg(s.mainShieldFirst)
                        .arg(s.mainShieldSecond);
        });
        connect(&check, &PLCPassWordCheckLog::sendPassword, this,
                [&](const QString &p) { sent << p; });
        for (const QStringList &l : lists)
            emit specificPLC::instance()->currentStatus(l);
        // The answers the check queues to itself (a controller without extension blocks)
        // land; no time needs to pass, nothing here runs on a timer.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
        // The query is static and would reach the next row. It is put back before the comparisons
        // because a failing QCOMPARE returns from the function at once.
        PLCPassWordCheckLog::setExtensionQuery({});
        // A result of -1 stands for no signal at all. Comparing whole lists also catches a result
        // that is sent twice.
        QCOMPARE(results, result < 0 ? QList<int>() : QList<int>{result});
        QCOMPARE(seen, shields);
        QCOMPARE(ui.messageTexts(), messages);
        QCOMPARE(sent.size(), passwordsSent);
        // Only the row with the wrong and the right password sends three. The typed password must
        // leave in scrambled form.
        if (passwordsSent == 3) {
            QCOMPARE(sent.at(0), QString("Urv_ViixXumo"));
            QCOMPARE(sent.at(2), scramblePassword(QStringLiteral("right")));
        }
        // A check that has ended listens no more.
        if (result >= 0 || typed.contains(QString()))
            QVERIFY(!check.isListening());
        // One more status must change nothing: a finished check keeps its single result, and a
        // cancelled or still waiting one keeps none.
        emit specificPLC::instance()->currentStatus({"PLC_HAS_NO_PASSWORD"});
        QCOMPARE(results.size(), result < 0 ? 0 : 1);
    }

    // The current dialog takes printable ASCII without the blank, while the older one takes
    // upper-case hexadecimal digits only.
    void inputPatterns_data()
    {
        QTest::addColumn<bool>("old");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("letters, digits, specials") << false << "aZ9_!@#$%^&*`\\~" << true;
        QTest::newRow("brackets and the rest") << false << "()[]{}|;:'\",<>./" << true;
        QTest::newRow("minus, plus, equals") << false << "-+=" << true;
        QTest::newRow("a blank") << false << "a b" << false;
        QTest::newRow("a non-ASCII letter") << false << QString::fromUtf8("aé") << false;
        QTest::newRow("old: upper-case hex") << true << "0123ABCDEF" << true;
        QTest::newRow("old: lower-case hex") << true << "abc" << false;
    }
    void inputPatterns()
    {
        QFETCH(bool, old);
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        PassInputDlg current;
        PassInputDlgOld older;
        QLineEdit *edit = old ? older.passwordEdit : current.passwordEdit;
        int pos = 0;
        // validate() takes its text and position by non-const reference, so it needs a copy it may
        // alter.
        QString t = text;
        // Intermediate and Invalid both count as refused; only Acceptable lets a text through.
        QCOMPARE(edit->validator()->validate(t, pos) == QValidator::Acceptable, acceptable);
        QCOMPARE(edit->maxLength(), 16);
    }

    void emptyPasswordRefused()
    {
        tvtest::ScriptedInteraction ui;
        PassInputDlg input;
        input.show();
        // The field is still empty, so the dialog has to stay open. It was shown beforehand
        // because isVisible() could not tell a refusal from a close otherwise.
        input.buttonBox->button(QDialogButtonBox::Ok)->click();
        QVERIFY(input.isVisible());
        QCOMPARE(ui.messageTexts(), QStringList{"Password can not be blank!"});
        input.passwordEdit->setText(QStringLiteral("x"));
        input.buttonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(input.result(), int(QDialog::Accepted));
    }
};

// The folding and expansion of ZRN/DZRN entries for the controller connected.
class TestPositionGates : public QObject
{
    Q_OBJECT
private slots:
    // The expected list is the program after both passes, folding and then encoding. A row with a
    // warning leaves it empty.
    void gates_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QStringList>("expected"); // as encoded
        QTest::addColumn<QString>("warning");      // empty: accepted
        const QStringList shortForm{"LD X0", "MOV K100 SD8346", "MOV K10 SD8345", "ZRN X0 Y0 Y0",
                                    "END"};
        // Two moves and the ZRN become one entry: K100 and K10 come from the moves, X0 and Y0 from
        // the ZRN, whose repeated Y0 is dropped. The five entries shrink to three.
        const QStringList folded{"LD X0", "ZRN_OLD K100 K10 X0 Y0", "END"};
        QTest::newRow("v1.20 folds") << "v1.20"
                                     << "" << shortForm << folded << "";
        QTest::newRow("v1.40 leaves it") << "v1.40"
                                         << "" << shortForm << shortForm << "";
        // v2.18 folds although the lower v1.40 does not, so the firmware versions cannot be split
        // by one single limit.
        QTest::newRow("v2.18 folds") << "v2.18"
                                     << "" << shortForm << folded << "";
        // The parts of a version compare as numbers, 100 against 35. Compared as text, "v1.100"
        // would sort before "v1.35" and be folded.
        QTest::newRow("v1.100 is newer than v1.35") << "v1.100"
                                                    << "" << shortForm << shortForm << "";
        // The short entry has room for one output only, so Y0 and Y1 cannot be folded without
        // losing one.
        QTest::newRow("operands differ")
            << "v1.20"
            << "" << QStringList{"MOV K100 SD8346", "MOV K10 SD8345", "ZRN X0 Y0 Y1"}
            << QStringList() << "ZRN can not be used in RZ30 PLC v1.20 !";
        // Folding needs two moves ahead of the ZRN, and here there is only one. Looking back two
        // entries would leave the list.
        QTest::newRow("among the first two")
            << "v1.20"
            << "" << QStringList{"MOV K10 SD8345", "ZRN X0 Y0 Y0"} << QStringList()
            << "ZRN can not be used in RZ30 PLC v1.20 !";
        // A DMOV is fine for the first value of a DZRN, as the long forms below show, but the
        // second one has to be a MOV.
        QTest::newRow("second move not MOV")
            << "v1.20"
            << "" << QStringList{"DMOV K100 SD8346", "DMOV K10 SD8345", "DZRN X0 Y0 Y0"}
            << QStringList() << "DZRN can not be used in RZ30 PLC v1.20 !";
        // In the long forms below SD8356 and SD8355 go with Y1, but here they stand before Y0.
        // This refusal names no version, and the text is compared literally, with both blanks.
        QTest::newRow("other SD8 registers")
            << "v1.20"
            << "" << QStringList{"MOV K100 SD8356", "MOV K10 SD8355", "ZRN X0 Y0 Y0"}
            << QStringList() << "ZRN can not be used in RZ30 PLC  !";
        // The UID makes the difference: on an RZ30 with the same v1.20 the long form stays as it
        // is. The registers move by 10 per output, so Y1 gives 8346 + 10 = 8356 and 8345 + 10 =
        // 8355.
        QTest::newRow("long form on a QV")
            << "v1.20"
            << "QV series/QV20" << QStringList{"ZRN_OLD K100 K10 X0 Y1", "END"}
            << QStringList{"MOV K100 SD8356", "MOV K10 SD8355", "ZRN X0 Y1 Y1", "END"} << "";
        // Y2 gives 8346 + 20 = 8366 and 8345 + 20 = 8365. Only the first move becomes a DMOV; the
        // second stays a MOV.
        QTest::newRow("double long form on new firmware")
            << "v1.40"
            << "" << QStringList{"DZRN_OLD K100 K10 X0 Y2"}
            << QStringList{"DMOV K100 SD8366", "MOV K10 SD8365", "DZRN X0 Y2 Y2"} << "";
        // The list grows from three entries to seven during the expansion, so the second long form
        // has moved by the time it is reached and must still be found.
        QTest::newRow("two long forms in a row on new firmware")
            << "v1.40"
            << "" << QStringList{"ZRN_OLD K100 K10 X0 Y1", "DZRN_OLD K200 K20 X1 Y2", "END"}
            << QStringList{"MOV K100 SD8356", "MOV K10 SD8355", "ZRN X0 Y1 Y1", "DMOV K200 SD8366",
                           "MOV K20 SD8365",  "DZRN X1 Y2 Y2",  "END"}
            << "";
        // The name and three operands make four parts. The output that selects the registers is
        // absent, so nothing can be expanded.
        QTest::newRow("long form of four parts")
            << "v1.40"
            << "" << QStringList{"ZRN_OLD K100 K10 X0"} << QStringList()
            << "ZRN_OLD can not be used in RZ30 PLC v1.40 !";
        QTest::newRow("long form on old firmware stays")
            << "v1.20"
            << "" << QStringList{"ZRN_OLD K100 K10 X0 Y1"} << QStringList{"ZRN_OLD K100 K10 X0 Y1"}
            << "";
    }
    // Runs both passes directly first. A refused program then goes through the dialog as well, to
    // see how the refusal reaches the user and the stream.
    void gates()
    {
        QFETCH(QString, version);
        QFETCH(QString, uid);
        QFETCH(QStringList, program);
        QFETCH(QStringList, expected);
        QFETCH(QString, warning);
        ProjectScope scope(QStringLiteral("RZ30"), version);
        if (!uid.isEmpty())
            specificPLC::instance()->setModel(QStringLiteral("RZ30"), uid);
        QStringList list = program;
        MenuPLCWriteImages::GateRefusal refusal;
        const bool folded = MenuPLCWriteImages::applyPositionGates(list, false, &refusal);
        // The encoding pass works on a copy of the folded list. It does not run at all if folding
        // was refused.
        QStringList encoded = list;
        const bool ok = folded && MenuPLCWriteImages::applyPositionGates(encoded, true, &refusal);
        QCOMPARE(ok, warning.isEmpty());
        if (ok) {
            QCOMPARE(encoded, expected);
            return;
        }
        // Through the dialog: one warning, nothing in the stream, the size unchanged.
        tvtest::ScriptedInteraction ui;
        MenuPLCWriteDialog dlg(QStringLiteral("PLC Programma Write"), nullptr);
        dlg.setExtensionBlockList(program);
        // An arbitrary size that the program would not produce by itself, so a refused export that
        // touches it is noticed.
        dlg.setProgramSize(77);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        QVERIFY(!dlg.exportMachineCode(out));
        QVERIFY(bytes.isEmpty());
        QCOMPARE(dlg.programSize(), 77);
        QCOMPARE(ui.messageTexts(), QStringList{warning});
    }

    // The export stream holds the bytes of "MachineCode.tmp", and the folded program
    // stays in the dialog.
    void exportEqualsImage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<int>("size");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.40" << QStringList{"LD X0", "OUT Y0", "MOV K100 D10", "END"}
                              << -1;
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.10" << QStringList{"LD X0", "OUT Y0", "MOV K100 D10", "END"}
                              << -1;
    }
    // Encodes the same program twice, once into the work folder's file and once into memory, and
    // expects identical bytes.
    void exportEqualsImage()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QStringList, program);
        ProjectScope scope(model, version);
        tvtest::ScriptedInteraction ui;
        MenuPLCWriteDialog dlg(QStringLiteral("PLC Programma Write"), nullptr);
        dlg.setExtensionBlockList(program);
        // Both encodings start from a freshly reset pool; constants left from the first could
        // otherwise change the second.
        specificPLC::instance()->constantPool()->reset();
        // Starts as true, so the check below passes only if the call really clears it.
        bool refused = true;
        QVERIFY(dlg.writeProgramImage(&refused));
        QVERIFY(!refused);
        const int fileSize = dlg.programSize();
        QFile file(QDir(workFolder()).filePath(QStringLiteral("MachineCode.tmp")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray image = file.readAll();
        // A nearly empty file could match an equally empty export, so the image must have some
        // content before the two are compared.
        QVERIFY(image.size() > 40);

        specificPLC::instance()->constantPool()->reset();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        QVERIFY(dlg.exportMachineCode(out));
        QCOMPARE(bytes, image);
        QCOMPARE(dlg.programSize(), fileSize);
        QVERIFY(ui.messageTexts().isEmpty());
        // The image opens with two serialized strings, read back in the order written. The count
        // is text, hence toInt().
        QDataStream in(image);
        QString key, count;
        in >> key >> count;
        QCOMPARE(key, QString("StartProgram"));
        QVERIFY(count.toInt() > 0);
        if (model == QLatin1String("RZ30"))
            QCOMPARE(fileSize, count.toInt());
    }
};

TV_TEST_CLASS(TestPasswordCheck)
TV_TEST_CLASS(TestPositionGates)
#include "tst_passwordcheck.moc"
