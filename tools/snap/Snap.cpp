// snap: renders drawn symbols or a small scripted scene to PNG, offscreen.
//   snap --gallery DIR                      one picture per symbol and frame label
//   snap --symbol NAME [--frame L] -o FILE  one symbol
//   snap --scene FILE -o FILE               a scene script, one command a line:
//        stage W H [#rrggbb]
//        symbol NAME X Y [FRAME...]
//        text X Y SIZE #rrggbb TEXT...

#include "GalleryStates.h"

#include "assets/Style.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <set>

namespace {
// Walks the whole tree, since parts inside a symbol can have frames of their own. The set merges a
// label that several parts share, so each label gives one picture.
void collectLabels(const DisplayNode *n, std::set<QString> &out)
{
    for (const QString &l : n->frameLabels())
        if (!l.isEmpty())
            out.insert(l);
    for (const DisplayNode *c : n->children())
        collectLabels(c, out);
}

// Shows one look everywhere in the symbol: every part that has the frame goes to it.
void applyFrame(DisplayNode *n, const QString &label)
{
    // A part without the label keeps its present frame and visibility, but its children are still
    // visited. A part that has it is also made visible, as it may have been hidden until then.
    if (n->hasFrame(label)) {
        n->gotoFrame(label);
        n->setVisible(true);
    }
    for (DisplayNode *c : n->children())
        applyFrame(c, label);
}

// An unknown name gives a null image, which save() turns into an error, so callers need no check
// of their own.
QImage renderSymbol(const QString &name, const QString &frame)
{
    DisplayNode *sym = SymbolLibrary::getInstance().create(name);
    if (!sym)
        return {};
    if (!frame.isEmpty())
        applyFrame(sym, frame);
    // Measured after the frame is applied, since another frame can change the extent of the
    // drawing.
    const QRectF b = sym->contentBounds();
    const int margin = 24;
    // Sizes are rounded up so that no partly covered pixel is cut: a width of 50.2 becomes 51 + 48
    // = 99.
    Stage stage(int(std::ceil(b.width())) + 2 * margin, int(std::ceil(b.height())) + 2 * margin);
    // A drawing made to sit on a light panel names that panel's colour, so the gallery shows it there.
    const QVariant backdrop = sym->property("galleryBackground");
    stage.setBackground(backdrop.isValid() ? backdrop.value<QColor>() : QColor::fromRgb(Style::Slate900));
    stage.root()->addChild(sym);
    // A drawing need not begin at its own origin, so it is shifted until its top left corner lies
    // on the margin: with left at -10, x is 24 + 10 = 34. Rounding keeps it on whole pixels.
    sym->setPos(std::round(margin - b.left()), std::round(margin - b.top()));
    return stage.render();
}

// Paths written go to standard output and failures to standard error, so the output can be read as
// a list of the pictures made. A null image fails before the file is touched.
bool save(const QImage &img, const QString &path)
{
    if (img.isNull() || !img.save(path, "PNG")) {
        QTextStream(stderr) << "snap: cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

// One failed picture does not stop the run: the rest are still written, and the exit code is 1 if
// at least one failed.
int runGallery(const QString &dir)
{
    QDir().mkpath(dir);
    bool ok = true;
    for (const QString &name : SymbolLibrary::getInstance().names()) {
        // The &= operator does not short-circuit, so save() runs even after an earlier failure; ok
        // && save(...) would skip it.
        ok &= save(renderSymbol(name, {}), QDir(dir).filePath(name + QStringLiteral(".png")));
        // This second copy is only read for its labels and is deleted at the end of the pass.
        // renderSymbol() makes a fresh symbol for each picture, so frames set for one do not show
        // in the next.
        std::unique_ptr<DisplayNode> probe(SymbolLibrary::getInstance().create(name));
        std::set<QString> labels;
        collectLabels(probe.get(), labels);
        for (const QString &l : labels)
            ok &= save(renderSymbol(name, l), QDir(dir).filePath(name + u'-' + l + QStringLiteral(".png")));
    }
    // The views in the states their code brings about.
    for (const GalleryState &state : galleryStates())
        ok &= save(state.render(), QDir(dir).filePath(state.name + QStringLiteral(".png")));
    return ok ? 0 : 1;
}

// Commands run in file order on one stage and the picture is saved once at the end. The first line
// that cannot be done ends the run with 1, and no picture is written.
int runScene(const QString &file, const QString &out)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream(stderr) << "snap: cannot read " << file << "\n";
        return 1;
    }
    // This size and colour hold for a script without a stage line.
    std::unique_ptr<Stage> stage = std::make_unique<Stage>(1024, 768);
    stage->setBackground(QColor::fromRgb(Style::Slate900));
    int lineNo = 0;
    QTextStream in(&f);
    while (!in.atEnd()) {
        ++lineNo;
        const QString line = in.readLine().trimmed();
        // Only a # at the start of the line marks a remark, so the colours later in a command are
        // unaffected.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Runs of spaces count as one, and since the trimmed line is not empty, w[0] is there to
        // read.
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        bool ok = true;
        // The word counts guard the indexes used in each branch; a known command with too few
        // words falls through to the last else and is reported like an unknown one.
        if (w[0] == u"stage" && w.size() >= 3) {
            stage->setSize(w[1].toInt(), w[2].toInt());
            if (w.size() >= 4)
                stage->setBackground(QColor::fromString(w[3]));
        } else if (w[0] == u"symbol" && w.size() >= 4) {
            DisplayNode *n = SymbolLibrary::getInstance().create(w[1]);
            ok = n != nullptr;
            if (n) {
                stage->root()->addChild(n);
                n->setPos(w[2].toDouble(), w[3].toDouble());
                // Words from the fifth on are frame labels, applied in turn; where a part has
                // several of them, the last one stands.
                for (int i = 4; i < w.size(); ++i)
                    applyFrame(n, w[i]);
            }
        } else if (w[0] == u"text" && w.size() >= 6) {
            auto *t = new TextNode({}, stage->root());
            t->setFont(Style::font(w[3].toInt()));
            t->setColor(QColor::fromString(w[4]));
            t->setAutoSize(TextNode::AutoSize::Left);
            // The text was split with the rest, so it is joined again with single spaces: in "text
            // 10 20 14 #ffffff Hello world" the words from index 5 give "Hello world", and wider
            // gaps in the script shrink to one space.
            t->setText(w.mid(5).join(u' '));
            t->setPos(w[1].toDouble(), w[2].toDouble());
        } else {
            ok = false;
        }
        if (!ok) {
            QTextStream(stderr) << file << ":" << lineNo << ": cannot do: " << line << "\n";
            return 1;
        }
    }
    return save(stage->render(), out) ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is being built, so this has to come first. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Renders drawn symbols or a scripted scene to PNG."));
    p.addHelpOption();
    p.addOption({QStringLiteral("gallery"), QStringLiteral("One picture per symbol and frame into DIR."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("symbol"), QStringLiteral("The symbol to render."), QStringLiteral("NAME")});
    p.addOption(
        {QStringLiteral("frame"), QStringLiteral("The frame label to show."), QStringLiteral("LABEL")});
    p.addOption(
        {QStringLiteral("scene"), QStringLiteral("A scene script to render."), QStringLiteral("FILE")});
    p.addOption({{QStringLiteral("o"), QStringLiteral("out")},
                 QStringLiteral("The PNG to write."),
                 QStringLiteral("FILE")});
    // Help and unknown options end the program inside this call.
    p.process(app);
    // The symbols must be registered before the library is asked for names or copies below.
    AssetSymbols::registerAll();

    // The gallery names its own files, so it is handled before --out is demanded, and it wins over
    // --scene and --symbol.
    if (p.isSet(QStringLiteral("gallery")))
        return runGallery(p.value(QStringLiteral("gallery")));
    // A wrong call exits with 2, while a picture that could not be made exits with 1.
    const QString out = p.value(QStringLiteral("out"));
    if (out.isEmpty()) {
        QTextStream(stderr) << "snap: give --gallery DIR, or -o FILE with --symbol or --scene\n";
        return 2;
    }
    if (p.isSet(QStringLiteral("scene")))
        return runScene(p.value(QStringLiteral("scene")), out);
    if (p.isSet(QStringLiteral("symbol"))) {
        const QString name = p.value(QStringLiteral("symbol"));
        // Asked beforehand to give a clear message; otherwise the null image would only be
        // reported as a file that cannot be written.
        if (!SymbolLibrary::getInstance().has(name)) {
            QTextStream(stderr) << "snap: no symbol " << name << "\n";
            return 1;
        }
        return save(renderSymbol(name, p.value(QStringLiteral("frame"))), out) ? 0 : 1;
    }
    QTextStream(stderr) << "snap: nothing to render\n";
    return 2;
}
