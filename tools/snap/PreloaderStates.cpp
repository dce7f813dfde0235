// The section loading indicators in each phase of their run, in a white section, on the manual clock.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "model/ThemeModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/widget/SectionPreloaderBasicView.h"
#include "view/widget/SectionPreloaderView.h"

#include <cmath>

namespace {
using Drive = std::function<void(ISectionPreloader &, Clock &)>;

// A section of w by h centres the indicator, as the mailbox does, and the indicator runs to a phase.
template <typename View> QImage phase(int w, int h, bool animate, const Drive &drive)
{
    // The manual clock stands in before the view exists, so the indicator's time moves only when
    // drive advances it and a phase comes out alike on each run.
    Clock &clock = Clock::useManual();
    // ANIMATE is shared by the whole program, so the old value is put back at the end; otherwise
    // the still picture would leave later pictures without motion.
    const bool keep = MainData::ANIMATE;
    MainData::ANIMATE = animate;
    QImage img;
    {
        // The inner block ends the stage before the flag and the real clock return, so the view is
        // not around for either change.
        Stage stage(w, h);
        stage.setBackground(QColor::fromRgb(Style::PanelWhite));
        auto *view = new View;
        ISectionPreloader &p = *view;
        p.initialize();
        stage.root()->addChild(p.node());
        // Adding 0.5 and taking the floor rounds to a whole pixel, so edges are not smeared: an
        // indicator 101 wide in 720 gives 360 - 50.5 + 0.5, so x is 310.
        p.setX(std::floor(w / 2.0 - p.curWidth() / 2 + 0.5));
        p.setY(std::floor(h / 2.0 - p.curHeight() / 2 + 0.5));
        p.resizeWidth(w);
        p.resizeHeight(h);
        p.intro();
        drive(p, clock);
        img = stage.render();
        p.clear();
    }
    MainData::ANIMATE = keep;
    Clock::useReal();
    return img;
}

// A negative afterOutro means the outro is not started and the indicator stays in its run; 0 would
// start it and stop at its first moment.
QImage globe(qint64 afterIntro, qint64 afterOutro = -1, const QString &label = {}, bool animate = true)
{
    return phase<SectionPreloaderView>(720, 440, animate, [=](ISectionPreloader &p, Clock &clock) {
        clock.advance(afterIntro);
        if (!label.isEmpty())
            p.setLabel(label);
        if (afterOutro >= 0) {
            p.outro([] {});
            clock.advance(afterOutro);
        }
        // With a label and no outro, this step of no length is the only clock call after setLabel.
        clock.advance(0);
    });
}
} // namespace

void addPreloaderStates(std::vector<GalleryState> &states)
{
    ThemeModel::getInstance().initialize(); // the caption's theme colour
    const QString g = QStringLiteral("SectionPreloader-phase-");
    states.push_back({g + "1-spin-up", [] { return globe(300); }});
    states.push_back({g + "2-hint", [] { return globe(1500); }});
    states.push_back({g + "3-spinning", [] { return globe(6000); }});
    states.push_back({g + "4-error", [] { return globe(6000, -1, QStringLiteral("ERROR LOADING")); }});
    // The next four share the 6000 ms run and differ only in how long after the outro they stop,
    // from 400 to 2000 ms.
    states.push_back({g + "5-release", [] { return globe(6000, 400); }});
    states.push_back({g + "6-flight", [] { return globe(6000, 900); }});
    states.push_back({g + "7-logo", [] { return globe(6000, 1760); }});
    states.push_back({g + "8-fade", [] { return globe(6000, 2000); }});
    states.push_back({g + "still", [] { return globe(6000, -1, {}, false); }});
    states.push_back({QStringLiteral("CircDivPreloader-phase-turning"), [] {
                          return phase<SectionPreloaderBasicView>(
                              96, 96, true, [](ISectionPreloader &, Clock &clock) { clock.advance(600); });
                      }});
}
