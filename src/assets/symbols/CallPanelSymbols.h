#pragma once
// Layouts of the call-panel drawings that depend on the presentation (the quick-reply list's sizes
// differ between touch and desktop), redrawn by the views at set-up.

#include <QSizeF>
#include <QString>

class DisplayNode;

namespace CallPanelSymbols {
// Redraws a "CallReplyDrop" for a rows window of the given size: opener, list background, reveal cover
// and scroll bar around it.
void layoutReplyDrop(DisplayNode *drop, QSizeF window);
// The panels' dark sheet: title, hint (none when empty) and the field's box mcField with txtInput at
// fieldY. Each panel kind adds its own parts.
DisplayNode *sheet(const QString &title, const QString &hint, qreal fieldY);
// A "CallSectionBut" named name, placed at (x, y) under parent.
DisplayNode *placeSectionButton(const QString &name, DisplayNode *parent, qreal x, qreal y);
} // namespace CallPanelSymbols
