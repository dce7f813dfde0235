// "DropDown": the selection field of the drop-down selector. Parts: mcSelected (mcBG, the field's box;
// txtSelected, the shown choice; mcArrow, the chevron). The panel of rows is built by the view.
// "MainDropDownItem", "MailboxDropDownItem", "MakeACallDropItem": the rows of the header's account
// selector, the mailbox's type filter and the make-a-call lists. Parts: mcBG (the light bar, drawn as an
// even row at rest; its transparent box is the row's whole rectangle) and txtLabel.

#include "assets/style/DropDownStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

namespace {
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

// A one-line label box of the given width, centred on a line of the given height.
TextNode *lineLabel(DisplayNode *parent, const QFont &font, QRgb colour, const QString &sample, qreal x,
                    qreal width, qreal lineHeight)
{
    auto *label = new TextNode(QStringLiteral("txtLabel"), parent);
    label->setFont(font);
    label->setColor(QColor::fromRgb(colour));
    label->setMouseEnabled(false);
    label->setAutoSize(TextNode::AutoSize::Left);
    label->setText(sample);
    const qreal h = label->height();
    label->setAutoSize(TextNode::AutoSize::None);
    label->setWidth(width);
    label->setHeight(h);
    label->setPos(x, roundHalfUp((lineHeight - h) / 2));
    return label;
}

DisplayNode *makeField()
{
    const DropDownStyle &st = dropDownStyle();
    const qreal w = st.fieldWidth, h = st.fieldHeight, f = st.fieldFrameWidth;
    auto *root = new DisplayNode;
    auto *selected = new DisplayNode(QStringLiteral("mcSelected"), root);

    auto *bg = new DisplayNode(QStringLiteral("mcBG"), selected);
    Graphics &g = bg->graphics();
    g.beginFill(st.fieldFrame);
    g.drawRoundRectComplex(0, 0, w, h, st.fieldRadius, st.fieldRadius, st.fieldRadius, st.fieldRadius);
    g.endFill();
    const qreal r = st.fieldRadius - f;
    g.beginFill(st.fieldFill);
    g.drawRoundRectComplex(f, f, w - 2 * f, h - 2 * f, r, r, r, r);
    g.endFill();

    const qreal textRoom = w - st.fieldTextPadding - st.arrowRight - st.arrowWidth - 6;
    TextNode *text = lineLabel(selected, st.fieldFont(), st.fieldText, QStringLiteral("Select an Account"),
                               st.fieldTextPadding - TextNode::Gutter, textRoom, h);
    text->setName(QStringLiteral("txtSelected"));

    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), selected);
    Graphics &a = arrow->graphics();
    a.lineStyle(st.arrowStroke, st.arrow, 1);
    QPainterPath chevron;
    chevron.moveTo(0, 0);
    chevron.lineTo(st.arrowWidth / 2, st.arrowWidth / 2);
    chevron.lineTo(st.arrowWidth, 0);
    a.drawPath(chevron);
    arrow->setPos(w - st.arrowRight - st.arrowWidth, roundHalfUp(h / 2 - st.arrowWidth / 4));
    return root;
}

DisplayNode *makeRow(const DropDownStyle::Row &row)
{
    const DropDownStyle &st = dropDownStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(st.panelFill)); // rows sit on the dark panel

    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    Graphics &g = bg->graphics();
    g.beginFill(st.rowBar, 0); // the whole row takes the pointer
    g.drawRect(0, 0, row.width, row.height);
    g.endFill();
    const qreal in = st.rowBarInset, r = st.rowBarRadius;
    g.beginFill(st.rowBar);
    g.drawRoundRectComplex(in, 1, row.width - 2 * in, row.height - 2, r, r, r, r);
    g.endFill();
    bg->setAlpha(st.evenRowAlpha);

    lineLabel(root, st.rowFont(row), st.rowText, QStringLiteral("Office line 2"),
              in + st.rowTextPadding - TextNode::Gutter, row.width - 2 * (in + st.rowTextPadding),
              row.height);
    return root;
}
} // namespace

void AssetSymbols::registerDropDowns()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("DropDown"), makeField);
    lib.registerSymbol(QStringLiteral("MainDropDownItem"), [] { return makeRow(dropDownStyle().mainRow); });
    lib.registerSymbol(QStringLiteral("MailboxDropDownItem"),
                       [] { return makeRow(dropDownStyle().mailboxRow); });
    lib.registerSymbol(QStringLiteral("MakeACallDropItem"),
                       [] { return makeRow(dropDownStyle().makeACallRow); });
}
