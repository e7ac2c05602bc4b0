#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QWheelEvent>

#include <Panelo/Dialogs.h>
#include <WTXGUI/ClimateDataTableModel.h>
#include <WTXGUI/ClimateTableViewDialog.h>
#include <WTXGUI/ZoomingTableView.h>

#include "WtxguiTestEnvironment.h"

using WTXGUI::ClimateDataTableModel;
using WTXGUI::ZoomingTableView;
using namespace WtxguiTest;

namespace {

/*! A view on a model on a loader. */
struct Table {
	WTX::ClimateDataLoader	loader;
	ClimateDataTableModel	model;
	ZoomingTableView		view;
	explicit Table(const WTX::ClimateDataLoader & l) : loader(l) {
		model.setClimateData(&loader);
		view.setModel(&model);
		view.setSelectionMode(QAbstractItemView::ContiguousSelection);
	}
	void select(int top, int left, int bottom, int right) {
		view.selectionModel()->select(QItemSelection(model.index(top, left), model.index(bottom, right)),
									  QItemSelectionModel::ClearAndSelect);
	}
	bool paste(int row, int col, const QString & text) {
		select(row, col, row, col);
		return view.pasteText(text);
	}
};

WTX::ClimateDataLoader timeSeries(int n) {
	WTX::ClimateDataLoader l;
	for (int i = 0; i < n; ++i)
		l.m_dataTimePoints.push_back(i * 3600.0);
	for (std::vector<double> & s : l.m_data)
		s.assign(static_cast<size_t>(n), 1);
	l.checkDataQuality();
	return l;
}

void wheel(QAbstractScrollArea & w, int delta, Qt::KeyboardModifiers mods) {
	QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
	QApplication::sendEvent(static_cast<QAbstractScrollArea &>(w).viewport(), &e);
}

} // namespace

TEST(ZoomingTableView, PasteTimeOffsetsAndStamps) {
	Table t(timeSeries(4));
	ASSERT_TRUE(t.paste(1, 0, "1.0\t5\n2.0\t6\n"));
	EXPECT_EQ(t.loader.m_dataTimePoints, std::vector<double>({ 0, 3600, 7200, 10800 }));
	EXPECT_DOUBLE_EQ(t.loader.m_data[0][2], 6);
	ASSERT_TRUE(t.paste(3, 0, "01.02.07 10:00:00"));
	EXPECT_DOUBLE_EQ(t.loader.m_dataTimePoints[3], 31 * 86400 + 10 * 3600.0) << "a two-digit year is 2007";
	EXPECT_EQ(t.model.rowCount(), 4) << "the final line feed adds no row";
	EXPECT_TRUE(shownBoxes().isEmpty());
}

TEST(ZoomingTableView, PasteRefusals) {
	const struct { int row; int col; const char * text; const char * message; } cases[] = {
		{ 0, 1, "1\t2\t3\n1\t2\t3\n1\t2\t3\n1\t2\t3\n1\t2\tx\n", "Value x in column 3 of row #5 is not a valid number." },
		{ 0, 1, "y\t2\n", "Value y in column 1 of row #1 is not a valid number." },
		{ 0, 1, "1\t2\n1\t2\t3\n", "Row #2 contains 3 columns, but previous row(s) contained 2." },
		{ 0, 1, "1\t2\n\n1\t2\n", "Row #2 contains 1 columns, but previous row(s) contained 2." },
		{ 0, 1, "1\n\n1\n", "Value  in column 1 of row #2 is not a valid number." },
		{ 0, 1, "1,000\n", "Value 1,000 in column 1 of row #1 is not a valid number." },
		// no climate value is "nan" or infinite
		{ 0, 1, "1\tnan\n", "Value nan in column 2 of row #1 is not a valid number." },
		{ 0, 1, "inf\n", "Value inf in column 1 of row #1 is not a valid number." },
		{ 0, 1, "2\n-inf\n", "Value -inf in column 1 of row #2 is not a valid number." },
		{ 0, 1, "1e999\n", "Value 1e999 in column 1 of row #1 is not a valid number." },
		{ 0, 0, "nan\n", "Time value nan in row #1 is neither a number nor a valid date/time stamp (expected format is 'dd.MM.yyyy hh:mm:ss')." },
		{ 0, 0, "1\n01.01.2007 01:00:00\n", "Time value 01.01.2007 01:00:00 in row #2 is a date/time stamp, but previous rows had a number value." },
		{ 0, 0, "01.01.2007 01:00:00\n2\n", "Time value 2 in row #2 is a value, but previous rows had a date/time stamp." },
		{ 0, 0, "soon\n", "Time value soon in row #1 is neither a number nor a valid date/time stamp (expected format is 'dd.MM.yyyy hh:mm:ss')." },
	};
	for (const auto & c : cases) {
		Table t(timeSeries(6));
		const WTX::ClimateDataLoader before = t.loader;
		shownBoxes().clear();
		EXPECT_FALSE(t.paste(c.row, c.col, c.text)) << c.text;
		ASSERT_EQ(shownBoxes().size(), 1) << c.text;
		EXPECT_EQ(shownBoxes().front().toStdString(), std::string("|") + c.message);
		EXPECT_EQ(t.loader.m_data, before.m_data) << c.text;
		EXPECT_EQ(t.loader.m_dataTimePoints, before.m_dataTimePoints) << c.text;
	}
}

TEST(ZoomingTableView, PasteIntoTheDisabledTimeColumn) {
	Table t(completeYear());
	EXPECT_FALSE(t.paste(0, 0, "1\t2\n"));
	ASSERT_EQ(shownBoxes().size(), 1);
	EXPECT_EQ(shownBoxes().front(), "|Cannot paste into disabled column. Please select editable column, first!");
}

TEST(ZoomingTableView, PastedNumbersIgnoreTheGermanDecimalComma) {
	const QLocale old;
	QLocale::setDefault(QLocale(QLocale::German));
	Table t(timeSeries(3));
	const bool ok = t.paste(0, 1, "1.500\t2,25\n");
	QLocale::setDefault(old);
	ASSERT_TRUE(ok);
	EXPECT_DOUBLE_EQ(t.loader.m_data[0][0], 1.5);
	EXPECT_DOUBLE_EQ(t.loader.m_data[1][0], 2.25);
}

TEST(ZoomingTableView, PasteFromTheClipboardWithTheKeys) {
	Table t(timeSeries(3));
	t.select(1, 2, 1, 2);
	QApplication::clipboard()->setText("42\t43\n");
	QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
	QApplication::sendEvent(&t.view, &paste);
	EXPECT_DOUBLE_EQ(t.loader.m_data[1][1], 42);
	EXPECT_DOUBLE_EQ(t.loader.m_data[2][1], 43);
}

TEST(ZoomingTableView, CopySelection) {
	Table t(timeSeries(3));
	t.loader.m_data[1][1] = -9999;
	t.select(0, 1, 1, 3);
	QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
	QApplication::sendEvent(&t.view, &copy);
	EXPECT_EQ(QApplication::clipboard()->text(), "1.00\t1.00\t1.00\n1.00\t---\t1.00\n");
	t.view.copySelection(true);
	EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
		"Temperature [C]\tRelativeHumidity [%]\tDirectRadiationNormal [W/m2]\n1.00"));
}

TEST(ZoomingTableView, CopyButtonCopiesTheWholeTableWithHeader) {
	WTX::ClimateDataLoader l = timeSeries(2);
	WTXGUI::ClimateTableViewDialog dlg;
	int runs = 0;
	Panelo::Dialogs::hooks().exec = [&runs](QDialog & d) { ++runs; return d.windowTitle() == "Climate table view Here" ? 1 : 0; };
	l.m_city = "Here";
	EXPECT_EQ(dlg.showClimateData(l), 1);
	EXPECT_EQ(runs, 1);
	QMetaObject::invokeMethod(&dlg, "on_toolButtonCopyToClipboard_clicked");
	const QStringList lines = QApplication::clipboard()->text().split('\n');
	ASSERT_EQ(lines.size(), 4);
	EXPECT_TRUE(lines[0].startsWith("Date/Time\tTemperature [C]"));
	EXPECT_EQ(lines[1].split('\t').size(), 10);
	EXPECT_EQ(lines[3], "");
}

TEST(ZoomingTableView, CtrlWheelZoomsBetween4And100Points) {
	Table t(timeSeries(3));
	EXPECT_EQ(t.view.font().pointSize(), 9);
	wheel(t.view, 120, Qt::ControlModifier);
	EXPECT_EQ(t.view.font().pointSize(), 10);
	const int widthAt10 = t.view.columnWidth(1);
	wheel(t.view, -120, Qt::ControlModifier);
	EXPECT_EQ(t.view.font().pointSize(), 9);
	EXPECT_LT(t.view.columnWidth(1), widthAt10) << "columns follow the font";
	QFont f = t.view.font();
	f.setPointSize(4);
	t.view.setFont(f);
	wheel(t.view, -120, Qt::ControlModifier);
	EXPECT_EQ(t.view.font().pointSize(), 4);
	f.setPointSize(100);
	t.view.setFont(f);
	wheel(t.view, 120, Qt::ControlModifier);
	EXPECT_EQ(t.view.font().pointSize(), 100);
	wheel(t.view, -120, Qt::NoModifier);
	EXPECT_EQ(t.view.font().pointSize(), 100);
}

TEST(ZoomingTableView, CtrlArrowsJumpToTheEdges) {
	Table t(timeSeries(20));
	t.view.setCurrentIndex(t.model.index(10, 4));
	t.select(3, 2, 5, 2);
	QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
	QApplication::sendEvent(&t.view, &down);
	EXPECT_EQ(t.view.currentIndex(), t.model.index(19, 4));
	const QItemSelection sel = t.view.selectionModel()->selection();
	ASSERT_EQ(sel.size(), 1);
	EXPECT_EQ(sel.front().top(), 3);
	EXPECT_EQ(sel.front().bottom(), 19);
	EXPECT_EQ(sel.front().left(), 2);
	EXPECT_EQ(sel.front().right(), 4);

	QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
	QApplication::sendEvent(&t.view, &left);
	EXPECT_EQ(t.view.currentIndex(), t.model.index(19, 0));
	QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
	QApplication::sendEvent(&t.view, &up);
	EXPECT_EQ(t.view.currentIndex(), t.model.index(0, 0));
	QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
	QApplication::sendEvent(&t.view, &right);
	EXPECT_EQ(t.view.currentIndex(), t.model.index(0, 9));
}
