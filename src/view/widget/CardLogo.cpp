/*
 * Turns the theme's logo into a bitmap node stretched to a square.
 */
#include "view/widget/CardLogo.h"

#include "data/ThemeData.h"
#include "model/AssetModel.h"
#include "platform/display/BitmapNode.h"

BitmapNode *CardLogo::create(qreal size)
{
    const QImage picture = AssetModel::getInstance().getTheme(ThemeData::ASSET_LOGO_SYM);
    auto *logo = new BitmapNode(picture, QStringLiteral("bmpLogo"));
    logo->setMouseEnabled(false);
    logo->setSmoothing(true);
    // A null image would divide by zero. Each axis scales alone: 40 by 20 at size 20 gives 0.5 and
    // 1.
    if (!picture.isNull()) {
        logo->setScaleX(size / picture.width());
        logo->setScaleY(size / picture.height());
    }
    return logo;
}
