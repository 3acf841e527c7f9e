/*
 * Converts design measures, given at 144 DPI, into Qt device-independent pixels, and builds the
 * shared fonts, SVG pictures, icons, palettes and button style sheets. px scales by 96/144 and
 * rounds. picture renders at three times the logical size and marks the pixmap with a device pixel
 * ratio of 3, so Qt lays it out at its logical size.
 */
#include "ui/Design.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>

namespace design {

namespace {

// Rendering at three times the device-independent size keeps pictures sharp up to 288 DPI.
constexpr double kPictureScale = 3.0;

// The regular families follow the semibold ones, so a system without a semibold family still finds
// a font; font() then supplies the DemiBold weight.
QStringList families(Face face)
{
    if (face == Face::Semibold)
        return {QStringLiteral("Segoe UI Semibold"), QStringLiteral("Open Sans Semibold"),
                QStringLiteral("Segoe UI"), QStringLiteral("Open Sans")};
    return {QStringLiteral("Segoe UI"), QStringLiteral("Open Sans")};
}

}  // namespace

int px(double designPixels)
{
    // Examples: 45 becomes 30, 67 (44.67) becomes 45, and 1361 (907.33) becomes 907.
    return static_cast<int>(std::lround(designPixels * 96.0 / 144.0));
}

QSize px(QSize designSize)
{
    return {px(designSize.width()), px(designSize.height())};
}

QMargins px(QMargins m)
{
    return {px(m.left()), px(m.top()), px(m.right()), px(m.bottom())};
}

QFont font(double points, Face face, bool bold, bool italic)
{
    QFont f;
    f.setFamilies(families(face));
    f.setPointSizeF(points);
    // Bold takes precedence over the semibold face. Semibold without bold sets DemiBold, so a
    // regular fallback family still looks semibold.
    if (bold)
        f.setWeight(QFont::Bold);
    else if (face == Face::Semibold)
        f.setWeight(QFont::DemiBold);
    f.setItalic(italic);
    return f;
}

QPixmap picture(const QString& resourcePath, QSize designSize)
{
    const QSize logical = px(designSize);
    // Example: a 45x45 design size gives 30x30 logical pixels and a 90x90 pixmap.
    QPixmap pixmap(QSize(static_cast<int>(std::lround(logical.width() * kPictureScale)),
                         static_cast<int>(std::lround(logical.height() * kPictureScale))));
    // A resource that fails to load still yields a transparent picture of the right size.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    // The pixmap keeps its 90 pixels but lays out at 30.
    pixmap.setDevicePixelRatio(kPictureScale);
    return pixmap;
}

QList<QPixmap> pictures(const QStringList& names, QSize designSize)
{
    QList<QPixmap> result;
    for (const QString& name : names)
        result.append(picture(QStringLiteral(":/images/%1.svg").arg(name), designSize));
    return result;
}

QIcon iconPaleWhenDisabled(const QPixmap& picture)
{
    // The pale copy shares the pixel size and ratio so that it lines up with the original in the
    // icon.
    QPixmap pale(picture.size());
    pale.setDevicePixelRatio(picture.devicePixelRatio());
    pale.fill(Qt::transparent);
    {
        QPainter painter(&pale);
        painter.setOpacity(0.6);
        painter.drawPixmap(0, 0, picture);
    }
    QIcon icon(picture);
    icon.addPixmap(pale, QIcon::Disabled);
    return icon;
}

QSize zoomed(QSize source, QSize box)
{
    // QSize::isEmpty is true when either side is zero or less; such a source gives an invalid size
    // instead of a division.
    if (source.isEmpty())
        return {};
    // Example: 78x48 in a 67x45 box is limited by width and gives 67x41, since Qt's integer
    // scaling truncates 41.23.
    return source.scaled(box, Qt::KeepAspectRatio);
}

void setColours(QWidget* widget, const QColor& background, const QColor& text)
{
    // Only the widget's own roles: list colours set on a panel would spread to the lists in it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    // List views paint their items through Base and Text, not through Window.
    if (qobject_cast<QAbstractScrollArea*>(widget) != nullptr) {
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, text);
    }
    widget->setPalette(palette);
    // Without auto-fill, the Window colour set above would never be painted.
    widget->setAutoFillBackground(true);
}

QString flatButtonStyle(const QColor& normal, const QColor& hover, const QColor& pressed, const QColor& text,
                        int borderWidth)
{
    // A zero or negative width gives no border.
    const QString border =
        borderWidth > 0 ? QStringLiteral("border: %1px solid rgb(40, 40, 40);").arg(borderWidth) : QStringLiteral("border: none;");
    return QStringLiteral("QPushButton { background-color: %1; color: %4; %5 padding: 0px; }"
                          "QPushButton:hover { background-color: %2; }"
                          "QPushButton:pressed { background-color: %3; }"
                          "QPushButton:disabled { background-color: %1; color: rgb(150, 150, 150); }")
        .arg(normal.name(), hover.name(), pressed.name(), text.name(), border);
}

}  // namespace design
