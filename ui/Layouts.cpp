/*
 * Lays out widgets in two ways, at sizes converted from design pixels by design::px: a table of
 * fixed and proportional rows and columns, and a panel with widgets docked to its top and bottom
 * edges. Each layout keeps a list of entries that each own one QLayoutItem. The helpers below do
 * item lookup and removal for both layouts and set every rectangle. Each layout's size hint is its
 * minimum size, built only from the fixed tracks or docked extents. setGeometry recomputes every
 * rectangle from scratch on each call.
 */
#include "ui/Layouts.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

#include "ui/Design.h"

namespace {

// The design fixes every size: a widget gets its rectangle whatever its own size policy or
// size hint would ask for (a push button would keep its hint's height otherwise).
void place(QLayoutItem* item, const QRect& rect)
{
    // A widget is given the rectangle directly, bypassing the QWidgetItem's own alignment and
    // size-hint handling.
    if (QWidget* widget = item->widget())
        widget->setGeometry(rect);
    else
        item->setGeometry(rect);
}

// Both layouts keep their items in a list of entries that each hold one item.
template <typename Entry>
QLayoutItem* entryItem(const QList<Entry>& entries, int index)
{
    // Out-of-range indices give null, which is how QLayout learns that the iteration has ended.
    return index >= 0 && index < entries.size() ? entries[index].item : nullptr;
}

template <typename Entry>
QLayoutItem* takeEntry(QList<Entry>& entries, int index)
{
    // The taken item is handed back to the caller and will not be deleted by the destructor.
    return index >= 0 && index < entries.size() ? entries.takeAt(index).item : nullptr;
}

}  // namespace

TableLayout::TableLayout(QList<Track> columns, QList<Track> rows, QWidget* parent)
    : QLayout(parent), columns_(std::move(columns)), rows_(std::move(rows))
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TableLayout::~TableLayout()
{
    // Deletes only the items still held; items removed by takeAt belong to whoever took them.
    for (const Cell& cell : cells_)
        delete cell.item;
}

void TableLayout::addCell(QWidget* widget, int row, int column, int margin)
{
    addChildWidget(widget);
    cells_.append({new QWidgetItem(widget), row, column, design::px(margin), QSize()});
    invalidate();
}

void TableLayout::addAnchored(QWidget* widget, int row, int column, QSize designSize)
{
    addChildWidget(widget);
    cells_.append({new QWidgetItem(widget), row, column, 0, design::px(designSize)});
    invalidate();
}

void TableLayout::addItem(QLayoutItem* item)
{
    // Items added through the QLayout interface land in row 0, column 0 and fill it without a
    // margin.
    cells_.append({item, 0, 0, 0, QSize()});
}

QLayoutItem* TableLayout::itemAt(int index) const
{
    return entryItem(cells_, index);
}

QLayoutItem* TableLayout::takeAt(int index)
{
    return takeEntry(cells_, index);
}

// Fixed tracks take their converted size first, and Percent tracks divide what remains by their
// share of the share total, which need not add up to 100.
QList<int> TableLayout::split(const QList<Track>& tracks, int length)
{
    QList<int> sizes(tracks.size(), 0);
    int rest = length;
    double shares = 0;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (tracks[i].kind == Track::Fixed) {
            sizes[i] = design::px(tracks[i].size);
            rest -= sizes[i];
        } else {
            shares += tracks[i].size;
        }
    }
    // When fixed tracks overflow the length, the Percent tracks get nothing rather than negative
    // sizes.
    rest = std::max(rest, 0);
    // Returning here when there are no shares also guarantees that lastPercent was set below,
    // because every non-Fixed track is Percent.
    if (shares <= 0)
        return sizes;
    int given = 0;
    qsizetype lastPercent = -1;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (tracks[i].kind != Track::Percent)
            continue;
        // Rest 300 over shares 30 and 70 gives 90 and 210. Rest 101 over three equal shares rounds
        // each to 34, for a total of 102.
        sizes[i] = static_cast<int>(std::lround(rest * tracks[i].size / shares));
        given += sizes[i];
        lastPercent = i;
    }
    // Rounding must not leave a gap or overflow at the far edge.
    sizes[lastPercent] = std::max(0, sizes[lastPercent] + rest - given);
    return sizes;
}

QSize TableLayout::sizeHint() const
{
    return minimumSize();
}

QSize TableLayout::minimumSize() const
{
    int width = 0;
    int height = 0;
    // Percent tracks add nothing to the minimum, so the window can shrink to the sum of its fixed
    // tracks.
    for (const Track& t : columns_)
        width += t.kind == Track::Fixed ? design::px(t.size) : 0;
    for (const Track& t : rows_)
        height += t.kind == Track::Fixed ? design::px(t.size) : 0;
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TableLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<int> widths = split(columns_, area.width());
    const QList<int> heights = split(rows_, area.height());
    for (const Cell& cell : cells_) {
        int x = area.x();
        int y = area.y();
        // A cell's origin is the sum of the tracks before it. A row or column past the last track
        // sits at the far edge with zero width or height.
        for (int c = 0; c < cell.column && c < widths.size(); ++c)
            x += widths[c];
        for (int r = 0; r < cell.row && r < heights.size(); ++r)
            y += heights[r];
        const int w = cell.column < widths.size() ? widths[cell.column] : 0;
        const int h = cell.row < heights.size() ? heights[cell.row] : 0;
        QRect cellRect(x, y, w, h);
        // An anchored widget keeps its size even where it is larger than its cell; a filling
        // widget shrinks by its margin on every side.
        if (cell.anchoredSize.isEmpty())
            place(cell.item, cellRect.marginsRemoved(QMargins(cell.margin, cell.margin, cell.margin, cell.margin)));
        else
            place(cell.item, QRect(cellRect.topLeft(), cell.anchoredSize));
    }
}

DockLayout::DockLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DockLayout::~DockLayout()
{
    for (const Docked& d : items_)
        delete d.item;
}

void DockLayout::addDocked(QWidget* widget, Edge edge, int designExtent)
{
    addChildWidget(widget);
    items_.append({new QWidgetItem(widget), edge, design::px(designExtent)});
    invalidate();
}

void DockLayout::addItem(QLayoutItem* item)
{
    // Items added through the QLayout interface fill the space the docked edges leave.
    items_.append({item, Fill, 0});
}

QLayoutItem* DockLayout::itemAt(int index) const
{
    return entryItem(items_, index);
}

QLayoutItem* DockLayout::takeAt(int index)
{
    return takeEntry(items_, index);
}

QSize DockLayout::sizeHint() const
{
    return minimumSize();
}

QSize DockLayout::minimumSize() const
{
    int height = 0;
    // The minimum width is only the margins, because nothing here has a width of its own.
    for (const Docked& d : items_)
        height += d.edge == Fill ? 0 : d.extent;
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), height + m.top() + m.bottom()};
}

void DockLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect rest = rect.marginsRemoved(contentsMargins());
    // Edges first, in the order added; what they leave goes to the filling children.
    for (const Docked& d : items_) {
        if (d.edge == Top) {
            place(d.item, QRect(rest.x(), rest.y(), rest.width(), d.extent));
            rest.setTop(rest.top() + d.extent);
        } else if (d.edge == Bottom) {
            // QRect's bottom() is inclusive, hence the +1: the widget's last row is the current
            // bottom of rest.
            place(d.item, QRect(rest.x(), rest.bottom() + 1 - d.extent, rest.width(), d.extent));
            rest.setBottom(rest.bottom() - d.extent);
        }
    }
    // Every filling child gets the same remaining rectangle. When the edges have used up the
    // height, the rectangle is cut down to zero height at the top left of rest.
    for (const Docked& d : items_)
        if (d.edge == Fill)
            place(d.item, rest.height() > 0 ? rest : QRect(rest.topLeft(), QSize(rest.width(), 0)));
}
