// The item-class registry: the twelve names views create by, each made from the drawing of its name as
// a fresh, uninitialised view of its class; any other name gives nothing.

#include "assets/style/DropDownStyle.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "util/ForceClass.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/GenButView.h"
#include "view/widget/ItemClasses.h"

#include <memory>

namespace {
// Makes views from string names through ForceClass and checks what comes back. SetUp binds the
// names with ItemClasses::registerAll before each test, and the lookups depend on that. The tests
// cover the class and freshness of each made view, the unset state and size of the drop-down rows,
// and the refusal of names and factories that do not belong. What create returns has no parent, so
// the tests hold it in unique pointers.
class ItemClassRegistryTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ItemClasses::registerAll();
    }
};
} // namespace

TEST_F(ItemClassRegistryTest, EachNameMakesAFreshViewOfItsClass)
{
    // Classes of later parts of the toolkit are bound when they exist; until then their names give nothing.
    const std::pair<QString, QString> table[] = {
        {"MainDropDownItem", "DropDownItemView"},
        {"MailboxDropDownItem", "DropDownItemView"},
        {"MakeACallDropItem", "DropDownItemView"},
        {"CallReplyDropItem", "CallReplyDropItemView"},
        {"CallReplyDropItemMobile", "CallReplyDropItemView"},
        {"CallTransferOption", "CallTransferOptionView"},
        {"CallTransferMobileOption", "CallTransferOptionView"},
        {"DataGridItemCellIcon", "DataGridItemCellIconView"},
        {"DataGridItemCellIconCH", "DataGridItemCellIconCHView"},
        {"DataGridItemCellBasic", "DataGridItemCellBasicView"},
        {"DataGridItemCellDate", "DataGridItemCellDateView"},
        {"DataGridItemCellScroll", "DataGridItemCellScrollView"},
    };
    QStringList names;
    for (const auto &[name, className] : table) {
        SCOPED_TRACE(qPrintable(name));
        names.append(name);
        // These rows must be bound. Without this check a missing one would pass through the branch
        // for unbound names below.
        if (className == "DropDownItemView") {
            EXPECT_TRUE(ForceClass::has(name));
        }
        // An unbound name must give null rather than fail, and there is then no view to look at.
        if (!ForceClass::has(name)) {
            EXPECT_EQ(ForceClass::create(name), nullptr);
            continue;
        }
        std::unique_ptr<QObject> a(ForceClass::create(name));
        std::unique_ptr<QObject> b(ForceClass::create(name));
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a.get(), b.get()) << "a new view each time";
        // The meta object names the actual class of the view, so a factory making only a base
        // class would be caught.
        EXPECT_EQ(QString(a->metaObject()->className()), className);
        auto *node = qobject_cast<DisplayNode *>(a.get());
        ASSERT_NE(node, nullptr);
        // With no parent, the view belongs to the caller, who may place or delete it.
        EXPECT_EQ(node->parentNode(), nullptr);
        EXPECT_GT(node->numChildren(), 0) << "drawn as the symbol of its name";
    }
    // The names were collected before the skip above, so the registry must list unbound ones too,
    // and in the order of the table.
    EXPECT_EQ(ForceClass::names(), names);
}

TEST_F(ItemClassRegistryTest, RowNamesMakeUninitialisedRowsOfTheirOwnersLook)
{
    const DropDownStyle &st = dropDownStyle();
    const std::pair<QString, DropDownStyle::Row> rows[] = {{"MainDropDownItem", st.mainRow},
                                                           {"MailboxDropDownItem", st.mailboxRow},
                                                           {"MakeACallDropItem", st.makeACallRow}};
    for (const auto &[name, look] : rows) {
        SCOPED_TRACE(qPrintable(name));
        std::unique_ptr<DropDownItemView> row(ForceClass::createAs<DropDownItemView>(name));
        ASSERT_NE(row, nullptr);
        // Index -1 and empty data mark a row that has not been given its item yet.
        EXPECT_EQ(row->index(), -1);
        EXPECT_EQ(row->data(), DropDownItemData{});
        EXPECT_FALSE(row->isControlEnabled()) << "not initialised: takes no pointer";
        EXPECT_FALSE(row->handCursor());
        EXPECT_NE(row->part("mcBG"), nullptr);
        EXPECT_NE(row->partAs<TextNode>("txtLabel"), nullptr);
        // The bounds come from the style's row size, so they hold although the label has no text.
        EXPECT_EQ(row->contentBounds(), QRectF(0, 0, look.width, look.height))
            << "the whole row takes the pointer";
    }
}

TEST_F(ItemClassRegistryTest, AnyOtherNameGivesNothing)
{
    // Names match exactly: another case, a leading space, a shortened name or the name of the
    // class itself finds nothing.
    for (const QString name : {"", "Nothing", "maindropdownitem", " MainDropDownItem", "DropDown",
                               "GenButton", "DropDownItemView"}) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(ForceClass::has(name));
        EXPECT_EQ(ForceClass::create(name), nullptr);
        EXPECT_EQ(ForceClass::createAs<DropDownItemView>(name), nullptr);
        // A refused factory must not be kept either, so the name is looked up once more
        // afterwards.
        EXPECT_FALSE(ForceClass::registerClass(name, [] { return new QObject; })) << "twelve names only";
        EXPECT_FALSE(ForceClass::has(name));
    }
    // The name is one of the twelve, so the missing factory alone is the ground for refusal.
    EXPECT_FALSE(ForceClass::registerClass("DataGridItemCellBasic", {})) << "no empty factory";
    // A view of another class than asked for gives nothing, and nothing is left over.
    EXPECT_EQ(ForceClass::createAs<GenButView>("MainDropDownItem"), nullptr);
}
