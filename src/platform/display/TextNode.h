#pragma once
// A text box: plain text, or a small HTML subset for our own fixed snippets (<font color>, <b>,
// <br>); every other tag shows as text. Text from users or the server goes through setText.

#include "platform/display/DisplayNode.h"

#include <QFont>
#include <QTextDocument>

class TextNode : public DisplayNode {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    // Auto-size: the box follows the text, growing from the left, centre or right.
    enum class AutoSize { None, Left, Center, Right };
    static constexpr qreal Gutter = 2; // inner space on every side of the box

    explicit TextNode(const QString &name = {}, DisplayNode *parent = nullptr);

    QString text() const;
    void setText(const QString &plain);
    void setHtmlText(const QString &snippet);
    bool isHtml() const { return _html; }

    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize a);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool on);
    void setAlignment(Qt::Alignment a);

    QFont font() const { return _font; }
    void setFont(const QFont &f);
    void setFontSize(qreal px);
    void setBold(bool on);
    QColor color() const { return _color; }
    void setColor(const QColor &c);

    // The laid-out text, without the gutter.
    qreal textWidth() const;
    qreal textHeight() const;
    int numLines() const;

    // The box (setting a size resizes the box, it does not scale the text).
    qreal width() const override { return _boxW * std::abs(scaleX()); }
    qreal height() const override { return _boxH * std::abs(scaleY()); }
    void setWidth(qreal w) override;
    void setHeight(qreal h) override;

    QRectF contentRect() const override { return QRectF(0, 0, _boxW, _boxH); }
    bool hitContent(const QPointF &local) const override { return contentRect().contains(local); }
    void paintContent(QPainter *painter) const override;

    // Builds the document for a snippet of the HTML subset (exposed for tests).
    static void fillFromSnippet(QTextDocument &doc, const QString &snippet, const QFont &font,
                                const QColor &color, Qt::Alignment align);

private:
    void rebuild();
    void relayout();

    QTextDocument _doc;
    QString _source;
    bool _html = false;
    AutoSize _autoSize = AutoSize::None;
    bool _wordWrap = false;
    Qt::Alignment _align = Qt::AlignLeft;
    QFont _font;
    QColor _color = Qt::white;
    qreal _boxW = 100, _boxH = 100;
};
