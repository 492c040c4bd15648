// The pulse axes of an RZ-family project: one dialog lives while the project is shown,
// keeps the axis list, shows one axis at a time in its parameter table, saves the list
// in "AxisConfig.syc" and hands it to the download.
#pragma once

#include "axisrecord.h"
#include "keptfile.h"
#include "basedlg.h"

#include <functional>

class QComboBox;
class QPushButton;
class QTableWidget;

class axisConfigDlg : public baseDlg
{
    Q_OBJECT
public:
    // What the dialog asks of the project tree's axis items.
    struct TreeHooks
    {
        // The "Axis config" node holds exactly count imaginary-named items.
        std::function<void(int count)> setAxisCount;
        // The axis items become these texts.
        std::function<void(const QStringList &texts)> setAxisNames;
        // The item at the position is relabelled real or imaginary.
        std::function<void(int position, bool isReal)> relabel;
    };

    axisConfigDlg(const QString &title, QWidget *parent, TreeHooks hooks = TreeHooks());

    void showAxis(const QString &title, int index);
    void addAxis(int number);
    void removeAxis(int index);
    void copyAxis(int index);
    // The tree's copy: the axis becomes the copy source.
    void selectAxis(int index) { copyAxis(index); }
    bool pasteAxis(int index, const QString &name);
    void restoreDefaultAxes();
    void adaptToPlcType(const QString &oldType, const QString &oldPoints);
    void setAxisRecords(const QList<AxisRecord> &list);
    void axisRecords(QList<AxisRecord> &list) const;
    // False when the file could not be written; the old file then stays.
    bool saveSycFile(const QString &dir);
    void retranslateUi();

    // Whether the section file in the working folder was there but refused.
    bool sectionFileRefused() const { return m_kept.keeps(); }
    const QList<AxisRecord> &axes() const { return m_axes; }
    QTableWidget *paramTable() const { return m_paramTable; }
    QPushButton *confirmButton() const { return m_confirmButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // The number between the first "_" and the first "(", 0 when there is none.
    static int axisNumberOf(const QString &title);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onConfirm();
    void onAxisTypeChanged(int index);
    void onAxisStyleSettingChanged(int index);

private:
    void buildLayout();
    void buildTable();
    bool loadSycFile();
    void fillTable();
    void showRecord(const AxisRecord &r, bool isReal);
    void pasteIntoTable();
    bool readTable(AxisRecord &r);
    bool rowWarning(int row);
    QComboBox *comboAt(int row) const;
    QComboBox *addCombo(int row, const QStringList &items);
    void setFixed(int row, int column, const QString &text);
    void setRowTexts(int row);
    void changed();

    int m_shownIndex = 0;
    int m_copiedIndex = -1;
    AxisRecord m_clipboardRecord;
    QTableWidget *m_paramTable = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QList<AxisRecord> m_axes;
    TreeHooks m_hooks;
    bool m_rz60 = false;
    // A refused section file is kept until the axes are changed and the user agrees to
    // replace it.
    tv::RefusedFileKeeper m_kept{tv::RefusedKind::AxisConfig};
    QByteArray axesContent() const;
};
