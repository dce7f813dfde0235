// A double click in the window is one click and one double click; a node that asks for it (a key
// that is tapped quickly) gets a click for each of its two presses.

#include "support/DisplayFixture.h"
#include "util/QtPrint.h"

using display_test::box;

namespace {
class DoubleClickTest : public DisplayFixture {};
} // namespace

TEST_F(DoubleClickTest, DoubleClickClicksOnceUnlessTheNodeAsksForBoth)
{
    struct Case {
        const char *what;
        bool keyAsks, padAsks;
        int clicks;
    };
    const std::vector<Case> cases{
        {"a button", false, false, 1},
        {"a key that asks for both", true, false, 2},
        {"a key in a pad that asks for both", false, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *pad = box("pad", {0, 0, 200, 100}, root());
        pad->setPos(50, 50);
        auto *key = box("key", {0, 0, 40, 40}, pad);
        key->setPos(20, 20);
        key->setDoubleClickClicksTwice(c.keyAsks);
        pad->setDoubleClickClicksTwice(c.padAsks);
        QStringList log;
        for (auto [type, tag] :
             {std::pair{PointerType::Press, "press"}, std::pair{PointerType::Click, "click"},
              std::pair{PointerType::DoubleClick, "double"}})
            key->on(type, nullptr, [&log, tag = QString(tag)](PointerEvent &) { log << tag; });
        stage().onRelease(pad, [&log](PointerEvent &) { log << "release"; });

        doubleClick(stagePosOf(key));
        EXPECT_EQ(log.count("press"), 2);
        EXPECT_EQ(log.count("release"), 2);
        EXPECT_EQ(log.count("double"), 1);
        EXPECT_EQ(log.count("click"), c.clicks) << log.join(' ').toStdString();
        // The next single click is a click again.
        log.clear();
        advance(1000);
        clickOn(key);
        EXPECT_EQ(log, (QStringList{"press", "release", "click"}));
        delete pad;
    }
}
