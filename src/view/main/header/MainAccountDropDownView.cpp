/*
 * Adds a coloured hint, a dimmed disabled state and label shortening to the base drop-down.
 * initialize wraps the caller's select action so that fitLabel runs on each selection before the
 * caller hears of it. disable and enable switch the pointer and the flag at once, while the
 * opacity follows in a tween.
 */
#include "view/main/header/MainAccountDropDownView.h"

#include "assets/Style.h"
#include "assets/style/MainAccountDropDownStyle.h"
#include "data/ThemeData.h"
#include "platform/anim/Tween.h"

#include <QFontMetricsF>

MainAccountDropDownView::MainAccountDropDownView(DisplayNode *parent) : DropDownView(parent) {}

void MainAccountDropDownView::initialize(SelectAction onSelect, qreal width, qreal itemHeight,
                                         qreal maskStartY, const QString &itemClass, const QRectF &hitRect,
                                         const QString &defaultLabel)
{
    // A nickname longer than the field ends in an ellipsis, as it does in its row.
    DropDownView::initialize(
        [this, onSelect = std::move(onSelect)](const DropDownItemData &item) {
            // Runs even when no select action was given, so the label is shortened in either case.
            fitLabel();
            if (onSelect)
                onSelect(item);
        },
        width, itemHeight, maskStartY, itemClass, hitRect, defaultLabel);
    txtInstru = partAs<TextNode>(QStringLiteral("txtInstru"));
    if (!txtInstru)
        return;
    txtInstru->setMouseEnabled(false);
    // Before the theme is read the colour is still empty; the palette's text colour stands in.
    QString hex = ThemeData::COLOR_TEXT_HEX;
    if (hex.isEmpty())
        hex = QColor::fromRgb(Style::TextPrimary).name();
    txtInstru->setHtmlText(QStringLiteral("SELECT AN <font color='") + hex +
                           QStringLiteral("'>ACCOUNT</font>"));
}

void MainAccountDropDownView::hideInstru()
{
    if (txtInstru)
        txtInstru->setVisible(false);
}

void MainAccountDropDownView::showIntru()
{
    if (txtInstru)
        txtInstru->setVisible(true);
}

void MainAccountDropDownView::disable()
{
    const MainAccountDropDownStyle &st = mainAccountDropDownStyle();
    _bolDisabled = true;
    setMouseChildren(false);
    setMouseEnabled(false);
    Tween::to(this, st.dimMs, {{"alpha", st.dimAlpha}});
}

void MainAccountDropDownView::enable()
{
    _bolDisabled = false;
    setMouseChildren(true);
    setMouseEnabled(true);
    Tween::to(this, mainAccountDropDownStyle().dimMs, {{"alpha", 1}});
}

// Gives the target opacity, not the momentary one: during a fade it already differs from alpha.
qreal MainAccountDropDownView::shownAlpha() const
{
    return _bolDisabled ? mainAccountDropDownStyle().dimAlpha : 1.0;
}

void MainAccountDropDownView::clear()
{
    // Stopping the tween leaves the opacity wherever the fade had got to.
    DropDownView::clear();
    Tween::killOf(this);
}

void MainAccountDropDownView::fitLabel()
{
    auto *text = qobject_cast<TextNode *>(selectedText());
    // A field that sizes itself grows with its text, so its width is no limit to shorten against.
    if (!text || text->autoSize() != TextNode::AutoSize::None)
        return;
    const QString full = text->text();
    const QString shown =
        QFontMetricsF(text->font()).elidedText(full, Qt::ElideRight, text->width() - 2 * TextNode::Gutter);
    // Text that fits is left untouched, so running this again on a shortened label changes
    // nothing.
    if (shown != full)
        text->setText(shown);
}
