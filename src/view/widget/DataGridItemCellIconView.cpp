/*
 * Builds an icon name from the record, fetches the image of that name and shows it in a single
 * bitmap child. initialize and refresh both end in showIcon, while setCurWidth only centres again.
 * A subclass shows other icons by overriding iconName, which showIcon asks each time.
 */
#include "view/widget/DataGridItemCellIconView.h"

#include "data/MailboxMessageData.h"
#include "model/AssetModel.h"
#include "platform/display/BitmapNode.h"

#include <cmath>

DataGridItemCellIconView::DataGridItemCellIconView(DisplayNode *parent) : DataGridItemCellBaseView(parent) {}

void DataGridItemCellIconView::initialize(const GridRow &row, const GridColumnPtr &column, qreal width,
                                          qreal height)
{
    DataGridItemCellBaseView::initialize(row, column, width, height);
    showIcon();
}

void DataGridItemCellIconView::refresh(const GridRow &row)
{
    DataGridItemCellBaseView::refresh(row);
    showIcon();
}

void DataGridItemCellIconView::setCurWidth(qreal width)
{
    DataGridItemCellBaseView::setCurWidth(width);
    centreIcon();
}

QString DataGridItemCellIconView::iconName() const
{
    // The kind comes from the message under `mbdata`, the state from the column's own field: a FAX
    // that is "unread" gives "MB_Icon_Fax_New". An unlisted kind or state adds nothing, and the
    // shorter name is looked up as it stands.
    QString name = QStringLiteral("MB_Icon_");
    if (_rowData) {
        const auto message =
            _rowData->value(QStringLiteral("mbdata")).value<std::shared_ptr<MailboxMessageData>>();
        const QString kind = message ? message->msgtype() : QString();
        if (kind == QLatin1String("CALLREC"))
            name += QStringLiteral("Rec_");
        else if (kind == QLatin1String("VOICEMAIL"))
            name += QStringLiteral("VM_");
        else if (kind == QLatin1String("FAX"))
            name += QStringLiteral("Fax_");
        else if (kind == QLatin1String("SMS"))
            name += QStringLiteral("SMS_");
    }
    const QString state = value().toString();
    if (state == QLatin1String("read"))
        name += QStringLiteral("Old");
    else if (state == QLatin1String("unread"))
        name += QStringLiteral("New");
    else if (state == QLatin1String("delete"))
        name += QStringLiteral("Del");
    return name;
}

void DataGridItemCellIconView::showIcon()
{
    const QImage image = AssetModel::getInstance().getBMD(iconName());
    if (image.isNull())
        return; // an unknown name keeps what the cell showed
    // The bitmap is made once and reused. Equal cache keys mean the same image contents, so a
    // refresh that changes nothing sets no image.
    if (!_icon) {
        _icon = new BitmapNode(image, QStringLiteral("mcIcon"), this);
        _icon->setMouseEnabled(false);
    } else if (_icon->image().cacheKey() != image.cacheKey()) {
        _icon->setImage(image);
    }
    // Needed after a swap too, as the new image may differ in size.
    centreIcon();
}

void DataGridItemCellIconView::centreIcon()
{
    if (!_icon)
        return;
    const QSizeF size = _icon->image().size();
    // Rounded to whole pixels: a cell 50 wide and an icon 21 wide give 14.5, so x is 15. An icon
    // larger than the cell gets a negative position and overhangs on both sides.
    _icon->setPos(std::floor((curWidth() - size.width()) / 2 + 0.5),
                  std::floor((curHeight() - size.height()) / 2 + 0.5));
}
