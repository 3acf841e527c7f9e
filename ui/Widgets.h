#pragma once
// Small widgets and helpers for the looks the window needs and Qt does not have as such.

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

class QListWidget;
class QPushButton;
class QTimer;

// Gives widget its object name (the name tests and style sheets find it by) and returns it.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label whose text wraps at word boundaries and, when it does not fit, ends in an ellipsis on
// its last visible line. With word wrap off it shows one line, elided at the right.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The lines as they are drawn at the label's present size.
    QStringList shownLines() const;
    // Room kept free around the text, inside the label's own contents margins (which a
    // polish on showing may reset).
    void setTextInsets(QMargins insets);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;

    QMargins insets_;
};

// A picture zoomed into the label: as large as fits, proportions kept, centred.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// Makes one click anywhere on an entry of a list with tick boxes toggle its tick, and draws the
// tick boxes dark on white: the style's own grey box all but vanishes on a light grey list.
class CheckOnClickDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Border and tick, and the inside of the box, in an enabled and in a disabled list.
    static QColor boxInk(bool enabled);
    static QColor boxFill(bool enabled);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// Every row of a list has the same height (device-independent pixels). The current row shows
// no focus frame: the progress lists are read, not worked in, and a frame left on a row after
// the run looks like a choice.
class FixedRowHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FixedRowHeightDelegate(int rowHeight, QObject* parent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int rowHeight_;
};

// Two lists side by side whose line i belongs together: when either needs its horizontal scroll
// bar, both show one, so that their last lines stay level.
class LevelListBottoms : public QObject {
    Q_OBJECT
public:
    LevelListBottoms(QListWidget* left, QListWidget* right);

private:
    void level();

    QListWidget* left_;
    QListWidget* right_;
};

// Steps a button's picture through its frames while the button is enabled; a disabled button
// shows the first frame, dimmed.
class ButtonAnimation : public QObject {
    Q_OBJECT
public:
    ButtonAnimation(QPushButton* button, QList<QPixmap> frames, int frameMs);
    int currentFrame() const { return frame_; }
    bool isRunning() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFrame(int frame);
    void follow();

    QPushButton* button_;
    QList<QPixmap> frames_;
    QTimer* timer_;
    int frame_ = 0;
};
