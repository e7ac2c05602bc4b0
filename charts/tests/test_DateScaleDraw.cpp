// Date scale labels in UTC with the default and own formats.
#include <gtest/gtest.h>

#include <qwt_date.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

#include "GRAFO/DateScaleDraw.h"
#include "GRAFO/DateScaleEngine.h"

namespace {

double msec(int y, int m, int d, int h = 0) {
	return static_cast<double>(QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC).toMSecsSinceEpoch());
}

/*! A scale draw whose division has the interval type that the engine gives for the range. */
void divide(GRAFO::DateScaleDraw & draw, double from, double to) {
	GRAFO::DateScaleEngine engine;
	double a = from, b = to, step = 0;
	engine.autoScale(8, a, b, step);
	draw.setScaleDiv(engine.divideScale(a, b, 8, 5, step));
}

} // namespace


TEST(DateScaleDraw, LabelsPerIntervalType) {
	GRAFO::DateScaleDraw draw;
	divide(draw, msec(2021, 3, 1), msec(2021, 3, 9));
	EXPECT_EQ(draw.label(msec(2021, 3, 5)).text(), QString("05.03.2021"));
	EXPECT_EQ(draw.label(0).text(), QString("01.01.1970"));
	// a position is shown one interval finer: the hour format with its two lines
	EXPECT_EQ(draw.finerLabel(msec(2021, 3, 5, 14), 1).text(), QString("14:00\n05.03."));

	divide(draw, msec(2021, 3, 5, 2), msec(2021, 3, 5, 20));
	EXPECT_EQ(draw.label(msec(2021, 3, 5, 14)).text(), QString("14:00\n05.03."));

	divide(draw, msec(2020, 1, 1), msec(2021, 1, 1));
	EXPECT_EQ(draw.label(msec(2020, 5, 1)).text(), QLocale().toString(QDate(2020, 5, 1), "MMM yyyy"));

	divide(draw, 0, 50);
	EXPECT_EQ(draw.finerLabel(20, 1).text(), draw.label(20).text());
	EXPECT_EQ(draw.label(20).text(), QString("00:00:00:020"));
}


TEST(DateScaleDraw, OwnFormatsKeepLineFeeds) {
	GRAFO::DateScaleDraw draw;
	QStringList formats = GRAFO::DateScaleDraw::defaultDateFormats();
	ASSERT_EQ(formats.size(), 8);
	formats[QwtDate::Day] = "hh;;mm";
	draw.setDateFormats(formats);
	EXPECT_EQ(draw.dateFormat(QwtDate::Day), QString("hh\nmm"));
	divide(draw, msec(2021, 3, 1), msec(2021, 3, 9));
	EXPECT_EQ(draw.label(msec(2021, 3, 5)).text(), QString("00\n00"));
}
