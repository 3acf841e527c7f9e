/*
 * Small widgets and helpers. ElidingLabel paints its own text: it lays the text out with
 * QTextLayout into the lines that fit and elides the last one. PictureLabel scales a pixmap to
 * fit. Two item delegates are provided: one toggles ticks on a click and draws its own boxes, the
 * other fixes row height and drops the focus frame. LevelListBottoms keeps two lists' horizontal
 * bars in step, and ButtonAnimation cycles a button's icon on a timer while the button is enabled.
 * Each helper object is parented to the widget it serves, so it is deleted with that widget.
 */
#include "ui/Widgets.h"

#include <QEvent>
#include <QIcon>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {}

QRect ElidingLabel::textArea() const
{
    // Example: contents 200x100, margin() 0 and insets 12,12,12,0 give a text area of 176x88.
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin())).marginsRemoved(insets_);
}

void ElidingLabel::setTextInsets(QMargins insets)
{
    insets_ = insets;
    update();
}

QStringList ElidingLabel::shownLines() const
{
    const QRect area = textArea();
    const QFontMetrics metrics(font());

    // The tables break lines with CR LF; the layout wants one separator per break.
    QString text = this->text();
    // CR LF is handled first and a lone CR second, so "a\r\nb" becomes one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    if (!wordWrap()) {
        // Without wrap only the first line is kept; when more text follows, an ellipsis is added
        // before eliding to the width.
        const QString first = text.section(QLatin1Char('\n'), 0, 0);
        const bool more = first.size() < text.size();
        return {metrics.elidedText(more ? first + QChar(0x2026) : first, Qt::ElideRight, area.width())};
    }

    // QTextLayout breaks lines only at QChar::LineSeparator within its single paragraph.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Example: an area 88 high with 20-pixel line spacing fits 4 lines. At least one line is kept
    // even when the area is shorter than a line.
    const int maxLines = std::max(1, area.height() / metrics.lineSpacing());
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    bool cut = false;
    // Lines are created until the text runs out, which gives an invalid line, or until one line
    // beyond maxLines is requested.
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        // The extra line is laid out only to learn that text remains; it is never kept.
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        lines.append(line);
    }
    layout.endLayout();

    QStringList shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString part = text.mid(lines[i].textStart(), lines[i].textLength());
        if (cut && i == lines.size() - 1) {
            // The rest of the text goes onto the last line that fits and is cut with an ellipsis.
            QString rest = text.mid(lines[i].textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            part = metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, area.width());
        }
        // A line's range can end on its separator, which must not be drawn.
        part.remove(QChar::LineSeparator);
        shown.append(part);
    }
    return shown;
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    // QFrame::paintEvent draws the frame only and skips QLabel's own text drawing, so the text is
    // not painted twice.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect area = textArea();
    const Qt::Alignment align = alignment();
    const QStringList lines = shownLines();
    const int lineHeight = QFontMetrics(font()).lineSpacing();

    if (!wordWrap()) {
        painter.drawText(area, static_cast<int>(align | Qt::TextSingleLine), lines.value(0));
        return;
    }
    // Example: area 88 high, 2 lines of 20 use 40. AlignVCenter starts 24 below the top and
    // AlignBottom 48 below it; max(0) keeps a short area starting at its top.
    const int used = static_cast<int>(lines.size()) * lineHeight;
    int y = area.top();
    if (align & Qt::AlignVCenter)
        y += std::max(0, (area.height() - used) / 2);
    else if (align & Qt::AlignBottom)
        y += std::max(0, area.height() - used);
    for (const QString& line : lines) {
        // Each line gets a strip one line high and keeps only the horizontal alignment.
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight),
                         static_cast<int>((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine),
                         line);
        y += lineHeight;
    }
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {}

void PictureLabel::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    // The base class draws background, frame and any text first, and the picture goes over them.
    QLabel::paintEvent(event);
    if (picture_.isNull())
        return;
    const QRect area = contentsRect();
    // Example: a 40x40 picture in a 50x35 area becomes 35x35, centred.
    const QSize size = picture_.deviceIndependentSize().toSize().scaled(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture_);
}

bool CheckOnClickDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    const Qt::ItemFlags flags = model->flags(index);
    const bool checkable = (flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press only selects; the release toggles.
        return false;
    case QEvent::MouseButtonDblClick:
        // A quick second click is a click of its own: its release toggles again.
        return checkable;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release with another button, or outside the item after a drag, does not toggle.
        if (!checkable || mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        // A partly checked item counts as unchecked here, so a click makes it Checked.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    default:
        // Keyboard and other events keep the base delegate's handling.
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

QColor CheckOnClickDelegate::boxInk(bool enabled)
{
    return enabled ? QColor(20, 40, 80) : QColor(90, 90, 90);
}

QColor CheckOnClickDelegate::boxFill(bool enabled)
{
    return enabled ? QColor(Qt::white) : QColor(240, 240, 240);
}

void CheckOnClickDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base paints the whole item, including the style's box, which is then drawn over.
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator))
        return;
    const QWidget* view = opt.widget;
    QStyle* style = view != nullptr ? view->style() : nullptr;
    if (style == nullptr)
        return;
    // Drawn over the style's box, in the same place, so that text and click area stay put.
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view).adjusted(0, 0, -1, -1);
    const bool enabled = opt.state & QStyle::State_Enabled;
    // Example: a 16-pixel box gets a 2-pixel pen; boxes narrower than 12 pixels keep the 1.5
    // minimum.
    const qreal pen = std::max<qreal>(1.5, box.width() / 8.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(boxInk(enabled), pen));
    painter->setBrush(boxFill(enabled));
    // Insetting by half the pen keeps the whole stroke inside the box.
    painter->drawRect(QRectF(box).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    if (opt.checkState == Qt::Checked) {
        const QRectF r = QRectF(box).adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2,
                                              -box.height() * 0.2);
        QPen tick(boxInk(enabled), pen * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(tick);
        painter->setBrush(Qt::NoBrush);
        // The tick runs in the middle 60% of the box: from the left edge at 55% height, down to
        // the bottom at 40% width, then up to the top-right.
        const QPointF points[] = {{r.left(), r.top() + r.height() * 0.55},
                                  {r.left() + r.width() * 0.4, r.bottom()},
                                  {r.right(), r.top()}};
        painter->drawPolyline(points, 3);
    }
    painter->restore();
}

FixedRowHeightDelegate::FixedRowHeightDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight)
{
}

QSize FixedRowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width still comes from the base delegate; only the height is replaced.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(rowHeight_);
    return size;
}

void FixedRowHeightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    // Clearing the focus state is what removes the frame on the current row.
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);
}

LevelListBottoms::LevelListBottoms(QListWidget* left, QListWidget* right)
    : QObject(left), left_(left), right_(right)
{
    for (QListWidget* list : {left, right})
        connect(list->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { level(); });
}

void LevelListBottoms::level()
{
    // A bar's range tells whether its list's lines are wider than the list, whether the bar is
    // shown or not; showing a bar changes a list's height only, never that range.
    const bool needed = left_->horizontalScrollBar()->maximum() > 0 || right_->horizontalScrollBar()->maximum() > 0;
    for (QListWidget* list : {left_, right_})
        list->setHorizontalScrollBarPolicy(needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

ButtonAnimation::ButtonAnimation(QPushButton* button, QList<QPixmap> frames, int frameMs)
    : QObject(button), button_(button), frames_(std::move(frames)), timer_(new QTimer(this))
{
    timer_->setInterval(frameMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!frames_.isEmpty())
            showFrame((frame_ + 1) % static_cast<int>(frames_.size()));
    });
    // The filter sees the button's EnabledChange events, so start and stop follow setEnabled.
    button->installEventFilter(this);
    showFrame(0);
    // The constructor matches the button's current enabled state from the start.
    follow();
}

bool ButtonAnimation::isRunning() const
{
    return timer_->isActive();
}

bool ButtonAnimation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == button_ && event->type() == QEvent::EnabledChange)
        follow();
    // Returning false lets the button handle the event as usual.
    return false;
}

void ButtonAnimation::showFrame(int frame)
{
    frame_ = frame;
    // An out-of-range frame, for example with no frames at all, only records frame_.
    if (frame >= 0 && frame < frames_.size())
        button_->setIcon(QIcon(frames_[frame]));
}

void ButtonAnimation::follow()
{
    if (button_->isEnabled()) {
        timer_->start();
    } else {
        timer_->stop();
        // Back on frame 0; QIcon draws its disabled mode dimmed.
        showFrame(0);
    }
}
