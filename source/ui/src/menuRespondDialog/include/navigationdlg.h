/*
 * Maps the widgets of a multi-page form onto a few handlers that work by position. The numbered
 * slots for counters, inputs, axis outputs and modules forward to one shared handler per group
 * with an index from 0, and the member arrays hold the widgets under the same indexes. choices()
 * turns the widget state into a plain NavigationChoices, from which the functions of
 * navigationconfig.h make the table rows and the frame. The exchange then works on that finished
 * frame, so building the request needs no access to a widget.
 */
#pragma once

#include "navigationconfig.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include <array>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
// Only forward declared, so code that reaches widgets through form() must include the header that
// defines it.
class Ui_NavigationDlg;

// The quick-setup wizard of a new QV20 project: counters, interrupt inputs, pulse axes,
// the BD board and the right-hand expansion slots. Finish stores the axis, board and
// module choices in the project and sends the counter, input and axis choices to the
// controller as one configuration frame.
class NavigationDlg : public QDialog
{
    Q_OBJECT
public:
    explicit NavigationDlg(QWidget *parent = nullptr);
    ~NavigationDlg() override;

    Ui_NavigationDlg *form() const { return ui; }
    bool isThirtyTwoPoints() const;
    // The choices as the widgets show them now (GUI thread only).
    navigation::NavigationChoices choices() const;

    // Request builder and reply handler of the exchange. The frame is built on the GUI
    // thread before the exchange starts; the communication thread only copies it.
    static bool getSendData(const QByteArray &frame, char *buffer, int &length);
    // Unlike getSendData this is not static, so the dialog must stay alive until the reply has
    // been handled.
    bool dealRcvData(char *reply, int length);

signals:
    // Widgets may be touched on the GUI thread only; a signal emitted on another thread is queued
    // to the dialog's own thread by Qt's automatic connection.
    void success();
    void error();

public slots:
    void successSlot();
    void errorSlot();

private slots:
    // The slot names follow the on_object_signal pattern that Qt's connectSlotsByName resolves at
    // run time. Renaming a widget or a slot alone still compiles but leaves the two unconnected.
    void on_pb0_Down_clicked();
    void on_pb1_Up_clicked();
    void on_pb1_Down_clicked();
    void on_pb2_Up_clicked();
    void on_pb2_Down_clicked();
    void on_pb3_Up_clicked();
    void on_pb3_Down_clicked();
    void on_pb4_Up_clicked();
    void on_pb4_Ok_clicked();
    // The parameter type selects the overload of currentIndexChanged: the text here, the index for
    // the board and module boxes. The signal also fires when code changes the selection, not just
    // the user.
    void on_cb_CounterNum_currentIndexChanged(const QString &text);
    void on_cb_AxisNum_currentIndexChanged(const QString &text);
    void on_cb_BDModel_currentIndexChanged(int index);
    void on_cb_Type0_currentIndexChanged(const QString &text) { typeChanged(0, text); }
    void on_cb_Type1_currentIndexChanged(const QString &text) { typeChanged(1, text); }
    void on_cb_Type2_currentIndexChanged(const QString &text) { typeChanged(2, text); }
    void on_cb_Name0_currentIndexChanged(const QString &text) { nameChanged(0, text); }
    void on_cb_Name1_currentIndexChanged(const QString &text) { nameChanged(1, text); }
    void on_cb_Name2_currentIndexChanged(const QString &text) { nameChanged(2, text); }
    void on_cb_Name0_clicked() { nameClicked(0); }
    void on_cb_Name1_clicked() { nameClicked(1); }
    void on_cb_Name2_clicked() { nameClicked(2); }
    // Input names count in octal while the index is decimal: X7 is 7, X10 is 8 and X17 is 15.
    void on_pb1_X0_clicked(bool checked) { inputToggled(0, checked); }
    void on_pb1_X1_clicked(bool checked) { inputToggled(1, checked); }
    void on_pb1_X2_clicked(bool checked) { inputToggled(2, checked); }
    void on_pb1_X3_clicked(bool checked) { inputToggled(3, checked); }
    void on_pb1_X4_clicked(bool checked) { inputToggled(4, checked); }
    void on_pb1_X5_clicked(bool checked) { inputToggled(5, checked); }
    void on_pb1_X6_clicked(bool checked) { inputToggled(6, checked); }
    void on_pb1_X7_clicked(bool checked) { inputToggled(7, checked); }
    void on_pb1_X10_clicked(bool checked) { inputToggled(8, checked); }
    void on_pb1_X11_clicked(bool checked) { inputToggled(9, checked); }
    void on_pb1_X12_clicked(bool checked) { inputToggled(10, checked); }
    void on_pb1_X13_clicked(bool checked) { inputToggled(11, checked); }
    void on_pb1_X14_clicked(bool checked) { inputToggled(12, checked); }
    void on_pb1_X15_clicked(bool checked) { inputToggled(13, checked); }
    void on_pb1_X16_clicked(bool checked) { inputToggled(14, checked); }
    void on_pb1_X17_clicked(bool checked) { inputToggled(15, checked); }
    // The index is twice the axis number, plus 1 for the direction output: DIR2 gives 2 * 2 + 1 =
    // 5. NavigationChoices::axisOutputs uses the same order.
    void on_cb_PLS0_clicked() { outputClicked(0); }
    void on_cb_DIR0_clicked() { outputClicked(1); }
    void on_cb_PLS1_clicked() { outputClicked(2); }
    void on_cb_DIR1_clicked() { outputClicked(3); }
    void on_cb_PLS2_clicked() { outputClicked(4); }
    void on_cb_DIR2_clicked() { outputClicked(5); }
    void on_cb_PLS3_clicked() { outputClicked(6); }
    void on_cb_DIR3_clicked() { outputClicked(7); }
    // Module boxes are numbered from 1, positions from 0, so box 8 passes 7.
    void on_cb_ModuleName1_currentIndexChanged(int index) { moduleChanged(0, index); }
    void on_cb_ModuleName2_currentIndexChanged(int index) { moduleChanged(1, index); }
    void on_cb_ModuleName3_currentIndexChanged(int index) { moduleChanged(2, index); }
    void on_cb_ModuleName4_currentIndexChanged(int index) { moduleChanged(3, index); }
    void on_cb_ModuleName5_currentIndexChanged(int index) { moduleChanged(4, index); }
    void on_cb_ModuleName6_currentIndexChanged(int index) { moduleChanged(5, index); }
    void on_cb_ModuleName7_currentIndexChanged(int index) { moduleChanged(6, index); }
    void on_cb_ModuleName8_currentIndexChanged(int index) { moduleChanged(7, index); }

private:
    void initPages();
    void setGridRows(QGridLayout *grid, int n, bool counters);
    void typeChanged(int k, const QString &text);
    void nameChanged(int k, const QString &text);
    void nameClicked(int k);
    void refreshInterruptButtons();
    bool inputUsable(int i) const;
    void inputToggled(int i, bool checked);
    void setSelectedLook(QPushButton *b, bool selected);
    void outputClicked(int i);
    void moduleChanged(int s, int index);
    void emptySlot(int s);
    void finish();

    Ui_NavigationDlg *ui = nullptr;
    QString plcUID;
    // QSqlDatabase is a handle to a shared connection; these copies must be gone before
    // removeDatabase is called for its name.
    QSqlDatabase axisDb;
    QSqlDatabase boardDb;
    QSqlDatabase extensionDb;
    bool clearBeforeInsert = false;
    // The braces make every array entry null until a widget is assigned to it.
    std::array<QComboBox *, 3> counterTypes{};
    std::array<QComboBox *, 3> counterNames{};
    std::array<QComboBox *, 3> counterInputs{};
    std::array<QPushButton *, 16> interruptButtons{};
    std::array<QComboBox *, 8> axisOutputs{};
    std::array<QComboBox *, 8> moduleBoxes{};
    std::array<QToolButton *, 8> slotButtons{};
    std::array<QLabel *, 8> moduleDescriptions{};
    std::array<QLabel *, 8> modulePowers{};
};
