// The conference room of the Meet-Me panel.
// "ConferenceTable": origin at the middle of the table top; the table drawing mcArt, the seat markers mc0 to
// mc9 (where each seat's figure stands) and the cups mcCup1 to mcCup9 (placed "ConferencePersonNum").
// "ConferencePersonNum": mcInside holding mcCup (frames "front" and "back"), mcSmoke and txtNum; origin at
// the cup's top-left, the cup 19 wide. "Person": the figure, an empty mcSkin that takes its pictures.
// "ConferenceRoom": the scene strip's picture, origin top-left: the lobby (left) and the room (right part,
// where the table stands).
// The figure pictures PERSON_* are bitmaps drawn here and also shown as symbols standing on their origin.

#include "assets/symbols/ConferenceTableSymbols.h"

#include "assets/style/ConferenceTableStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {
// Draws the meeting room: the table with its seats and cups, the people's pictures, and the lobby
// and room behind them. A picture name leads through pictureEntries() to a role and a view,
// drawPerson() paints these into an image, and ConferenceTableSymbols::bitmap() keeps the image
// for later calls. The table takes its places from seatPlaces() and fetches its cups from the
// symbol library, so the cup symbol must be registered before a table is created. The role decides
// colours and details, the view decides how the head is turned and which side of the figure shows.
enum class Role { Moderator, Participant, Listener };
// Face: the far side of the table, facing the viewer; Back: the near side, seen from behind.
enum class View { FaceMid, FaceTurned, BackMid, BackTurned };

// The colours that vary by role; skin, legs and shoes are the same for everyone.
struct Look {
    QColor body, accent, hair;
};

// Participant leaves the switch and meets the last return, which also gives a look to a value
// outside the enum. Without a default label the compiler can warn when a new role has no case.
Look lookOf(Role role)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    switch (role) {
    case Role::Moderator:
        return {QColor::fromRgb(st.moderatorBody), QColor::fromRgb(st.moderatorAccent),
                QColor::fromRgb(st.moderatorHair)};
    case Role::Listener:
        return {QColor::fromRgb(st.listenerBody), QColor::fromRgb(st.listenerAccent),
                QColor::fromRgb(st.listenerHair)};
    case Role::Participant:
        break;
    }
    return {QColor::fromRgb(st.participantBody), QColor::fromRgb(st.participantAccent),
            QColor::fromRgb(st.participantHair)};
}

// fillPath ignores the painter's pen, so a shape filled here has no outline even while a pen is
// set.
void fill(QPainter &p, const QPainterPath &path, const QColor &c)
{
    p.fillPath(path, c);
}

// Here r is a radius, unlike the Graphics round rectangles in this file, which take the corner's
// full width.
QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// A flat figure of 56 x 104 units, drawn at twice the resolution.
QImage drawPerson(Role role, View view)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    const qreal w = st.figureWidth, h = st.figureHeight;
    QImage img(int(w * 2), int(h * 2), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn on it.
    img.fill(Qt::transparent);
    // Lets the painter count in figure units: 56 by 104 units become 112 by 208 pixels. It has to
    // be set before the painter starts, or the figure would fill only the upper left quarter.
    img.setDevicePixelRatio(2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const Look look = lookOf(role);
    const bool face = view == View::FaceMid || view == View::FaceTurned;
    // Turned figures look to the picture's right (facing) or its left (from behind).
    const qreal turn = view == View::FaceTurned ? 4 : view == View::BackTurned ? -4 : 0;
    // The head moves by half the turn and the face by the whole turn on top of that. For
    // FaceTurned at width 56, cx is 28 and hx 30, and the eyes lie at 29 and 39. The torso stays
    // at cx.
    const qreal cx = w / 2, hx = cx + turn / 2, hy = 24, hr = 14;
    const QColor skin = QColor::fromRgb(st.skin), skinShade = QColor::fromRgb(st.skinShade);
    const QColor dark = QColor::fromRgb(0x1B222B);
    const QColor bodyShade = look.body.darker(118);

    // Legs and shoes.
    fill(p, roundRect(cx - 11, 78, 9, 24, 3), QColor::fromRgb(st.legs));
    fill(p, roundRect(cx + 2, 78, 9, 24, 3), QColor::fromRgb(st.legs));
    // The shoes end at 99 + 5 = 104, the picture's lower edge. The symbols registered below stand
    // on that edge, so a gap under the shoes would make the figure float.
    fill(p, roundRect(cx - 13 + turn / 2, 99, 12, 5, 2.5), dark);
    fill(p, roundRect(cx + 1 + turn / 2, 99, 12, 5, 2.5), dark);

    // A listener's hood lies on the shoulders behind the head.
    if (role == Role::Listener)
        fill(p, roundRect(cx - 17, 32, 34, 18, 9), face ? bodyShade : look.body.darker(110));

    // Arms, then the torso over them.
    fill(p, roundRect(cx - 25, 47, 8, 33, 4), bodyShade);
    fill(p, roundRect(cx + 17, 47, 8, 33, 4), bodyShade);
    // The hands are centred under the 8-wide sleeves, which end at y 80, so half of each circle or
    // more shows below the cloth.
    fill(p, circle(cx - 21, 81, 3.6), skin);
    fill(p, circle(cx + 21, 81, 3.6), skin);
    QPainterPath torso;
    // The torso overlaps each arm by 3 units, so no gap shows at the shoulders.
    torso.addRoundedRect(QRectF(cx - 20, 41, 40, 45), 13, 13);
    fill(p, torso, look.body);
    // Squares off the torso's lower corners: both shapes end at 86, and this one has a radius of 3
    // in place of 13.
    fill(p, roundRect(cx - 20, 78, 40, 8, 3), look.body);

    // Neck.
    fill(p, roundRect(hx - 5, 32, 10, 12, 3), skinShade);

    // Ears behind the head.
    if (face || view == View::BackMid) {
        fill(p, circle(hx - hr + 0.5, hy + 1, 3.2), skinShade);
        fill(p, circle(hx + hr - 0.5, hy + 1, 3.2), skinShade);
    } else {
        // Only BackTurned comes here: the head looks to the left, so just the right ear shows.
        fill(p, circle(hx + hr - 0.5, hy + 1, 3.2), skinShade);
    }
    if (view == View::FaceTurned)
        fill(p, circle(hx - hr + 0.5, hy + 1, 3.2), skinShade);

    // Head and hair.
    fill(p, circle(hx, hy, hr), skin);
    if (face) {
        QPainterPath cap;
        // The first curve runs over the crown from temple to temple; the other two come back along
        // the fringe and end at the start, which closes the shape. The fringe shifts with turn, so
        // the parting follows the face.
        cap.moveTo(hx - hr - 0.5, hy + 1);
        cap.cubicTo(hx - hr - 1, hy - hr - 4, hx + hr + 1, hy - hr - 4, hx + hr + 0.5, hy + 1);
        cap.cubicTo(hx + hr - 2, hy - 6, hx + turn - 2, hy - 9, hx - 4 + turn, hy - 7);
        cap.cubicTo(hx - 8 + turn, hy - 5, hx - hr + 2, hy - 4, hx - hr - 0.5, hy + 1);
        fill(p, cap, look.hair);
        // Eyes and a smile.
        fill(p, circle(hx - 5 + turn, hy + 2, 1.7), dark);
        fill(p, circle(hx + 5 + turn, hy + 2, 1.7), dark);
        QPen smile(dark, 1.4, Qt::SolidLine, Qt::RoundCap);
        p.setPen(smile);
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock, and the
        // last argument is the span, not the end. From 200 over 140 degrees is the lower part of
        // the ellipse, a smile.
        p.drawArc(QRectF(hx - 4 + turn, hy + 3, 8, 6), 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        // An alpha of 90 out of 255 lets the skin show through.
        QColor blush(0xE8, 0x8E, 0x7E, 90);
        fill(p, circle(hx - 8 + turn, hy + 7, 2.6), blush);
        fill(p, circle(hx + 8 + turn, hy + 7, 2.6), blush);
    } else {
        QPainterPath hair;
        // From behind, the hair reaches from hy - 14.6 to hy + 12.6 and the head to hy + 14, so a
        // thin rim of skin stays visible at the bottom.
        hair.addEllipse(QPointF(hx, hy - 1), hr + 0.6, hr - 0.4);
        fill(p, hair, look.hair);
        // The nape shows below the hair.
        fill(p, roundRect(hx - 6, hy + 9, 12, 5, 2.5), skinShade);
        fill(p, circle(hx + 4, hy - 7, 3.5), look.hair.lighter(125));
    }

    // Role details.
    switch (role) {
    case Role::Moderator: {
        const QColor shirt = QColor::fromRgb(0xFFFFFF);
        if (face) {
            // The shirt opening starts at the torso's upper edge, 41, and comes to a point at 60.
            // The tie ends on the same point, so white stays visible on both sides of it.
            QPainterPath v;
            v.moveTo(cx - 8 + turn / 2, 41);
            v.lineTo(cx + 8 + turn / 2, 41);
            v.lineTo(cx + turn / 2, 60);
            v.closeSubpath();
            fill(p, v, shirt);
            QPainterPath tie;
            tie.moveTo(cx - 2 + turn / 2, 43);
            tie.lineTo(cx + 2 + turn / 2, 43);
            tie.lineTo(cx + 3 + turn / 2, 56);
            tie.lineTo(cx + turn / 2, 60);
            tie.lineTo(cx - 3 + turn / 2, 56);
            tie.closeSubpath();
            fill(p, tie, look.accent);
            // A badge on the lapel.
            fill(p, circle(cx - 12 + turn / 2, 54, 2.4), look.accent);
        } else {
            // From behind, the collar shifts with the head while the seam under it stays in the
            // middle of the back.
            fill(p, roundRect(cx - 8 + turn / 2, 39, 16, 5, 2.5), shirt);
            fill(p, roundRect(cx - 1, 48, 2, 36, 1), bodyShade);
        }
        // Headset: a band over the head and, in front, a microphone.
        QPen band(dark, 2.2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(band);
        p.setBrush(Qt::NoBrush);
        // The band runs from 10 to 170 degrees, over the top of the head and 1 unit wider than it
        // on each side.
        p.drawArc(QRectF(hx - hr - 1, hy - hr - 2, 2 * hr + 2, 2 * hr + 4), 10 * 16, 160 * 16);
        p.setPen(Qt::NoPen);
        fill(p, roundRect(hx + hr - 2, hy - 3, 5, 8, 2), dark);
        if (face) {
            QPen boom(dark, 1.6, Qt::SolidLine, Qt::RoundCap);
            p.setPen(boom);
            QPainterPath arm;
            arm.moveTo(hx + hr, hy + 4);
            // The arm starts at the ear cup and ends near the mouth, so only its far end moves
            // with turn. The brush is still NoBrush from the band; with a brush set, drawPath
            // would fill the open curve.
            arm.cubicTo(hx + hr - 1, hy + 11, hx + 6 + turn, hy + 12, hx + 3 + turn, hy + 11);
            p.drawPath(arm);
            p.setPen(Qt::NoPen);
            fill(p, circle(hx + 2.5 + turn, hy + 11, 2), look.accent);
        } else {
            // With the microphone out of sight, the accent colour goes on the ear cup instead.
            fill(p, circle(hx + hr + 0.5, hy + 1, 1.6), look.accent);
        }
        break;
    }
    case Role::Participant: {
        // A crew neck and a band across the chest.
        fill(p, roundRect(hx - 8, 39, 16, 6, 3), look.accent);
        // The band is three pieces at the same height: one on the torso and one on each sleeve,
        // the latter darker like the arms. None of this depends on the view, so it serves front
        // and back alike.
        fill(p, QPainterPath(roundRect(cx - 20, 60, 40, 4, 0)), look.accent);
        fill(p, QPainterPath(roundRect(cx - 25, 60, 8, 4, 0)), look.accent.darker(110));
        fill(p, QPainterPath(roundRect(cx + 17, 60, 8, 4, 0)), look.accent.darker(110));
        break;
    }
    case Role::Listener: {
        if (face) {
            QPen cord(QColor::fromRgb(0xEEF2F6), 1.4, Qt::SolidLine, Qt::RoundCap);
            p.setPen(cord);
            p.drawLine(QPointF(cx - 4 + turn / 2, 44), QPointF(cx - 5 + turn / 2, 56));
            p.drawLine(QPointF(cx + 4 + turn / 2, 44), QPointF(cx + 5 + turn / 2, 56));
            p.setPen(Qt::NoPen);
            // The front pocket, in the sleeves' shade so that it stands out from the torso. It
            // ends at 76, above the torso's lower edge.
            fill(p, roundRect(cx - 11 + turn / 2, 66, 22, 10, 4), bodyShade);
        }
        // Headphones: a band and two ear cups.
        QPen band(look.accent, 2.6, Qt::SolidLine, Qt::RoundCap);
        p.setPen(band);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(hx - hr - 1.5, hy - hr - 2.5, 2 * hr + 3, 2 * hr + 5), 5 * 16, 170 * 16);
        p.setPen(Qt::NoPen);
        const QColor cupColour = look.accent;
        // Follows the same rule as the ears: both cups, except on a head turned away, where only
        // the right one shows.
        if (face || view == View::BackMid) {
            fill(p, roundRect(hx - hr - 4, hy - 4, 7, 11, 3), cupColour);
            fill(p, roundRect(hx + hr - 3, hy - 4, 7, 11, 3), cupColour);
        } else {
            fill(p, roundRect(hx + hr - 3, hy - 4, 7, 11, 3), cupColour);
        }
        if (view == View::FaceTurned)
            fill(p, roundRect(hx - hr - 4, hy - 4, 7, 11, 3), cupColour);
        break;
    }
    }
    // Painting ends before the image is handed over, so no painter is active on it when the caller
    // takes it.
    p.end();
    return img;
}

// The name points to a string literal, which lives as long as the program, so nothing has to own
// it.
struct PictureEntry {
    const char *name;
    Role role;
    View view;
};

// FRONT in a name means the near side of the table, so it maps to a view from behind, and BACK
// maps to a face. The array size has to follow the list: 4 + 3 + 3 = 10. Too many entries would
// not compile, and too few would leave entries with a null name.
const std::array<PictureEntry, 10> &pictureEntries()
{
    static const std::array<PictureEntry, 10> entries{{
        {"PERSON_MOD_FRONT_MID", Role::Moderator, View::BackMid},
        {"PERSON_MOD_FRONT_RIGHT", Role::Moderator, View::BackTurned},
        {"PERSON_MOD_BACK_MID", Role::Moderator, View::FaceMid},
        {"PERSON_MOD_BACK_LEFT", Role::Moderator, View::FaceTurned},
        {"PERSON_PAR_FRONT_MID", Role::Participant, View::BackMid},
        {"PERSON_PAR_FRONT_RIGHT", Role::Participant, View::BackTurned},
        {"PERSON_PAR_BACK_LEFT", Role::Participant, View::FaceTurned},
        {"PERSON_LIS_FRONT_MID", Role::Listener, View::BackMid},
        {"PERSON_LIS_FRONT_RIGHT", Role::Listener, View::BackTurned},
        {"PERSON_LIS_BACK_LEFT", Role::Listener, View::FaceTurned},
    }};
    return entries;
}

// --- the table

struct Seat {
    QPointF feet; // where the figure stands
    QPointF cup;  // the cup's top-left; none for seat 0
};

// Far side figures stand behind the table top, near side ones in front of its edge.
const std::array<Seat, 10> &seatPlaces()
{
    // The index is the seat number that makeTable puts into the part names, so the order must
    // stay. Places count from the middle of the table top, with y downwards. A far cup stands
    // straight in front of its figure: seat 1 has -105.5 + 9.5 = -96. Near cups stand 26 or 28 to
    // the side: seat 2 has 68.5 + 9.5 = 78 against 104.
    static const std::array<Seat, 10> seats{{
        {{0, -22}, {}},
        {{-96, -22}, {-105.5, -67}},
        {{104, 152}, {68.5, 34}},
        {{-104, 152}, {-87.5, 34}},
        {{96, -22}, {86.5, -67}},
        {{196, 152}, {160.5, 34}},
        {{-186, -22}, {-195.5, -67}},
        {{-196, 152}, {-179.5, 34}},
        {{186, -22}, {176.5, -67}},
        {{0, 152}, {18.5, 34}},
    }};
    return seats;
}

DisplayNode *makeTableArt()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    const qreal hw = st.tableHalfWidth, hd = st.tableHalfDepth, e = st.tableEdge;
    auto *art = new DisplayNode(QStringLiteral("mcArt"));
    // The table top takes the pointer, so that it keeps presses from the hidden bodies of far-side figures.
    // Redrawn only when it changes, not at every step of the scene's slide.
    art->setCacheAsBitmap(true);
    Graphics &g = art->graphics();
    // Shadow on the floor, legs, the edge, then the top with a soft inner highlight.
    g.beginFill(st.tableShadow, st.tableShadowAlpha);
    // The corner width equals the height, which makes the ends half circles; the table's other
    // ovals are drawn the same way.
    g.drawRoundRect(-hw - 6, -hd + 34, 2 * hw + 12, 2 * hd + 30, 2 * hd + 30);
    g.endFill();
    g.beginFill(st.tableLeg);
    // Both legs stand 40 in from the ends: the right one starts at hw - 52 and is 12 wide.
    for (qreal x : {-hw + 40, hw - 52})
        g.drawRoundRect(x, hd - 6, 12, 46, 4);
    g.endFill();
    g.beginFill(st.tableEdgeColour);
    // The same oval as the top, moved down by e. The top then covers all but a strip along the
    // lower side, which reads as the table's thickness.
    g.drawRoundRect(-hw, -hd + e, 2 * hw, 2 * hd, 2 * hd);
    g.endFill();
    g.beginFill(st.tableTop);
    g.drawRoundRect(-hw, -hd, 2 * hw, 2 * hd, 2 * hd);
    g.endFill();
    g.beginFill(st.tableTopLight);
    // This oval is inset by 16 and 12, the next one by 22 and 18 in the top's own colour, so only
    // a light ring 6 wide remains.
    g.drawRoundRect(-hw + 16, -hd + 12, 2 * hw - 32, 2 * hd - 24, 2 * hd - 24);
    g.endFill();
    g.beginFill(st.tableTop);
    g.drawRoundRect(-hw + 22, -hd + 18, 2 * hw - 44, 2 * hd - 36, 2 * hd - 36);
    g.endFill();
    return art;
}

void drawCup(DisplayNode &node, int frame)
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    // Frame 2 is "back", the second name given to setFrames in makeCup.
    const bool back = frame == 2;
    Graphics &g = node.graphics();
    g.clear();
    // Saucer, body, rim and handle; the far side's cups sit on a darker saucer.
    g.beginFill(st.cupRim, back ? 0.55 : 0.35);
    g.drawEllipse(0, 17, 19, 5);
    g.endFill();
    g.lineStyle(2, st.cupBody);
    // The handle comes before the body, which reaches to x 16 and so covers the handle's ends at
    // 15.5.
    g.moveTo(15.5, 7);
    g.curveTo(20, 8, 15.5, 15);
    g.lineStyle();
    g.beginFill(back ? st.cupBack : st.cupBody);
    g.drawRoundRectComplex(3, 3, 13, 16, 1, 1, 5, 5);
    g.endFill();
    g.beginFill(st.cupRim);
    g.drawEllipse(3, 1.5, 13, 3.5);
    g.endFill();
    // The drink, an ellipse small enough to leave the rim visible around it.
    g.beginFill(0x6B4A33);
    g.drawEllipse(4.5, 2.2, 10, 2.2);
    g.endFill();
}

DisplayNode *makeCup()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    auto *root = new DisplayNode;
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    auto *smoke = new DisplayNode(QStringLiteral("mcSmoke"), inside);
    smoke->setMouseEnabled(false);
    // The steam rises and fades as one image.
    smoke->setCacheAsBitmap(true);
    {
        Graphics &g = smoke->graphics();
        g.lineStyle(2.2, st.steam, 0.9);
        // Two wisps above the cup, at negative y. Each is made of two curves that bend left and
        // then right; the right one is taller, up to -22.
        g.moveTo(7, -1);
        g.curveTo(4, -6, 7, -10);
        g.curveTo(10, -14, 7, -19);
        g.moveTo(12.5, -2);
        g.curveTo(9.5, -7, 12.5, -11);
        g.curveTo(15.5, -15, 12.5, -22);
        g.lineStyle();
    }
    auto *cup = new DisplayNode(QStringLiteral("mcCup"), inside);
    cup->setFrames({QStringLiteral("front"), QStringLiteral("back")}, drawCup);
    cup->setCacheAsBitmap(true);
    auto *num = new TextNode(QStringLiteral("txtNum"), inside);
    num->setFont(st.cupNumberFont());
    num->setColor(QColor::fromRgb(st.cupNumber));
    num->setMouseEnabled(false);
    num->setAutoSize(TextNode::AutoSize::None);
    num->setAlignment(Qt::AlignHCenter);
    num->setWidth(25);
    num->setHeight(16);
    // The cup is 19 wide, so its middle is 9.5; a field of 25 centred there starts at -3. With a
    // fixed width and centred text, a new number stays in the middle without being placed again.
    num->setPos(9.5 - 12.5, 5 - TextNode::Gutter);
    num->setText(QStringLiteral("1"));
    return root;
}

DisplayNode *makeTable()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    auto *root = new DisplayNode;
    root->addChild(makeTableArt());
    // A marker for each seat, seat 0 included. Its origin is the point where a figure's feet go,
    // and it takes no pointer input.
    for (int i = 0; i < int(seatPlaces().size()); ++i) {
        auto *marker = new DisplayNode(QStringLiteral("mc%1").arg(i), root);
        marker->setMouseEnabled(false);
        marker->graphics().beginFill(Style::Slate400, 0.6);
        marker->graphics().drawCircle(0, 0, 3);
        marker->graphics().endFill();
        marker->setPos(seatPlaces()[i].feet);
    }
    // Starts at 1 because seat 0 has no cup: its empty entry would put one at the middle of the
    // table.
    for (int i = 1; i < int(seatPlaces().size()); ++i) {
        // Without the cup symbol the table is still built, but has no mcCup parts at all, not even
        // empty ones.
        if (DisplayNode *cup = lib.create(QStringLiteral("ConferencePersonNum"))) {
            cup->setName(QStringLiteral("mcCup%1").arg(i));
            cup->setPos(seatPlaces()[i].cup);
            // The path leads through mcInside to the text. If the cup has no such text part, it
            // keeps its default number.
            if (auto *num = cup->partAs<TextNode>(QStringLiteral("mcInside.txtNum")))
                num->setText(QString::number(i));
            root->addChild(cup);
        }
    }
    return root;
}

DisplayNode *makePerson()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    auto *root = new DisplayNode;
    // The shadow stays on the floor while the pictures hop.
    auto *shadow = new DisplayNode(QStringLiteral("mcShadow"), root);
    shadow->setMouseEnabled(false);
    shadow->graphics().beginFill(st.tableShadow, 0.18);
    // Centred on the origin, where the feet stand: at a figure width of 56 it reaches from -22.4
    // to 22.4 and 4 above and below the floor point.
    shadow->graphics().drawEllipse(-st.figureWidth * 0.4, -4, st.figureWidth * 0.8, 8);
    shadow->graphics().endFill();
    shadow->setCacheAsBitmap(true);
    // The pictures are drawn at twice the size: scaled down once into the cached image, not at every hop.
    auto *skin = new DisplayNode(QStringLiteral("mcSkin"), root);
    skin->setCacheAsBitmap(true);
    return root;
}

// --- the room strip

void drawPlant(Graphics &g, qreal x, qreal floorY, qreal scale)
{
    // x is the plant's middle and floorY the bottom of its pot. The pot comes last and hides the
    // lower ends of the leaves, which reach 6 to 8 units below its top at scale 1. The pot's
    // corners do not scale.
    const QRgb leaf = 0x3E9E6A, leafDark = 0x2F7E54, pot = 0x3A4654;
    g.beginFill(leafDark);
    g.drawEllipse(x - 22 * scale, floorY - 92 * scale, 26 * scale, 60 * scale);
    g.drawEllipse(x - 2 * scale, floorY - 100 * scale, 26 * scale, 66 * scale);
    g.endFill();
    g.beginFill(leaf);
    g.drawEllipse(x - 12 * scale, floorY - 112 * scale, 24 * scale, 78 * scale);
    g.endFill();
    g.beginFill(pot);
    g.drawRoundRectComplex(x - 16 * scale, floorY - 40 * scale, 32 * scale, 40 * scale, 3, 3, 8, 8);
    g.endFill();
}

void drawPendant(Graphics &g, qreal x, qreal ceilingY, qreal drop)
{
    g.lineStyle(1.5, 0x6B7A8C);
    g.moveTo(x, ceilingY);
    g.lineTo(x, ceilingY + drop);
    g.lineStyle();
    g.beginFill(0x28323F);
    g.drawRoundRectComplex(x - 18, ceilingY + drop, 36, 14, 18, 18, 2, 2);
    g.endFill();
    g.beginFill(0xFFE9A8, 0.9);
    // The light starts 11 below the top of a shade 14 high and is 6 high itself, so its lower half
    // sticks out under the shade.
    g.drawEllipse(x - 8, ceilingY + drop + 11, 16, 6);
    g.endFill();
}

DisplayNode *makeRoom()
{
    const ConferenceTableStyle &st = conferenceTableStyle();
    const qreal w = st.roomWidth, h = st.roomHeight, entry = st.entryWidth;
    // The y at which each floor begins. Walls, skirtings, plants and benches are placed from
    // these, so a change moves them along; the clock and the windows have their own heights.
    const qreal lobbyFloor = 330, roomFloor = 168;
    auto *root = new DisplayNode;
    // The picture is scenery: neither it nor its children take the pointer, and it is cached as
    // one image.
    root->setMouseEnabled(false);
    root->setMouseChildren(false);
    root->setCacheAsBitmap(true);
    auto *bg = new DisplayNode(QStringLiteral("mcRoom"), root);
    bg->setMouseEnabled(false);
    Graphics &g = bg->graphics();

    // The lobby: a wall, a floor, a glass double door between plants, benches and lights.
    g.beginVerticalGradientFill({0x2B3645, 0x354252}, {1, 1}, {0, 255}, 0, lobbyFloor);
    g.drawRect(0, 0, entry, lobbyFloor);
    g.endFill();
    // The last two values are the top and the height of the colour run, so they have to match the
    // rectangle that is filled next.
    g.beginVerticalGradientFill({0x4A5868, 0x3A4654}, {1, 1}, {0, 255}, lobbyFloor, h - lobbyFloor);
    g.drawRect(0, lobbyFloor, entry, h - lobbyFloor);
    g.endFill();
    g.beginFill(0x1E2631);
    g.drawRect(0, lobbyFloor - 6, entry, 6);
    g.endFill();
    // Floor tiles.
    g.lineStyle(1, 0x56667A, 0.5);
    for (qreal x = -200; x < entry + 200; x += 110) {
        // Makes the tile lines spread towards the viewer: at the far edge they have 45 percent of
        // their distance from the middle. With an entry of 800, the line for x -200 starts at 130.
        // Lines that run past the lobby on the right are painted over by the room's floor, so the
        // lobby has to be drawn first.
        g.moveTo(entry / 2 + (x - entry / 2) * 0.45, lobbyFloor);
        g.lineTo(x, h);
    }
    g.lineStyle();
    // The door.
    const qreal doorX = 330, doorW = 150, doorTop = 120;
    g.beginFill(0x1E2631);
    // The frame is 10 larger than the door at the sides and the top, and ends at lobbyFloor - 6
    // like the glass, just above the skirting.
    g.drawRoundRectComplex(doorX - 10, doorTop - 10, doorW + 20, lobbyFloor - doorTop + 4, 6, 6, 0, 0);
    g.endFill();
    g.beginVerticalGradientFill({0x7FB6E8, 0x5C8FC4}, {0.85, 0.85}, {0, 255}, doorTop, lobbyFloor - doorTop);
    // Two leaves of 73, from 330 to 403 and from 407 to 480; the dark frame shows through the gap
    // of 4 as the middle post.
    g.drawRect(doorX, doorTop, doorW / 2 - 2, lobbyFloor - doorTop - 6);
    g.drawRect(doorX + doorW / 2 + 2, doorTop, doorW / 2 - 2, lobbyFloor - doorTop - 6);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.25);
    g.drawRect(doorX + 12, doorTop + 10, 10, lobbyFloor - doorTop - 40);
    g.drawRect(doorX + doorW / 2 + 14, doorTop + 10, 10, lobbyFloor - doorTop - 40);
    g.endFill();
    g.beginFill(0xEEF2F6);
    // The handles keep 6 from the door's middle on each side.
    g.drawRoundRect(doorX + doorW / 2 - 12, doorTop + 95, 6, 30, 3);
    g.drawRoundRect(doorX + doorW / 2 + 6, doorTop + 95, 6, 30, 3);
    g.endFill();
    // A green light over the door: the room is open.
    g.beginFill(Style::Green);
    g.drawRoundRect(doorX + doorW / 2 - 30, doorTop - 44, 60, 18, 9);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.85);
    // The dot's middle is doorTop - 44 + 9, the middle of the 18-high sign.
    g.drawCircle(doorX + doorW / 2, doorTop - 35, 4);
    g.endFill();
    drawPlant(g, 250, lobbyFloor + 4, 1.0);
    drawPlant(g, 560, lobbyFloor + 4, 1.0);
    drawPendant(g, 180, 0, 60);
    drawPendant(g, 630, 0, 60);
    // Benches.
    for (qreal x : {60.0, 660.0}) {
        g.beginFill(0x1E2631);
        g.drawRoundRect(x + 10, lobbyFloor + 30, 8, 34, 3);
        g.drawRoundRect(x + 122, lobbyFloor + 30, 8, 34, 3);
        g.endFill();
        g.beginFill(0x6B7A8C);
        // Drawn after the legs, whose upper 4 pixels it covers. The legs stand 10 in from both
        // ends.
        g.drawRoundRect(x, lobbyFloor + 18, 140, 16, 8);
        g.endFill();
    }
    // A wall clock.
    g.beginFill(0xEEF2F6);
    g.drawCircle(120, 150, 26);
    g.endFill();
    g.lineStyle(3, 0x28323F);
    g.moveTo(120, 150);
    g.lineTo(120, 132);
    g.moveTo(120, 150);
    g.lineTo(133, 156);
    g.lineStyle();

    // The room: a pale wall with a wide window, a warm floor and a rug under the table.
    g.beginVerticalGradientFill({0xEEF2F6, 0xE1E7EE}, {1, 1}, {0, 255}, 0, roomFloor);
    g.drawRect(entry, 0, w - entry, roomFloor);
    g.endFill();
    g.beginVerticalGradientFill({0xC9D3DE, 0xB4C0CD}, {1, 1}, {0, 255}, roomFloor, h - roomFloor);
    // Opaque from entry onwards, so it also covers the ends of the lobby's tile lines.
    g.drawRect(entry, roomFloor, w - entry, h - roomFloor);
    g.endFill();
    g.beginFill(0x9AA7B5);
    g.drawRect(entry, roomFloor - 5, w - entry, 5);
    g.endFill();
    // Window with a city skyline.
    const qreal winX = entry + 40, winW = w - entry - 80, winY = 22, winH = 112;
    g.beginFill(0x28323F);
    g.drawRoundRect(winX - 6, winY - 6, winW + 12, winH + 12, 8);
    g.endFill();
    g.beginVerticalGradientFill({0x8EC5F2, 0xCFE6F8}, {1, 1}, {0, 255}, winY, winH);
    g.drawRect(winX, winY, winW, winH);
    g.endFill();
    g.beginFill(0x9FB3C8);
    // Each row holds the distance from the window's left side, the width and the height. The
    // towers stand on the window's lower edge, and the tallest, 96, fits into the 112.
    const qreal towers[][3] = {{0, 40, 60},   {44, 30, 84},  {78, 52, 46},  {136, 26, 96},
                               {168, 44, 66}, {218, 34, 88}, {258, 58, 52}, {322, 28, 78},
                               {356, 40, 62}, {400, 30, 92}, {436, 36, 58}};
    // A tower that would cross the window's right side is left out, not cut. With a window of 460,
    // the one at 400 stays (430) and the last one is dropped (472).
    for (const auto &t : towers)
        if (t[0] + t[1] <= winW)
            g.drawRect(winX + t[0], winY + winH - t[2], t[1], t[2]);
    g.endFill();
    g.beginFill(0x28323F);
    // Two bars, centred on the thirds of the window and drawn over the skyline: in a window of 300
    // they cover 98 to 102 and 198 to 202.
    for (int i = 1; i < 3; ++i)
        g.drawRect(winX + winW * i / 3 - 2, winY, 4, winH);
    g.endFill();
    // Rug under the table.
    const QPointF t = st.tableInRoom;
    g.beginFill(0x8FA0B3, 0.55);
    // The rug is placed from tableInRoom, while the panel places the table symbol with its own
    // tableX and tableY, so the two have to agree. The pale line below runs 15 inside the rug at
    // the sides and 10 at the top and bottom.
    g.drawRoundRect(t.x() - 275, t.y() - 104, 550, 230, 230);
    g.endFill();
    g.lineStyle(2, 0xEEF2F6, 0.5);
    g.drawRoundRect(t.x() - 260, t.y() - 94, 520, 210, 210);
    g.lineStyle();
    // At scale 0.9 the leaves reach about 22 to the side, so with 28 to the edge both plants stay
    // inside the room.
    drawPlant(g, entry + 28, roomFloor + 26, 0.9);
    drawPlant(g, w - 28, roomFloor + 26, 0.9);
    // The room's door frame, seen from the lobby.
    g.beginFill(0x1E2631);
    // Takes the last 8 pixels of the lobby and is drawn at the end, over the walls and floor.
    g.drawRect(entry - 8, 0, 8, h);
    g.endFill();
    return root;
}
} // namespace

// These are the names that bitmap() knows, in the order of pictureEntries(). The registration
// below loops over them, so a new entry becomes a symbol without further change.
QStringList ConferenceTableSymbols::personBitmaps()
{
    QStringList names;
    for (const PictureEntry &entry : pictureEntries())
        names.append(QString::fromLatin1(entry.name));
    return names;
}

// A picture is drawn on the first request and kept until the program ends. QImage shares its
// pixels, so the copies handed out are cheap, and changing one leaves the kept picture as it was.
// The hash has no lock, so calls belong on one thread.
QImage ConferenceTableSymbols::bitmap(const QString &name)
{
    static QHash<QString, QImage> drawn;
    if (auto it = drawn.constFind(name); it != drawn.constEnd())
        return *it;
    for (const PictureEntry &entry : pictureEntries())
        if (name == QLatin1String(entry.name)) {
            const QImage img = drawPerson(entry.role, entry.view);
            drawn.insert(name, img);
            return img;
        }
    // An unknown name gives a null image and is not remembered.
    return {};
}

void AssetSymbols::registerConferenceTable()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("ConferencePersonNum"), makeCup);
    lib.registerSymbol(QStringLiteral("ConferenceTable"), makeTable);
    lib.registerSymbol(QStringLiteral("Person"), makePerson);
    lib.registerSymbol(QStringLiteral("ConferenceRoom"), makeRoom);
    // The function captures the name by value because it runs after the loop has ended. The
    // picture is drawn only when a symbol or a caller of bitmap() first needs it.
    for (const QString &name : ConferenceTableSymbols::personBitmaps())
        lib.registerSymbol(name, [name] {
            auto *root = new DisplayNode;
            const QImage img = ConferenceTableSymbols::bitmap(name);
            auto *picture = new BitmapNode(img, {}, root);
            picture->setSmoothing(true);
            // Puts the middle of the lower edge on the origin: a figure of 56 by 104 goes to -28,
            // -104. The device-independent size is needed here, since the plain pixel size is
            // twice as large.
            picture->setPos(-img.deviceIndependentSize().width() / 2, -img.deviceIndependentSize().height());
            root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
            return root;
        });
}
