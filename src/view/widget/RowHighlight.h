#pragma once
// The lit look of a list row: its bar to full opacity and its label tinted; at rest the bar back to its own
// opacity and the tint taken off, so an idle row costs no filter pass.

#include "platform/display/TintFilter.h"

#include <QEasingCurve>
#include <QPointer>
#include <QRgb>

class ControlView;
class DisplayNode;
class TextNode;

struct RowHighlightLook {
    QRgb tint = 0;
    qint64 barMs = 0;
    qint64 tintMs = 0;
    QEasingCurve ease;
};

// TINT is the row's own filter, made on the first highlight.
void highlightRow(ControlView *row, DisplayNode *bar, TextNode *label, QPointer<TintFilter> &tint,
                  qreal offAlpha, bool on, const RowHighlightLook &look);
