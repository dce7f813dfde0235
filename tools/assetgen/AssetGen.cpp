// assetgen: draws the core bitmaps (logos, backgrounds, splash screens, list icons) into
// src/assets/core/. Run it after changing a drawing and commit the PNGs it writes:
//   assetgen <repo>/src/assets/core
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

// Same values as the theme document.
const QColor SLATE_DEEP(0x141a21);
// A plain 0xRRGGBB value is enough: this QColor constructor ignores the alpha byte, so these
// colours are fully opaque.
const QColor SLATE(0x1e2530);
const QColor SLATE_CARD(0x2b3440);
const QColor TEXT(0xe8edf2);
const QColor TEXT_LIGHT(0x9aa7b4);
const QColor ACCENT(0x4fb3e8);
const QColor GREEN(0x3dbe6b);
const QColor RED(0xe5484d);
const QColor AMBER(0xf0b429);
// The list icons sit on the white rows of the grids.
const QColor PANEL(0xffffff);
const QColor PANEL_TEXT(0x1e2631);
const QColor PANEL_MUTED(0x7a8797);
const QColor PANEL_ACCENT(0x2d7fd3);

QString g_dir;
// Starts true and only ever drops to false, so one failed write doesn't stop the remaining images
// but still decides the exit code.
bool g_ok = true;

// The name is a path below g_dir, such as images/logo.png. QImage doesn't create folders, so main
// must set g_dir and make both subfolders before the first call.
void save(const QString &name, const QImage &img)
{
    const QString file = g_dir + QLatin1Char('/') + name;
    if (!img.save(file, "PNG")) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(file));
        g_ok = false;
    }
}

QImage canvas(int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the parts that draw leaves
    // untouched would contain garbage instead of being see-through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    return img;
}

// The symbol: a rounded badge with a handset-like arc and two signal waves.
void drawSymbol(QPainter &p, const QRectF &r)
{
    // Each measure below is a fraction of the width, so r should be square; in a taller or wider
    // one the dot and waves would drift from their place in the badge.
    const qreal s = r.width();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, GREEN.lighter(115));
    g.setColorAt(1, GREEN.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, s * 0.24, s * 0.24);

    QPen pen(TEXT, s * 0.09, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c(r.left() + s * 0.36, r.top() + s * 0.64);
    p.drawEllipse(c, s * 0.07, s * 0.07);
    for (int i = 1; i <= 2; ++i) {
        // The radii are 0.31 and 0.46 of the width. From the centre at (0.36, 0.64) the outer wave
        // reaches 0.82 across and 0.18 from the top, and half the pen adds 0.045, which keeps it
        // inside the badge.
        const qreal rad = s * (0.16 + 0.15 * i);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this is the upper right quarter of the circle.
        p.drawArc(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), 0 * 16, 90 * 16);
    }
}

void drawWordmark(QPainter &p, const QRectF &r, const QColor &colour, bool withSymbol)
{
    qreal x = r.left();
    if (withSymbol) {
        const qreal s = r.height();
        drawSymbol(p, QRectF(x, r.top(), s, s));
        // The symbol is as wide as the line is high, and a quarter of that is left as a gap. At a
        // height of 40 the text starts 50 from the left edge.
        x += s * 1.25;
    }
    // If this family isn't installed Qt substitutes another, so the same code can give different
    // lettering on another machine.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // Sizing in pixels ties the text to the bitmap and not to the screen's DPI: a 44 high logo
    // leaves 40 after its margins, which gives 25 pixels.
    f.setPixelSize(qRound(r.height() * 0.62));
    f.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("ZDRVX"));
}

QImage logo(int w, int h, const QColor &colour, bool withSymbol)
{
    return canvas(w, h,
                  [&](QPainter &p) { drawWordmark(p, QRectF(2, 2, w - 4, h - 4), colour, withSymbol); });
}

QImage background(int w, int h)
{
    // No transparent fill is needed here: the format has no alpha and the first gradient covers
    // every pixel.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, SLATE);
    g.setColorAt(1, SLATE_DEEP);
    p.fillRect(img.rect(), g);
    // A faint glow at the top left keeps the large surface from looking flat.
    QRadialGradient glow(QPointF(w * 0.2, h * 0.1), w * 0.6);
    QColor a = ACCENT;
    // About a tenth of full opacity. Beyond the radius the last stop continues, so the rest of the
    // surface keeps the plain gradient.
    a.setAlpha(26);
    glow.setColorAt(0, a);
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(img.rect(), glow);
    return img;
}

QImage splash(int w, int h)
{
    QImage img = background(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Taking the shorter side gives both orientations the same wordmark: 768 yields about 84 by
    // 389, centred either way.
    const qreal lh = qMin(w, h) * 0.11;
    const qreal lw = lh * 4.6;
    drawWordmark(p, QRectF((w - lw) / 2, (h - lh) / 2, lw, lh), TEXT, true);
    return img;
}

enum class Kind { Voicemail, Recording, Fax, Sms };
enum class State { New, Old, Del };

// The coordinates are fixed for the 22 by 22 canvas of mailboxIcon and don't scale. The pen and
// brush are left changed, so a caller that draws afterwards must set its own.
void drawGlyph(QPainter &p, Kind kind, const QColor &c)
{
    QPen pen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Kind::Voicemail: // two reels joined at the bottom
        p.drawEllipse(QPointF(6.5, 10), 3, 3);
        p.drawEllipse(QPointF(15.5, 10), 3, 3);
        p.drawLine(QPointF(6.5, 13), QPointF(15.5, 13));
        break;
    case Kind::Recording: // a filled dot in a ring
        p.drawEllipse(QPointF(11, 11), 6.5, 6.5);
        // The brush is set only after the ring is drawn, otherwise the ring would be filled too
        // and hide the dot.
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(11, 11), 3.5, 3.5);
        break;
    case Kind::Fax: // a page with a folded corner and lines
    {
        QPainterPath page;
        page.moveTo(5, 3);
        page.lineTo(13, 3);
        page.lineTo(17, 7);
        page.lineTo(17, 19);
        page.lineTo(5, 19);
        page.closeSubpath();
        p.drawPath(page);
        p.drawLine(QPointF(8, 11), QPointF(14, 11));
        p.drawLine(QPointF(8, 15), QPointF(14, 15));
        break;
    }
    case Kind::Sms: // a speech bubble
    {
        QPainterPath b;
        b.addRoundedRect(QRectF(3, 4, 16, 11), 3, 3);
        p.drawPath(b);
        p.drawLine(QPointF(7, 15), QPointF(6, 19));
        p.drawLine(QPointF(6, 19), QPointF(11, 15));
        break;
    }
    }
}

QImage mailboxIcon(Kind kind, State state)
{
    return canvas(22, 22, [&](QPainter &p) {
        // Unread stands out in the text colour, read is muted, deleted fainter still.
        const QColor c = state == State::New ? PANEL_TEXT : PANEL_MUTED;
        if (state == State::Del)
            p.setOpacity(0.5);
        drawGlyph(p, kind, c);
        // Only the glyph is faded; the strike-through must be drawn at full strength.
        p.setOpacity(1);
        if (state == State::New) { // unread: a green dot at the top right
            // The outline in the row colour separates the dot from the glyph beneath it. Radius
            // 3.4 plus half the pen is 4, so around (18, 4) the dot just touches the top and right
            // edges of the canvas.
            p.setPen(QPen(PANEL, 1.2));
            p.setBrush(GREEN);
            p.drawEllipse(QPointF(18, 4), 3.4, 3.4);
        } else if (state == State::Del) { // deleted: struck through in red
            p.setPen(QPen(RED, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 19), QPointF(19, 3));
        }
    });
}

QImage directionIcon(bool outbound)
{
    return canvas(22, 22, [&](QPainter &p) {
        const QColor c = outbound ? GREEN : PANEL_ACCENT;
        QPen pen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // Outbound points up and right, inbound down and left.
        const QPointF from = outbound ? QPointF(5, 17) : QPointF(17, 5);
        const QPointF to = outbound ? QPointF(17, 5) : QPointF(5, 17);
        p.drawLine(from, to);
        // Both strokes of the head run back from the tip. Outbound, they go from (17, 5) to (9, 5)
        // and (17, 13); inbound, from (5, 17) to (13, 17) and (5, 9).
        p.drawLine(to, to + QPointF(outbound ? -8 : 8, 0));
        p.drawLine(to, to + QPointF(0, outbound ? 8 : -8));
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin on construction.
    // With this one the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, because that removes Qt's own options from
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <src/assets/core>\n");
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_dir + QStringLiteral("/images"));
    QDir().mkpath(g_dir + QStringLiteral("/icons"));

    save(QStringLiteral("images/logo.png"), logo(200, 44, TEXT, true));
    save(QStringLiteral("images/logo-big.png"), logo(360, 80, TEXT, true));
    save(QStringLiteral("images/logo-mini.png"), logo(120, 28, TEXT, true));
    save(QStringLiteral("images/logo-mini-osx.png"), logo(120, 28, TEXT, false));
    save(QStringLiteral("images/logo-tiny.png"), logo(72, 18, TEXT, false));
    save(QStringLiteral("images/logo-abr.png"), logo(96, 26, TEXT_LIGHT, true));
    save(QStringLiteral("images/logo-sym.png"),
         canvas(40, 40, [](QPainter &p) { drawSymbol(p, QRectF(2, 2, 36, 36)); }));
    save(QStringLiteral("images/mainbg.png"), background(1024, 768));
    save(QStringLiteral("images/Splash_Landscape.png"), splash(1024, 768));
    save(QStringLiteral("images/Splash_Portrait.png"), splash(768, 1024));

    const struct {
        const char *name;
        Kind kind;
    } kinds[] = {{"VM", Kind::Voicemail}, {"Rec", Kind::Recording}, {"Fax", Kind::Fax}, {"SMS", Kind::Sms}};
    const struct {
        const char *name;
        State state;
    } states[] = {{"New", State::New}, {"Old", State::Old}, {"Del", State::Del}};
    // Pairs each kind with each state, giving twelve files such as MB_Icon_VM_New.png.
    for (const auto &k : kinds)
        for (const auto &s : states)
            save(QStringLiteral("icons/MB_Icon_%1_%2.png").arg(QLatin1String(k.name), QLatin1String(s.name)),
                 mailboxIcon(k.kind, s.state));
    save(QStringLiteral("icons/CH_Icon_Outbound.png"), directionIcon(true));
    save(QStringLiteral("icons/CH_Icon_Inbound.png"), directionIcon(false));
    // 1 means at least one image couldn't be written, as distinct from 2 for wrong usage.
    return g_ok ? 0 : 1;
}
