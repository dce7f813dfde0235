/*
 * Checks the display tree, on its own and under a Stage: lookup by path, child order, size,
 * coordinates, frames and symbols made by the library. The tree tests change one node and then
 * read the nodes around it, since parent link, child list and stacking order have to agree. Nodes
 * given a parent go away with it, while nodes taken out of the tree or made by the library belong
 * to the test.
 */
#include "platform/display/DisplayNode.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <gtest/gtest.h>

namespace {
DisplayNode *box(const QString &name, qreal w, qreal h, DisplayNode *parent = nullptr, QRgb c = 0xff0000)
{
    auto *n = new DisplayNode(name, parent);
    n->graphics().beginFill(c);
    n->graphics().drawRect(0, 0, w, h);
    return n;
}
} // namespace

TEST(DisplayNodeTest, PartsAreFoundByDottedPath)
{
    DisplayNode root;
    auto *inside = new DisplayNode("mcInside", &root);
    auto *label = new TextNode("txtLabel", inside);
    new DisplayNode("txtLabel", &root); // same name one level up must not be confused
    EXPECT_EQ(root.part("mcInside"), inside);
    EXPECT_EQ(root.part("mcInside.txtLabel"), label);
    EXPECT_EQ(root.partAs<TextNode>("mcInside.txtLabel"), label);
    EXPECT_EQ(root.part("mcInside.missing"), nullptr);
    EXPECT_EQ(root.part("missing.txtLabel"), nullptr);
    // An empty path does not stand for the node itself, and a trailing dot asks for an empty name
    // instead of returning mcInside.
    EXPECT_EQ(root.part(""), nullptr);
    EXPECT_EQ(root.part("mcInside."), nullptr);
}

TEST(DisplayNodeTest, ChildOrderInsertRaiseRemove)
{
    DisplayNode root;
    auto *a = box("a", 10, 10, &root);
    auto *b = box("b", 10, 10, &root);
    auto *c = new DisplayNode("c");
    root.addChildAt(c, 0);
    EXPECT_EQ(root.children(), (QList<DisplayNode *>{c, a, b}));
    a->raiseToTop();
    EXPECT_EQ(root.children(), (QList<DisplayNode *>{c, b, a}));
    // Z values rise with the child index, so the last child is drawn on top.
    EXPECT_LT(c->zValue(), b->zValue());
    EXPECT_LT(b->zValue(), a->zValue());
    root.setChildIndex(a, 0);
    EXPECT_EQ(root.childIndex(a), 0);
    // The order before this call is a, c, b, so b stays last and must not be listed twice.
    root.addChildAt(b, 99); // clamps to the end; re-adding moves
    EXPECT_EQ(root.children(), (QList<DisplayNode *>{a, c, b}));
    // Removal hands the node back alive, so the test deletes c itself.
    EXPECT_EQ(root.removeChild(c), c);
    EXPECT_EQ(c->parentNode(), nullptr);
    EXPECT_EQ(root.numChildren(), 2);
    delete c;
    delete b; // deleting a child takes it out of its parent's list
    EXPECT_EQ(root.children(), (QList<DisplayNode *>{a}));
    // A node cannot become its own ancestor.
    auto *child = box("child", 1, 1, a);
    // a is the parent of child, so this would close a loop; the call is ignored and a stays under
    // root.
    child->addChild(a);
    EXPECT_EQ(a->parentNode(), &root);
}

TEST(DisplayNodeTest, MovingBetweenParentsKeepsBothListsTrue)
{
    Stage stage(100, 100);
    auto *p1 = new DisplayNode("p1", stage.root());
    auto *p2 = new DisplayNode("p2", stage.root());
    auto *n = box("n", 5, 5, p1);
    p2->addChild(n);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(p2->children(), QList<DisplayNode *>{n});
    EXPECT_EQ(n->parentItem(), p2);
    // Once out of the scene, n is no longer deleted with the stage.
    p2->removeChild(n);
    EXPECT_EQ(n->scene(), nullptr);
    delete n;
}

TEST(DisplayNodeTest, WidthAndHeightScaleAndFollowChildren)
{
    DisplayNode root;
    box("a", 40, 20, &root);
    auto *b = box("b", 10, 10, &root);
    b->setPos(50, 30);
    // Across, a spans 0 to 40 and b 50 to 60; down, 0 to 20 and 30 to 40: together 60 by 40.
    EXPECT_DOUBLE_EQ(root.width(), 60);
    EXPECT_DOUBLE_EQ(root.height(), 40);
    // The scale is the wanted width over the unscaled one, 120 / 60 = 2; height keeps its own
    // scale.
    root.setWidth(120);
    EXPECT_DOUBLE_EQ(root.scaleX(), 2);
    EXPECT_DOUBLE_EQ(root.width(), 120);
    EXPECT_DOUBLE_EQ(root.height(), 40);
    b->setVisible(false); // hidden parts do not count
    // The scale of 2 stays and only a counts: 40 * 2 = 80.
    EXPECT_DOUBLE_EQ(root.width(), 80);
    // Tweens drive these by name.
    EXPECT_TRUE(root.setProperty("scaleY", 0.5));
    EXPECT_DOUBLE_EQ(root.height(), 10);
    EXPECT_TRUE(root.setProperty("x", 7.0));
    EXPECT_DOUBLE_EQ(root.x(), 7);
    DisplayNode empty;
    empty.setWidth(50); // nothing to scale
    EXPECT_DOUBLE_EQ(empty.scaleX(), 1);
}

TEST(DisplayNodeTest, AutoAlphaHidesAtZero)
{
    DisplayNode n;
    n.setProperty("autoAlpha", 0.0);
    EXPECT_FALSE(n.isVisible());
    EXPECT_DOUBLE_EQ(n.alpha(), 0);
    n.setProperty("autoAlpha", 0.4);
    EXPECT_TRUE(n.isVisible());
    EXPECT_DOUBLE_EQ(n.property("alpha").toDouble(), 0.4);
    n.setProperty("alpha", 0.0); // plain alpha keeps it visible
    EXPECT_TRUE(n.isVisible());
}

TEST(DisplayNodeTest, PointConversionAndPointerPosition)
{
    Stage stage(200, 200);
    auto *outer = new DisplayNode("outer", stage.root());
    outer->setPos(50, 20);
    auto *inner = new DisplayNode("inner", outer);
    inner->setPos(10, 10);
    inner->setScaleX(2);
    // x is 50 + 10 + 5 * 2 = 70, as inner's scale acts on its content and not on its position; y
    // is 20 + 10 + 5 = 35.
    EXPECT_EQ(inner->localToGlobal(QPointF(5, 5)), QPointF(70, 35));
    EXPECT_EQ(inner->globalToLocal(QPointF(70, 35)), QPointF(5, 5));
    stage.pointerMove(QPointF(80, 40));
    // The same steps backwards: (80 - 60) / 2 = 10 and 40 - 30 = 10.
    EXPECT_EQ(inner->pointerPos(), QPointF(10, 10));
}

TEST(DisplayNodeTest, FramesByLabelAndNumber)
{
    DisplayNode n;
    QStringList applied;
    n.setFrames({"up", "", "green"}, [&](DisplayNode &node, int f) {
        applied << QString::number(f);
        node.graphics().clear();
    });
    EXPECT_EQ(n.currentFrame(), 1); // frames start on the first
    EXPECT_EQ(n.currentFrameLabel(), "up");
    EXPECT_TRUE(n.gotoFrame("green"));
    EXPECT_EQ(n.currentFrame(), 3);
    EXPECT_TRUE(n.gotoFrame(2));
    EXPECT_EQ(n.currentFrameLabel(), "");
    EXPECT_FALSE(n.gotoFrame("nope"));
    // Frame 2 has an empty label, yet asking for an empty label finds no frame; the test reaches
    // it by number.
    EXPECT_FALSE(n.gotoFrame(""));
    EXPECT_FALSE(n.gotoFrame(0));
    EXPECT_FALSE(n.gotoFrame(4));
    EXPECT_EQ(n.currentFrame(), 2);
    EXPECT_TRUE(n.gotoFrame(2)); // the same frame again draws nothing new
    // Only real changes are logged: 1 from setFrames itself, 3 from green, then 2; refused and
    // repeated calls add nothing.
    EXPECT_EQ(applied, (QStringList{"1", "3", "2"}));
}

TEST(DisplayNodeTest, LibraryMakesGenButtonWithPartsAndLooks)
{
    AssetSymbols::registerAll();
    auto &lib = SymbolLibrary::getInstance();
    EXPECT_EQ(lib.create("NoSuchSymbol"), nullptr);
    for (const char *name : {"GenButton", "PanelBG", "CircDivPreloader"})
        EXPECT_TRUE(lib.has(name)) << name;

    std::unique_ptr<DisplayNode> b(lib.create("GenButton"));
    ASSERT_TRUE(b);
    for (const char *p :
         {"mcInside", "mcInside.mcLeft", "mcInside.mcStretch", "mcInside.mcRight", "mcIcon", "txtLabel"})
        EXPECT_NE(b->part(p), nullptr) << p;
    EXPECT_NE(b->partAs<TextNode>("txtLabel"), nullptr);
    for (const char *p : {"mcInside.mcLeft", "mcInside.mcStretch", "mcInside.mcRight"}) {
        DisplayNode *piece = b->part(p);
        EXPECT_TRUE(piece->hasFrame("green") && piece->hasFrame("red")) << p;
        EXPECT_TRUE(piece->gotoFrame("red"));
    }
    for (const char *icon : {"delete", "save", "refresh"})
        EXPECT_TRUE(b->part("mcIcon")->gotoFrame(icon)) << icon;
    // The right cap lies left of its own origin; the button's right edge is where it is placed.
    DisplayNode *right = b->part("mcInside.mcRight");
    EXPECT_LE(right->contentBounds().right(), 0.0);
    EXPECT_NEAR(b->part("mcInside")->width(), right->x(), 0.01);
    // Two instances are independent.
    std::unique_ptr<DisplayNode> b2(lib.create("GenButton"));
    // The pieces of b stand on red by now, so green here shows that the current frame is not
    // shared.
    EXPECT_EQ(b2->part("mcInside.mcLeft")->currentFrameLabel(), "green");
}
