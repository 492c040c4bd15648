#pragma once

#include <QLabel>
#include <QTextEdit>
#include <QWidget>

namespace fbbody {
struct Network;
}
class fbCodeArea;
class fbContentFrame;
class QCheckBox;
class QDataStream;
class QLineEdit;
class QMenu;

// The note editor of a network: reports when its height changed, and has its own
// context menu (Undo, Redo, Cut, Copy, Paste, Del, SelectAll).
class WTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit WTextEdit(QWidget *parent = nullptr);

    QMenu *contextMenu() const { return m_menu; }
    void retranslate();

signals:
    void heightChange();
    // A left press in the note, and Ctrl+A: the network selections follow.
    void leftPressed();
    void selectAllAsked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Runs an edit of the menu; the height follows the lines it leaves.
    void runEdit(void (QTextEdit::*edit)());

    QMenu *m_menu = nullptr;
};

// A label that reports presses (the note's fold triangle).
class Presslabel : public QLabel
{
    Q_OBJECT
public:
    explicit Presslabel(QWidget *parent = nullptr);

signals:
    void pressLabClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// One network of a function-block body: a header (fold box, "Network%1", title line,
// note) above the network's code area. Title and note edits go into the network.
class fbListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderBaseHeight = 27;
    static constexpr int kNoteLineBox = 17;
    static constexpr int kNoteLineHeight = 15;

    fbListItem(int number, int codeMode, fbbody::Network *network, QWidget *parent);
    ~fbListItem() override;

    int number() const { return m_number; }
    fbCodeArea *codeArea() const { return m_codeArea; }
    fbbody::Network *network() const { return m_network; }
    QString titleText() const;
    QString noteText() const;
    bool isFolded() const;
    int headerHeight() const;
    QLabel *titleLabel() const { return m_titleLabel; }
    QLineEdit *titleEdit() const { return m_titleEdit; }
    WTextEdit *noteEdit() const { return m_noteEdit; }
    QCheckBox *foldCheck() const { return m_foldCheck; }
    // The note's fold triangle: ▸ while the whole note shows, ▾ while only its first line.
    QLabel *noteTriangle() const { return m_triangle; }

    void setNumber(int number);
    void retranslate();
    void setTitle(const QString &text);
    void setNote(const QString &text);
    void unfold();
    void setContext(fbContentFrame *frame, QWidget *scrollArea);
    void fitHeight();
    void setCellWidth(int width);
    void setSelectedLook();
    void setNormalLook();
    void focusTitle();
    void focusNote();
    // Empties title, note and grid (or text).
    void clearContent();
    // Takes another item's note, title and grid (or text); the fold states stay.
    void copyFrom(const fbListItem *other);

signals:
    void resizeCodeArea();
    void currentFcousChangedListItem(int no, int row, int col);

public slots:
    void onResizeCodeArea();
    void onClickVisibleCkBox(bool checked);
    void onCodeAreaCurrentFcousChanged(int row, int col);
    void onEditNoteChanged();
    void titleChangeSlot();
    void labClickSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void clearFrameSelections();
    void applyNoteLines(const QStringList &lines);
    void showNoteExpanded();
    void placeCodeArea();

    fbbody::Network *m_network;
    int m_number;
    int m_cellWidth = 90;
    QWidget *m_header = nullptr;
    QCheckBox *m_foldCheck = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_titleEdit = nullptr;
    WTextEdit *m_noteEdit = nullptr;
    Presslabel *m_triangle = nullptr;
    fbCodeArea *m_codeArea = nullptr;
    QString m_savedNote;
    bool m_noteExpanded = false;
    bool m_loading = false;
    fbContentFrame *m_contentFrame = nullptr;
    QWidget *m_scrollArea = nullptr;
};

// The item's part of a network record in the body file: the fold state, the texts (note,
// "(#title#)", title), then the code area's part. The reader leaves the fold state as it
// is, and a record cut short or damaged (the stream's status other than Ok) leaves the
// item as it was.
QDataStream &operator<<(QDataStream &out, const fbListItem &item);
QDataStream &operator>>(QDataStream &in, fbListItem &item);
