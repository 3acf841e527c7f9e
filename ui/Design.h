#pragma once
// The window's design measures. Sizes are given in pixels at 144 DPI; Qt lays widgets out in
// device-independent pixels (96 per inch) and scales them by the screen's DPI itself, so a
// design size becomes two thirds of it here and the design size again on a 144 DPI screen.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace design {

// Colours the main window and the message dialog share.
inline const QColor kFrameBlue(0, 117, 191);
inline const QColor kDarkBlue(40, 70, 120);
inline const QColor kDarkBlueHover(40, 100, 160);

int px(double designPixels);
QSize px(QSize designSize);
QMargins px(QMargins designMargins);

enum class Face { Regular, Semibold };

// "Segoe UI" (or "Segoe UI Semibold") where installed, otherwise the free Open Sans that the
// install script provides. Sizes in points.
QFont font(double points, Face face = Face::Regular, bool bold = false, bool italic = false);

// A picture drawn from the resources (":/images/..."), rendered sharp enough for any scale
// factor up to 3; its device-independent size is designSize in device-independent pixels.
QPixmap picture(const QString& resourcePath, QSize designSize);
// picture() of each ":/images/<name>.svg", in the order given.
QList<QPixmap> pictures(const QStringList& names, QSize designSize);

// An icon whose disabled look is the picture itself, paler: the toolkit's own greys a picture
// out into stripes, and a flag must stay recognisable while its button is disabled.
QIcon iconPaleWhenDisabled(const QPixmap& picture);

// The largest size of source's proportions that fits into box (a zoomed picture).
QSize zoomed(QSize source, QSize box);

// Background and text colour of a widget that paints its own background.
void setColours(QWidget* widget, const QColor& background, const QColor& text = Qt::black);

// A flat push button: no border or the flat look's 1-pixel one, colours for normal, hovered
// and pressed.
QString flatButtonStyle(const QColor& normal, const QColor& hover, const QColor& pressed, const QColor& text,
                        int borderWidth);

}  // namespace design
