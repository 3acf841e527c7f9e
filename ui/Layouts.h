#pragma once
// Two layouts that place widgets the way the window is designed: a table of rows and columns
// of fixed or percentage size, and docking to the edges of a panel. Every measure is given in
// design pixels (144 DPI).

#include <QLayout>
#include <QList>
#include <QSize>

class QWidget;

struct Track {
    enum Kind { Fixed, Percent };
    Kind kind;
    double size;  // design pixels for Fixed, a share in per cent for Percent
};

// Fixed tracks take their size; the percentage tracks share what is left in proportion.
class TableLayout : public QLayout {
public:
    TableLayout(QList<Track> columns, QList<Track> rows, QWidget* parent = nullptr);
    ~TableLayout() override;

    // The widget fills its cell, less margin on every side.
    void addCell(QWidget* widget, int row, int column, int margin = 0);
    // The widget keeps designSize at the top left of its cell.
    void addAnchored(QWidget* widget, int row, int column, QSize designSize);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(cells_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // Splits length among the tracks (device-independent pixels).
    static QList<int> split(const QList<Track>& tracks, int length);

private:
    struct Cell {
        QLayoutItem* item;
        int row;
        int column;
        int margin;
        QSize anchoredSize;  // empty: fill
    };
    QList<Track> columns_;
    QList<Track> rows_;
    QList<Cell> cells_;
};

// Children docked to the top or bottom stack from that edge inwards in the order they were
// added; a filling child takes what is left.
class DockLayout : public QLayout {
public:
    enum Edge { Top, Bottom, Fill };

    explicit DockLayout(QWidget* parent = nullptr);
    ~DockLayout() override;

    void addDocked(QWidget* widget, Edge edge, int designExtent = 0);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Docked {
        QLayoutItem* item;
        Edge edge;
        int extent;  // device-independent pixels
    };
    QList<Docked> items_;
};
