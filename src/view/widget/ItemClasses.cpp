/*
 * Fills the ForceClass registry with one factory per item name, so that code holding only a name
 * can get a matching view. Nothing is built here: each lambda makes a new view when it is called.
 * The drawings are registered first, because the factories create their views from symbols looked
 * up by name. A name that has a touch and a desktop form is registered once for each.
 */
#include "view/widget/ItemClasses.h"

#include "assets/symbols/AssetSymbols.h"
#include "util/ForceClass.h"
#include "view/call/CallReplyDropItemView.h"
#include "view/call/CallTransferOptionView.h"
#include "view/widget/DataGridItemCellBasicView.h"
#include "view/widget/DataGridItemCellDateView.h"
#include "view/widget/DataGridItemCellIconCHView.h"
#include "view/widget/DataGridItemCellIconView.h"
#include "view/widget/DataGridItemCellScrollView.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/SymbolView.h"

void ItemClasses::registerAll()
{
    AssetSymbols::registerAll(); // every class here is made from its drawing
    // The three names share one view class and differ only in the drawing. The lambda copies name,
    // because the loop variable is gone by the time the factory runs.
    for (const QString &name : {QStringLiteral("MainDropDownItem"), QStringLiteral("MailboxDropDownItem"),
                                QStringLiteral("MakeACallDropItem")})
        ForceClass::registerClass(name, [name]() -> QObject * { return DropDownItemView::create(name); });
    // The touch grid's cells, each drawn as the symbol of its name.
    ForceClass::registerClass(QStringLiteral("DataGridItemCellBasic"), []() -> QObject * {
        return SymbolView::create<DataGridItemCellBasicView>(QStringLiteral("DataGridItemCellBasic"));
    });
    // The name is both the registry key and the symbol to draw, so the two strings change
    // together. The written return type gives the factories one signature although their view
    // classes differ.
    ForceClass::registerClass(QStringLiteral("DataGridItemCellDate"), []() -> QObject * {
        return SymbolView::create<DataGridItemCellDateView>(QStringLiteral("DataGridItemCellDate"));
    });
    ForceClass::registerClass(QStringLiteral("DataGridItemCellScroll"), []() -> QObject * {
        return SymbolView::create<DataGridItemCellScrollView>(QStringLiteral("DataGridItemCellScroll"));
    });
    ForceClass::registerClass(QStringLiteral("DataGridItemCellIcon"), []() -> QObject * {
        return SymbolView::create<DataGridItemCellIconView>(QStringLiteral("DataGridItemCellIcon"));
    });
    ForceClass::registerClass(QStringLiteral("DataGridItemCellIconCH"), []() -> QObject * {
        return SymbolView::create<DataGridItemCellIconCHView>(QStringLiteral("DataGridItemCellIconCH"));
    });
    // The quick-reply list's rows, touch and desktop.
    for (const QString &name : {CallReplyDropItemView::CLASS_MOBILE, CallReplyDropItemView::CLASS_DESKTOP})
        ForceClass::registerClass(name, [name]() -> QObject * { return CallReplyDropItemView::create(name); });
    // The transfer panel's location buttons, touch and desktop.
    for (const QString &name : {CallTransferOptionView::CLASS_MOBILE, CallTransferOptionView::CLASS_DESKTOP})
        ForceClass::registerClass(name, [name]() -> QObject * { return CallTransferOptionView::create(name); });
}
