/*
 * Supplies a tab-bar style that halves the vertical space of each tab, and a style sheet that
 * draws the group boxes.
 */
#include "ui/qt/window_style.h"

#include "ui/qt/window_font.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProxyStyle>

namespace {

class CompactTabs : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabVSpace ? value / 2 : value;
    }
};

} // namespace

QStyle* CompactTabStyle()
{
    // One style serves all callers. The QPointer turns null when the application deletes its
    // child, so a later call makes a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new CompactTabs;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

QString GroupBoxStyleSheet()
{
    // Under a style sheet a widget takes the application's font, not its parent's: name ours.
    const QFont font = WindowFont();
    // The size is known in pixels because WindowFont sets it so; a font sized in points would give
    // -1 here.
    return QStringLiteral("* { font-family: \"%1\"; font-size: %2px; }"
                          "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
                          "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0px 1px; }")
        .arg(font.family())
        .arg(font.pixelSize());
}
