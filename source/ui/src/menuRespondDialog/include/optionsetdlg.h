#pragma once

#include "basedlg.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The preview of the program editor page: one normally-open contact in a cell of the
// chosen size, its register name and a note wrapped to the cell width.
class WFrame : public QFrame
{
    Q_OBJECT
public:
    explicit WFrame(QWidget *parent);

    int cellWidth = 80;
    int cellHeight = 60;
    QString regFontStyle;
    QString regFontSize;
    QString noteFontStyle;
    QString noteFontSize;

    // The note text split into the lines the preview draws for a cell width.
    static QStringList wrapNote(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Setting > Option: interface language, the main window's font and the program editors'
// cell size and fonts. Filled by its caller; Confirm hands the changes to the main
// window, which applies and stores them. Cancel changes nothing.
class optionSetDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit optionSetDlg(QWidget *parent);

    void setLanguage(const QString &language);
    void setNormalFont(const QString &fontSize, const QString &fontStyle);
    void setEditorSettings(int cellWidth, int cellHeight, const QString &regFontStyle,
                           const QString &regFontSize, const QString &noteFontStyle,
                           const QString &noteFontSize);

    QTreeWidget *tree() const { return optionTree; }
    QTabWidget *tabs() const { return pageTab; }
    QCheckBox *chineseBox() const { return chineseCheckBox; }
    QCheckBox *englishBox() const { return englishCheckBox; }
    QComboBox *fontFamilyBox() const { return fontFamilyComboBox; }
    QComboBox *fontSizeBox() const { return fontSizeComboBox; }
    QComboBox *fontStyleBox() const { return fontWeightComboBox; }
    QLabel *sample() const { return sampleLabel; }
    WFrame *preview() const { return previewFrame; }
    QSpinBox *cellWidthBox() const { return cellWidthSpinBox; }
    QSpinBox *cellHeightBox() const { return cellHeightSpinBox; }
    QComboBox *regFamilyBox() const { return regFontFamilyComboBox; }
    QComboBox *regSizeBox() const { return regFontSizeComboBox; }
    QComboBox *noteFamilyBox() const { return noteFontFamilyComboBox; }
    QComboBox *noteSizeBox() const { return noteFontSizeComboBox; }
    QPushButton *confirm() const { return confirmButton; }
    QPushButton *cancel() const { return cancelButton; }
    QWidget *normal() const { return normalPage; }
    QWidget *programEditor() const { return programEditorPage; }

private slots:
    void onTreeItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void onConfirm();
    void onCNCheckBox();
    void onNormalFontChanged(const QString &);
    void onCellWidthChanged(int value);
    void onCellHeightChanged(int value);
    void onProgramRegTypeChanged(const QString &text);
    void onProgramRegSizeChanged(const QString &text);
    void onProgramNoteTypeChanged(const QString &text);
    void onProgramNoteSizeChanged(const QString &text);

private:
    void buildNormalPage();
    void buildProgramEditorPage();

    QTreeWidget *optionTree;
    QTabWidget *pageTab;
    QWidget *normalPage;
    QGroupBox *languageGroupBox;
    QCheckBox *chineseCheckBox;
    QCheckBox *englishCheckBox;
    QGroupBox *fontGroupBox;
    QLabel *fontTypeLabel;
    QLabel *fontStyleLabel;
    QLabel *fontSizeLabel;
    QComboBox *fontFamilyComboBox;
    QComboBox *fontWeightComboBox;
    QComboBox *fontSizeComboBox;
    QLabel *sampleLabel;
    QWidget *programEditorPage;
    WFrame *previewFrame;
    QSpinBox *cellWidthSpinBox;
    QSpinBox *cellHeightSpinBox;
    QComboBox *regFontFamilyComboBox;
    QComboBox *regFontSizeComboBox;
    QComboBox *noteFontFamilyComboBox;
    QComboBox *noteFontSizeComboBox;
    QPushButton *confirmButton;
    QPushButton *cancelButton;
    QString language;
    QString normalFontSize;
    QString normalFontStyle;
};
