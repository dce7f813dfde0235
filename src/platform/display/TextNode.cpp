/*
 * Lays out and paints a text box over a QTextDocument. The document is derived state: rebuild
 * fills it from _source, read as plain text or as a snippet depending on _html, and from the font,
 * colour and alignment. rebuild ends in relayout, which sets the layout width, fits the box when
 * auto-size is on and reports contentChanged. Setters for wrap and auto-size leave the characters
 * alone, so they call relayout directly.
 */
#include "platform/display/TextNode.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {
QString normaliseBreaks(QString s)
{
    // The pair goes first; otherwise one Windows line end would turn into two breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

QString decodeEntities(const QString &s)
{
    QString out = s;
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    out.replace(QStringLiteral("&nbsp;"), QString(QChar(0xA0)));
    // The ampersand is decoded last, so that a doubly escaped bracket such as &amp;lt; comes out
    // as the text &lt; and is not decoded twice.
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

void alignBlocks(QTextDocument &doc, Qt::Alignment align)
{
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(align);
    bf.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    c.mergeBlockFormat(bf);
}
} // namespace

TextNode::TextNode(const QString &name, DisplayNode *parent) : DisplayNode(name, parent)
{
    _font = QFont(QStringLiteral("DejaVu Sans"));
    _font.setPixelSize(12);
    _doc.setDocumentMargin(0);
    _doc.setUndoRedoEnabled(false);
    // Empty, the document needs only its font: the first text builds the rest.
    _doc.setDefaultFont(_font);
    relayout();
}

QString TextNode::text() const
{
    return _doc.toPlainText();
}

void TextNode::setText(const QString &plain)
{
    QString source = normaliseBreaks(plain);
    // Unchanged text skips the rebuild but still needs relayout, which lets auto-size take over
    // again after an explicit setWidth.
    if (!_html && source == _source) {
        relayout(); // the same text: only the size is taken again
        return;
    }
    _source = std::move(source);
    _html = false;
    rebuild();
}

void TextNode::setHtmlText(const QString &snippet)
{
    if (_html && snippet == _source) {
        relayout();
        return;
    }
    _source = snippet;
    _html = true;
    rebuild();
}

void TextNode::setAutoSize(AutoSize a)
{
    _autoSize = a;
    relayout();
}

void TextNode::setWordWrap(bool on)
{
    _wordWrap = on;
    relayout();
}

void TextNode::setAlignment(Qt::Alignment a)
{
    if (a == _align)
        return;
    _align = a;
    rebuild();
}

void TextNode::setFont(const QFont &f)
{
    // Font equality ignores which attributes were set explicitly, so the resolve masks are
    // compared as well.
    if (f == _font && f.resolveMask() == _font.resolveMask())
        return;
    _font = f;
    rebuild();
}

void TextNode::setFontSize(qreal px)
{
    _font.setPixelSize(std::max(1, int(std::lround(px))));
    rebuild();
}

void TextNode::setBold(bool on)
{
    _font.setBold(on);
    rebuild();
}

void TextNode::setColor(const QColor &c)
{
    if (c == _color)
        return;
    _color = c;
    rebuild();
}

void TextNode::fillFromSnippet(QTextDocument &doc, const QString &snippet, const QFont &font,
                               const QColor &color, Qt::Alignment align)
{
    doc.clear();
    doc.setDefaultFont(font);
    QTextCursor cur(&doc);
    QTextCharFormat base;
    base.setFont(font);
    base.setForeground(color);
    struct Span {
        bool font;
        QTextCharFormat fmt;
    };
    // The bottom entry is the base format and is never popped. Each opening tag pushes a changed
    // copy of the format around it, so bold inside red text stays red.
    std::vector<Span> stack{{false, base}};
    static const QRegularExpression tag(
        QStringLiteral(
            R"(<\s*(/?)\s*(font|b|br)\b((?:\s+color\s*=\s*(?:'[^']*'|"[^"]*"|[^\s>]+))?)\s*/?\s*>)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colorAttr(QStringLiteral(R"(color\s*=\s*['"]?([^'"\s>]+))"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString src = normaliseBreaks(snippet);
    qsizetype pos = 0;
    // Entities are decoded after the tags have been split off, so an escaped bracket can't turn
    // into a tag.
    auto emitText = [&](const QString &raw) {
        if (!raw.isEmpty())
            cur.insertText(decodeEntities(raw), stack.back().fmt);
    };
    auto it = tag.globalMatch(src);
    while (it.hasNext()) {
        const auto m = it.next();
        emitText(src.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == u"br") {
            cur.insertText(QStringLiteral("\n"), stack.back().fmt);
        } else if (closing) {
            const bool wantFont = name == u"font";
            // A closing tag pops only when the innermost open tag is of its kind; a stray or
            // wrongly nested one is dropped without effect.
            if (stack.size() > 1 && stack.back().font == wantFont)
                stack.pop_back();
        } else {
            QTextCharFormat f = stack.back().fmt;
            if (name == u"b") {
                f.setFontWeight(QFont::Bold);
            } else if (const auto cm = colorAttr.match(m.captured(3)); cm.hasMatch()) {
                const QColor c = QColor::fromString(cm.captured(1));
                if (c.isValid())
                    f.setForeground(c);
            }
            // Pushed even when the colour is absent or invalid, so that the closing tag finds its
            // own entry to pop.
            stack.push_back({name == u"font", f});
        }
    }
    emitText(src.mid(pos));
    alignBlocks(doc, align);
}

void TextNode::rebuild()
{
    if (_html) {
        fillFromSnippet(_doc, _source, _font, _color, _align);
    } else {
        _doc.clear();
        _doc.setDefaultFont(_font);
        QTextCursor cur(&_doc);
        QTextCharFormat f;
        f.setFont(_font);
        f.setForeground(_color);
        cur.insertText(_source, f);
        alignBlocks(_doc, _align);
    }
    relayout();
}

void TextNode::relayout()
{
    // A width of -1 lets lines run unbroken. With wrap, a box of 100 leaves 96 for the text after
    // both gutters.
    _doc.setTextWidth(_wordWrap ? std::max<qreal>(1, _boxW - 2 * Gutter) : -1);
    if (_autoSize != AutoSize::None) {
        const qreal oldW = _boxW;
        if (!_wordWrap)
            _boxW = std::ceil(textWidth()) + 2 * Gutter;
        _boxH = std::ceil(textHeight()) + 2 * Gutter;
        // x is in the parent's units, so the growth is scaled: from 100 to 140 at scale 0.5 it is
        // 20. Center then moves left by 10 and Right by 20, which holds the middle or the right
        // edge in place.
        const qreal grow = (_boxW - oldW) * std::abs(scaleX());
        if (_autoSize == AutoSize::Center)
            setX(x() - grow / 2);
        else if (_autoSize == AutoSize::Right)
            setX(x() - grow);
    }
    // Alignment needs a finite width to align within. It is set after measuring, so that auto-size
    // sees the natural width: 57.3 gives a box of 62 and a layout width of 58.
    if (!_wordWrap && _align != Qt::AlignLeft)
        _doc.setTextWidth(std::max<qreal>(1, _boxW - 2 * Gutter));
    contentChanged();
}

qreal TextNode::textWidth() const
{
    if (_doc.isEmpty())
        return 0;
    // Here the layout width can exceed the text, so the widest line is measured without the free
    // space beside it.
    if (_wordWrap || _align != Qt::AlignLeft) {
        qreal w = 0;
        for (QTextBlock b = _doc.begin(); b.isValid(); b = b.next())
            if (QTextLayout *l = b.layout())
                for (int i = 0; i < l->lineCount(); ++i)
                    w = std::max(w, l->lineAt(i).naturalTextWidth());
        return w;
    }
    return _doc.idealWidth();
}

qreal TextNode::textHeight() const
{
    // Empty text still has the height of one line, so an auto-sized box does not collapse to its
    // gutters.
    if (_doc.isEmpty())
        return QFontMetricsF(_font).height();
    return _doc.documentLayout()->documentSize().height();
}

int TextNode::numLines() const
{
    int n = 0;
    // A block counts as at least one line, so empty text gives 1.
    for (QTextBlock b = _doc.begin(); b.isValid(); b = b.next())
        n += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    return n;
}

void TextNode::setWidth(qreal w)
{
    // The box is stored unscaled: a width of 50 at scale 0.5 becomes 100. The tiny lower bound
    // avoids dividing by a zero scale.
    _boxW = std::max<qreal>(0, w / std::max<qreal>(1e-6, std::abs(scaleX())));
    const AutoSize keep = _autoSize;
    if (!_wordWrap)
        _autoSize = AutoSize::None; // an explicit width wins until the text changes
    relayout();
    // The mode is back for the next relayout, so a change of font or colour also fits the box
    // again.
    _autoSize = keep;
}

void TextNode::setHeight(qreal h)
{
    // No relayout is needed, as the height does not affect line breaking; with auto-size on, the
    // next relayout replaces this value.
    _boxH = std::max<qreal>(0, h / std::max<qreal>(1e-6, std::abs(scaleY())));
    contentChanged();
}

void TextNode::paintContent(QPainter *painter) const
{
    DisplayNode::paintContent(painter);
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    // Text that overflows the box is cut at its edge, within whatever clip the painter already
    // has.
    painter->setClipRect(contentRect(), Qt::IntersectClip);
    painter->translate(Gutter, Gutter);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, _color);
    _doc.documentLayout()->draw(painter, ctx);
    painter->restore();
}
