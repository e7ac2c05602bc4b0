#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "KorInterfaceItemDelegate.h"

namespace {

const QColor BACKGROUND(Qt::white);
const QColor MARKER(200, 0, 0);

QPixmap marker(int width, int height) {
	QPixmap p(width, height);
	p.fill(MARKER);
	return p;
}

/*! Paints the model's first cell with the delegate into a white 60 x 20 picture, the cell being
	the rectangle given. */
QImage paintCell(const QVariant & decoration, const QRect & cell) {
	QStandardItemModel model(1, 1);
	model.setData(model.index(0, 0), decoration, Qt::DecorationRole);
	QImage image(60, 20, QImage::Format_RGB32);
	image.fill(BACKGROUND);
	QPainter painter(&image);
	QStyleOptionViewItem option;
	option.rect = cell;
	option.state = QStyle::State_Enabled;
	KorInterfaceItemDelegate delegate(nullptr);
	delegate.paint(&painter, option, model.index(0, 0));
	painter.end();
	return image;
}

int markerColumns(const QImage & image, int y) {
	int n = 0;
	for (int x = 0; x < image.width(); ++x)
		if (QColor(image.pixel(x, y)) == MARKER)
			++n;
	return n;
}

} // namespace


TEST(KorInterfaceItemDelegate, MarkerSpansTheCellHeightAndIsCutToTheCellWidth) {
	struct Case { const char * what; QVariant decoration; QRect cell; int width; };
	const Case cases[] = {
		// a narrow marker keeps its width and is stretched to the full cell height
		{ "narrow pixmap", marker(10, 4), QRect(5, 2, 40, 16), 10 },
		// a marker wider than the cell is cut to the cell
		{ "wide pixmap", marker(100, 4), QRect(5, 2, 30, 16), 30 },
		// an image converts to a pixmap
		{ "image", marker(12, 4).toImage(), QRect(0, 0, 40, 20), 12 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		const QImage image = paintCell(c.decoration, c.cell);
		EXPECT_EQ(markerColumns(image, c.cell.top()), c.width);
		EXPECT_EQ(markerColumns(image, c.cell.bottom()), c.width);
		EXPECT_EQ(QColor(image.pixel(c.cell.left(), c.cell.top())), MARKER);
		// nothing above the cell nor left of it
		if (c.cell.top() > 0) {
			EXPECT_EQ(markerColumns(image, c.cell.top() - 1), 0);
		}
		if (c.cell.left() > 0) {
			EXPECT_EQ(QColor(image.pixel(c.cell.left() - 1, c.cell.center().y())), BACKGROUND);
		}
	}
}


TEST(KorInterfaceItemDelegate, OtherDecorationsArePaintedTheOrdinaryWay) {
	// an icon is no marker: the base delegate draws it at icon size, not over the cell height
	QPixmap iconPixmap = marker(16, 16);
	const QImage withIcon = paintCell(QIcon(iconPixmap), QRect(0, 0, 60, 20));
	EXPECT_LT(markerColumns(withIcon, 0), 60);
	EXPECT_EQ(markerColumns(withIcon, 0) + markerColumns(withIcon, 19), 0);

	const QImage nothing = paintCell(QVariant(), QRect(0, 0, 60, 20));
	for (int y = 0; y < nothing.height(); ++y)
		EXPECT_EQ(markerColumns(nothing, y), 0);
}
