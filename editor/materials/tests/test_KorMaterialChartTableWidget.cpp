/*
 * Drives the function editor through its child widgets and checks that table, material and change
 * signal stay in step. A fixture test puts a spline into its own material, hands the material's
 * address to the widget, and then acts through buttons, spin box, clipboard or cell delegate.
 * Edits are expected in the material at once, without a separate apply step, so the checks read
 * the spline in the material as well as the table and count the dataChanged signals. Refused input
 * must leave the stored numbers as they were. Two tests build their own widget or dialog: one for
 * the inverse of the inner energy, one for the room the axis titles have.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/MessageRecorder.h>

#include "KorMaterialChartTableWidget.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"
#include "MaterialFunctionFixtures.h"

namespace {

typedef KorMaterialChartTableWidget W;
typedef PORA::Material M;
using MaterialFunctionFixtures::spline;

// Reads the spline from the material and not from the widget, so a check on it proves that an edit
// was really stored.
const ZEK::LinearSpline & lgKl(const M & m) {
	return m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal];
}

/*! A widget on the liquid conductivity of a material whose lgKl(Theta_l) has the rows. */
class TableWidget : public ::testing::Test {
protected:
	// The widget gets the address of m_material, so later edits in a test land in that same
	// object. A failed ASSERT leaves only this helper; the calling test goes on.
	void show(const std::vector<double> & x, const std::vector<double> & y) {
		m_material.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = spline(x, y);
		ASSERT_TRUE(m_widget.setFunction(&m_material, W::KlThetal));
	}
	template <typename T>
	T * child(const char * name) {
		T * c = m_widget.findChild<T*>(name);
		// EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
		// compile in a function that returns a pointer.
		EXPECT_NE(c, nullptr) << name;
		return c;
	}
	QTableWidget * table() { return child<QTableWidget>("tableWidgetValues1"); }
	// Insert and remove act on the table's current row, so tests set it here before they click;
	// the column plays no part.
	void select(int row) {
		table()->setCurrentCell(row, 0);
	}
	/*! Pastes the text into table 1; the text of an error box, if one shows. */
	QString paste(const QString & text) {
		// Stays empty when no error box is raised, so a result equal to QString() means that the
		// paste was accepted.
		QString error;
		Panelo::Dialogs::hooks().critical = [&error](QWidget *, const QString & title, const QString & message) {
			EXPECT_EQ(title, "Error while copy from clipboard");
			error = message;
		};
		QApplication::clipboard()->setText(text);
		// The handler and the clipboard text must both be in place before the click, because the
		// message is read as soon as click() returns.
		child<QToolButton>("toolButtonCopyFromClipboard1")->click();
		return error;
	}

	// The order of these members matters: they are built from top to bottom and destroyed in
	// reverse. The material therefore outlives the widget that was given its address, and the spy
	// comes last because it connects to the finished widget.
	KorvinaTest::MessageRecorder	m_log;
	M								m_material = MaterialFunctionFixtures::hygricMaterial();
	W								m_widget{ nullptr };
	QSignalSpy						m_changed{ &m_widget, &W::dataChanged };
};

} // namespace


TEST_F(TableWidget, ShowsTheFunctionAsTableAndChart) {
	show({ 0, 0.1, 0.2 }, { -20, -14, -11 });
	EXPECT_EQ(child<QLabel>("labelFunctionType")->text(), "Liquid conductivity as function of moisture content");
	QTableWidget * t = table();
	ASSERT_EQ(t->rowCount(), 3);
	EXPECT_EQ(t->item(1, 0)->text(), "0.1");
	EXPECT_EQ(t->item(2, 1)->text(), "-11");
	EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "Kl\n[log(s)]");
	EXPECT_EQ(child<QSpinBox>("spinBoxRowCount1")->value(), 3);
	EXPECT_TRUE(t->isEnabled());
	EXPECT_EQ(child<QLabel>("labelRowsCaption1")->text(), "Rows:");
	GRAFO::Chart * chart = child<GRAFO::Chart>("widgetChart1");
	ASSERT_NE(chart->model(), nullptr);
	EXPECT_EQ(chart->model()->seriesCount(), 1);
	// The widget is not shown in this test, so isVisible() would be false for every child.
	// isVisibleTo() tells whether the child would appear if the widget did.
	EXPECT_FALSE(child<QWidget>("widgetTable2")->isVisibleTo(&m_widget));
	// Creating is offered only while there is no function; removing and cleaning need one.
	EXPECT_FALSE(child<QPushButton>("pushButtonCreateModel")->isEnabled());
	EXPECT_TRUE(child<QPushButton>("pushButtonRemoveModel")->isEnabled());
	EXPECT_TRUE(child<QPushButton>("pushButtonClean")->isEnabled());
	// Loading a function is no edit: setFunction() must fill the table without announcing a
	// change.
	EXPECT_EQ(m_changed.count(), 0);

	// read-only: nothing editable, the rows stay
	m_widget.setReadOnly(true);
	EXPECT_EQ(t->rowCount(), 3);
	EXPECT_FALSE(t->isEnabled());
	EXPECT_FALSE(child<QPushButton>("pushButtonRemoveModel")->isEnabled());
	EXPECT_FALSE(child<QPushButton>("pushButtonClean")->isEnabled());
	// The grey comes from markup inside the caption, so the label's text itself differs between
	// the editable and the read-only state.
	EXPECT_EQ(child<QLabel>("labelRowsCaption1")->text(), "<font color=\"Gray\">Rows:</font>");
}


TEST_F(TableWidget, InvalidTypeAndNoModel) {
	show({ 0, 0.1 }, { -20, -14 });
	EXPECT_FALSE(m_widget.setFunction(&m_material, W::InvalidType));
	EXPECT_EQ(child<QLabel>("labelFunctionType")->text(), "Type not valid");
	// not refreshed: the rows of the previous type stay in the table
	EXPECT_EQ(table()->rowCount(), 2);
	// With an invalid type there is nothing to store, so the call reports failure for a real
	// material and for a null one alike.
	EXPECT_FALSE(m_widget.applyToMaterial(&m_material, false));
	EXPECT_FALSE(m_widget.applyToMaterial(nullptr, false));

	QWidget parent;
	m_widget.setParent(&parent);
	parent.show();
	// NoModel counts as a valid choice: the call succeeds and the widget hides itself. The next
	// real type has to bring it back.
	EXPECT_TRUE(m_widget.setFunction(&m_material, W::NoModel));
	EXPECT_TRUE(m_widget.isHidden());
	EXPECT_TRUE(m_widget.setFunction(&m_material, W::KlThetal));
	EXPECT_FALSE(m_widget.isHidden());
	// The widget is a member of the fixture, not a heap object. It must leave the parent before
	// the parent goes out of scope, or the parent's destructor would delete it.
	m_widget.setParent(nullptr);
}


TEST_F(TableWidget, PasteRefusesTextThatIsNoListOfPairs) {
	show({ 0, 0.1 }, { -20, -14 });
	struct Case {
		const char *	m_text;
		const char *	m_error;
	};
	// Line breaks at the end add no pair, so "1\t2\n\n" still counts as one. A line with the wrong
	// number of tab-separated fields is quoted whole, with its tabs shown as blanks, while a bad
	// number is quoted alone. Repeated x values are found even when they are not neighbours, as
	// 0.3 in the last case.
	const Case cases[] = {
		{ "1\t2", "Less than 2 value pairs. Text not valid." },
		{ "1\t2\n", "Less than 2 value pairs. Text not valid." },
		{ "1\t2\n\n", "Less than 2 value pairs. Text not valid." },
		{ "1\t2\t3\n4\t5", "'1 2 3' is not a valid value pair." },
		{ "1\t2\na\t5", "'a' is not a valid value pair." },
		{ "1\t2\n3\tb\n", "'b' is not a valid value pair." },
		{ "1 2\n3 4", "'1 2' is not a valid value pair." },
		// one value per x: no row may be dropped without a word
		{ "0\t-20\n0.1\t-14\n0.1\t-12\n", "The x value '0.1' appears in more than one pair; each pair needs its own x value." },
		{ "0.3\t-9\n0\t-20\n0.3\t-12", "The x value '0.3' appears in more than one pair; each pair needs its own x value." },
	};
	for (const Case & c : cases) {
		EXPECT_EQ(paste(c.m_text), c.m_error) << c.m_text;
		// A refused paste must change nothing, not even by the pairs read before the bad one. The
		// index 0 means the first table, whose child widgets have names ending in 1.
		EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 0.1 }));
		EXPECT_EQ(lgKl(m_material).y(), std::vector<double>({ -20, -14 }));
	}
}


/*! Numbers no material function has, pasted as either value of a pair, and typed into a cell:
	refused, nothing stored. Negative values are ordinary (logarithms, temperatures). */
TEST_F(TableWidget, PasteAndCellsRefuseNonFiniteAndAbsurdNumbers) {
	show({ 0, 0.1 }, { -20, -14 });
	// 1e308 still fits a double but 1e999 does not, so a test for finite numbers alone would let
	// the first one through.
	const char * const refused[] = { "nan", "NaN", "inf", "-inf", "1e308", "-1e308", "1e999", "1e36", "text" };
	for (const char * value : refused) {
		for (int column = 0; column < 2; ++column) {
			// The bad value sits in the second pair, after a good one. For "nan" the text is
			// "0\t-20\nnan\t-12\n" in column 0 and "0\t-20\n0.2\tnan\n" in column 1; the error
			// names just the value in both.
			const QString pair = column == 0 ? QString("%1\t-12").arg(value) : QString("0.2\t%1").arg(value);
			EXPECT_EQ(paste("0\t-20\n" + pair + "\n"), QString("'%1' is not a valid value pair.").arg(value))
				<< value << " in column " << column;
			EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 0.1 })) << value;
			EXPECT_EQ(lgKl(m_material).y(), std::vector<double>({ -20, -14 })) << value;
		}
		// the editor of a cell takes none of them either
		QTableWidget * t = table();
		// Qt prefers a column's own delegate to the one of the whole table, so the same choice is
		// made here to get the editor a user would get.
		QAbstractItemDelegate * delegate = t->itemDelegateForColumn(1) != nullptr ? t->itemDelegateForColumn(1)
			: t->itemDelegate();
		std::unique_ptr<QWidget> editor(delegate->createEditor(t->viewport(), QStyleOptionViewItem(),
			t->model()->index(0, 1)));
		Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor.get());
		ASSERT_NE(edit, nullptr);
		edit->setText(value);
		EXPECT_FALSE(edit->isValid()) << value;
		// Called although the editor is invalid: the delegate itself has to hold the text back
		// from the model.
		delegate->setModelData(edit, t->model(), t->model()->index(0, 1));
		EXPECT_EQ(lgKl(m_material).y(), std::vector<double>({ -20, -14 })) << value;
	}
	// A large number can still be ordinary input: -1e35 is taken, whereas 1e36 was refused above.
	EXPECT_EQ(paste("0\t-1\n0.2\t-1e35\n"), QString());
	EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 0.2 }));
}


TEST_F(TableWidget, PasteAndCopyTheTable) {
	show({ 0, 0.1 }, { -20, -14 });
	// Blanks around a line, an empty line and a Windows line end are all tolerated. The three
	// pairs replace the whole table, and the change is announced once, not once per row.
	EXPECT_EQ(paste(" 0\t-20 \n\n0.2\t-12\r\n0.3\t-9\n"), QString());
	EXPECT_EQ(lgKl(m_material).x(), std::vector<double>({ 0, 0.2, 0.3 }));
	EXPECT_EQ(lgKl(m_material).y(), std::vector<double>({ -20, -12, -9 }));
	EXPECT_EQ(m_changed.count(), 1);
	EXPECT_EQ(table()->rowCount(), 3);

	// Cleared first, so that the text found afterwards can only come from the copy button and not
	// from the paste above.
	QApplication::clipboard()->clear();
	child<QToolButton>("toolButtonCopyToClipboard1")->click();
	EXPECT_EQ(QApplication::clipboard()->text(), "0\t-20\n0.2\t-12\n0.3\t-9\n");
}


TEST_F(TableWidget, InsertAboveTheSelectedRow) {
	show({ 0, 1, 2, 4 }, { -20, -16, -14, -10 });
	QToolButton * insert = child<QToolButton>("toolButtonInsertRow1");
	select(3);
	ASSERT_TRUE(insert->isEnabled());
	insert->click();
	// The new row is the mean of its neighbours: between (2, -14) and (4, -10) it becomes (3,
	// -12). It takes index 3, so the current row is now the inserted one.
	EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 1, 2, 3, 4 }));
	EXPECT_EQ(m_widget.tableY(0).m_data, std::vector<double>({ -20, -16, -14, -12, -10 }));
	EXPECT_EQ(lgKl(m_material).x(), m_widget.tableX(0).m_data);
	EXPECT_EQ(table()->currentRow(), 3);
	EXPECT_EQ(m_changed.count(), 1);

	// above the first row: a copy of it
	select(0);
	insert->click();
	// There is no row above to average with, so (0, -20) is doubled. The x values then repeat 0
	// and no longer strictly increase, yet the insertion still counts as a change.
	EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 0, 1, 2, 3, 4 }));
	EXPECT_EQ(m_widget.tableY(0).m_data, std::vector<double>({ -20, -20, -16, -14, -12, -10 }));
	EXPECT_EQ(m_changed.count(), 2);
}


TEST_F(TableWidget, RemoveTheSelectedRow) {
	show({ 0, 1, 2, 4 }, { -20, -16, -14, -10 });
	QToolButton * remove = child<QToolButton>("toolButtonRemoveRow1");
	select(3);
	ASSERT_TRUE(remove->isEnabled());
	remove->click();
	EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 1, 2 }));
	EXPECT_EQ(lgKl(m_material).x(), std::vector<double>({ 0, 1, 2 }));
	// the current cell moves to the new last row
	EXPECT_EQ(table()->currentRow(), 2);
	// Three rows are left, so one more may go.
	EXPECT_TRUE(remove->isEnabled());
	select(1);
	remove->click();
	EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 2 }));
	EXPECT_EQ(m_changed.count(), 2);
	// two rows stay
	EXPECT_FALSE(remove->isEnabled());
	// Moving the current cell must not enable the button again: with two rows left the row count
	// decides, not the selection.
	select(0);
	EXPECT_FALSE(remove->isEnabled());
	EXPECT_TRUE(child<QToolButton>("toolButtonInsertRow1")->isEnabled());
}


TEST_F(TableWidget, RowCountAppendsCopiesOfTheLastRow) {
	show({ 0, 0.1, 0.2 }, { -20, -14, -11 });
	child<QSpinBox>("spinBoxRowCount1")->setValue(5);
	// Going from 3 to 5 rows repeats (0.2, -11) twice. Both rows arrive as one change, and the
	// last of them, index 4, becomes current.
	EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 0.1, 0.2, 0.2, 0.2 }));
	EXPECT_EQ(m_widget.tableY(0).m_data, std::vector<double>({ -20, -14, -11, -11, -11 }));
	EXPECT_EQ(table()->rowCount(), 5);
	EXPECT_EQ(table()->currentRow(), 4);
	EXPECT_EQ(m_changed.count(), 1);
	child<QSpinBox>("spinBoxRowCount1")->setValue(2);
	// A smaller count cuts rows from the end, here the two copies and the original (0.2, -11),
	// again with a single signal.
	EXPECT_EQ(m_widget.tableX(0).m_data, std::vector<double>({ 0, 0.1 }));
	EXPECT_EQ(lgKl(m_material).x(), std::vector<double>({ 0, 0.1 }));
	EXPECT_EQ(m_changed.count(), 2);
}


TEST_F(TableWidget, CellEditsReachTheMaterial) {
	show({ 0, 0.1, 0.2 }, { -20, -14, -11 });
	// The delegate is called by hand in the order a view uses: create the editor, load the cell
	// into it, write it back. This tests the storing without focus or key events.
	QAbstractItemDelegate * delegate = table()->itemDelegate();
	QStyleOptionViewItem option;
	const QModelIndex index = table()->model()->index(1, 1);
	std::unique_ptr<QWidget> editor(delegate->createEditor(table()->viewport(), option, index));
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit*>(editor.get());
	ASSERT_NE(edit, nullptr);
	delegate->setEditorData(edit, index);
	EXPECT_EQ(edit->text(), "-14");

	edit->setText("-13.5");
	delegate->setModelData(edit, table()->model(), index);
	EXPECT_EQ(lgKl(m_material).y(), std::vector<double>({ -20, -13.5, -11 }));
	EXPECT_EQ(table()->item(1, 1)->text(), "-13.5");
	EXPECT_EQ(m_changed.count(), 1);

	// a text the cell does not take (no number, a decimal comma, an exponent without digits, out
	// of range): neither the cell nor the material changes
	for (const char * refused : { "x", "-13,5", "1e", "-1e40", "" }) {
		SCOPED_TRACE(refused);
		edit->setText(refused);
		delegate->setModelData(edit, table()->model(), index);
		// The value to keep is -13.5 from the accepted edit above, not the -14 the test began
		// with, and the signal count stays at that one edit.
		EXPECT_EQ(lgKl(m_material).y(), std::vector<double>({ -20, -13.5, -11 }));
		EXPECT_EQ(table()->item(1, 1)->text(), "-13.5");
		EXPECT_EQ(m_changed.count(), 1);
	}
}


TEST_F(TableWidget, XValuesThatDoNotIncreaseAreLoggedNotThrown) {
	show({ 0, 0.1, 0.2 }, { -20, -14, -11 });
	QAbstractItemDelegate * delegate = table()->itemDelegate();
	QStyleOptionViewItem option;
	const QModelIndex index = table()->model()->index(2, 0);
	std::unique_ptr<QWidget> editor(delegate->createEditor(table()->viewport(), option, index));
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit*>(editor.get());
	// 0.05 in the third row is a valid number but smaller than the 0.1 above it, so the cell takes
	// it and only the column as a whole is wrong.
	edit->setText("0.05");
	EXPECT_NO_THROW(delegate->setModelData(edit, table()->model(), index));
	EXPECT_EQ(m_changed.count(), 1);
	EXPECT_FALSE(m_widget.applyToMaterial(&m_material, false));
	// At least one message, since the edit may log it as well as the explicit call.
	EXPECT_GE(m_log.count(ZEK::MessageType::Error, "X values are not strictly monotonic increasing"), 1);
	// the material holds what the table shows
	EXPECT_EQ(lgKl(m_material).x(), std::vector<double>({ 0, 0.1, 0.05 }));
}


TEST_F(TableWidget, RemoveAndCreateAgain) {
	show({ 0, 0.1, 0.3 }, { -20, -14, -11 });
	QSignalSpy removed(&m_widget, &W::modelRemoved);
	child<QPushButton>("pushButtonRemoveModel")->click();
	EXPECT_EQ(removed.count(), 1);
	EXPECT_TRUE(lgKl(m_material).empty());
	EXPECT_EQ(table()->rowCount(), 0);
	EXPECT_TRUE(child<QPushButton>("pushButtonCreateModel")->isEnabled());
	EXPECT_FALSE(child<QPushButton>("pushButtonRemoveModel")->isEnabled());

	child<QPushButton>("pushButtonCreateModel")->click();
	// Creating does not bring the removed rows back: a new function of two rows appears, ending at
	// -9 where the old one ended at -11.
	EXPECT_EQ(lgKl(m_material).x(), std::vector<double>({ 0, 0.3 }));
	EXPECT_EQ(lgKl(m_material).y(), std::vector<double>({ -20, -9 }));
	GRAFO::Chart * chart = child<GRAFO::Chart>("widgetChart1");
	ASSERT_NE(chart->model(), nullptr);
	EXPECT_EQ(chart->model()->seriesCount(), 1);
}


TEST_F(TableWidget, AnotherTypeOnTheSameWidgetIsCharted) {
	// conductivity over moisture content, then over temperature: other x units
	m_material.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal] = spline({ 0, 0.3 }, { 0.5, 0.7 });
	m_material.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_T] = spline({ -20, 80 }, { 0.5, 0.6 });
	GRAFO::Chart * chart = child<GRAFO::Chart>("widgetChart1");
	ASSERT_TRUE(m_widget.setFunction(&m_material, W::LambdaThetal));
	ASSERT_NE(chart->model(), nullptr);
	ASSERT_TRUE(m_widget.setFunction(&m_material, W::LambdaT));
	ASSERT_NE(chart->model(), nullptr);
	// The cast is unchecked and relies on the widget giving its chart a line series model.
	GRAFO::LineSeriesContentModel * model = static_cast<GRAFO::LineSeriesContentModel*>(chart->model());
	EXPECT_EQ(model->axisData(GRAFO::AbstractCartesianChartModel::XAxis,
		GRAFO::AbstractCartesianChartModel::AxisTitleText).toString(), "Temperature in [C]");
	// The second x value is 80, as in the lambda(T) spline, so the points were exchanged along
	// with the axis title.
	EXPECT_EQ(model->xValues(0)[1], 80);
}


TEST_F(TableWidget, CopyData1) {
	show({ 0, 0.1 }, { -20, -14 });
	QWidget parent;
	m_widget.setParent(&parent);
	parent.show();
	m_widget.show();
	child<QPushButton>("pushButtonCopyData1")->click();
	// The header line joins both axis titles with a tab; the rows follow in the same layout as the
	// table's own copy button.
	EXPECT_EQ(QApplication::clipboard()->text(),
		"Moisture content in [m3/m3]\tLogarithmic liquid conductivity in [log(s)]\n0\t-20\n0.1\t-14\n");

	// no table and no curve: the clipboard stays as it is
	m_material = MaterialFunctionFixtures::baseMaterial();
	// Assigning to m_material changes it behind the widget's back, so the function has to be set
	// again to refresh the table.
	m_widget.setFunction(&m_material, W::KlThetal);
	QApplication::clipboard()->setText("kept");
	child<QPushButton>("pushButtonCopyData1")->click();
	EXPECT_EQ(QApplication::clipboard()->text(), "kept");
	m_widget.setParent(nullptr);
}


TEST_F(TableWidget, TheRetentionCurveHasTwoTables) {
	// This function is edited together with its inverse, so the second table and chart come into
	// use. isHidden() is asked because the widget itself is not on screen.
	ASSERT_TRUE(m_widget.setFunction(&m_material, W::ThetalPc));
	EXPECT_FALSE(child<QWidget>("widgetTable2")->isHidden());
	EXPECT_FALSE(child<QWidget>("widgetChart2")->isHidden());
	QTableWidget * t2 = child<QTableWidget>("tableWidgetValues2");
	ASSERT_EQ(t2->rowCount(), 5);
	EXPECT_EQ(t2->horizontalHeaderItem(1)->text(), "pC\n[logPa]");

	// an edit of the inverse table is stored too
	QAbstractItemDelegate * delegate = t2->itemDelegate();
	QStyleOptionViewItem option;
	const QModelIndex index = t2->model()->index(2, 1);
	std::unique_ptr<QWidget> editor(delegate->createEditor(t2->viewport(), option, index));
	static_cast<Panelo::ValidatingLineEdit*>(editor.get())->setText("5.5");
	delegate->setModelData(editor.get(), t2->model(), index);
	// Row 2, column 1 is the third y value of the inverse, so only that number becomes 5.5. Both
	// tables report through the same signal.
	EXPECT_EQ(m_material.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de].y(),
		std::vector<double>({ 12, 8, 5.5, 4, 0 }));
	EXPECT_EQ(m_changed.count(), 1);
}


TEST(KorMaterialChartTableWidget, InnerEnergyThatCannotBeInverted) {
	KorvinaTest::MessageRecorder log;
	M m = MaterialFunctionFixtures::baseMaterial();
	// The warning expected below quotes the material's name, so it is set in the language the
	// program currently uses.
	m.m_identification.m_name.setString("Brick", Panelo::LanguageHandler::langId().toStdString());
	m.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T] = spline({ 233.15, 353.15 }, { 2e8, 4e8 });
	W w(nullptr);
	ASSERT_TRUE(w.setFunction(&m, W::UT));
	EXPECT_TRUE(w.applyToMaterial(&m, false));
	// The inverse swaps the axes: the u values 2e8 and 4e8 become the x values of T(u). That works
	// only while u rises with T.
	EXPECT_EQ(m.m_thermalStorage.m_Tu.x(), std::vector<double>({ 2e8, 4e8 }));

	// u falls with T: no inverse
	m.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T] = spline({ 233.15, 353.15 }, { 4e8, 2e8 });
	// The spline was replaced directly in the material, so the widget must reread it before it can
	// judge the new values.
	w.updateContent();
	EXPECT_FALSE(w.applyToMaterial(&m, false));
	const KorvinaTest::MessageRecorder::Entry * e =
		log.find(ZEK::MessageType::Warning, "Error while creating T(u) function from u(T) for material 'Brick'.\n");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->fid, "KorMaterialChartTableWidget::applyToMaterial");
	EXPECT_EQ(e->verbose, -1);
	// A failed inversion leaves T(u) empty and not at its earlier, now outdated values, while u(T)
	// stays as entered.
	EXPECT_TRUE(m.m_thermalStorage.m_Tu.empty());
	EXPECT_EQ(m.m_thermalStorage.m_functions[0].y(), std::vector<double>({ 4e8, 2e8 }));

	// an empty table clears the inverse too
	w.findChild<QPushButton*>("pushButtonRemoveModel")->click();
	EXPECT_TRUE(m.m_thermalStorage.m_functions[0].empty());
	EXPECT_TRUE(m.m_thermalStorage.m_Tu.empty());
}



TEST(KorMaterialChartTableWidget, AxisTitlesFitTheirAxesAtTheMaterialEditorsSize) {
	// Not read below, but declared before the dialog so that it is destroyed after it.
	std::unique_ptr<KorSettings> settings = MaterialEditFixtures::makeSettings(QString(), QString());
	// the editor at the size it opens with
	KorMaterialEditDialog dialog(nullptr);
	dialog.setLanguage("en");
	M material = MaterialEditFixtures::hygrothermalMaterial();
	dialog.editWidget()->setMaterial(material);
	dialog.show();
	QTabWidget * tabs = dialog.findChild<QTabWidget *>("tabWidget");
	ASSERT_NE(tabs, nullptr);
	const QList<W *> sections = dialog.findChildren<W *>();
	ASSERT_FALSE(sections.isEmpty());
	for (W * section : sections) {
		// Charts on a tab that is not in front are not visible and would be skipped below, so the
		// tab holding this section is brought forward first.
		for (int i = 0; i < tabs->count(); ++i)
			if (tabs->widget(i)->isAncestorOf(section))
				tabs->setCurrentIndex(i);
		// Relies on the chartable types lying without gaps from KgThetal up to NoModel; a type
		// placed outside that range would not be tested.
		for (int type = W::KgThetal; type < W::NoModel; ++type) {
			// A fresh copy for each type, so that nothing done for one type carries over to the
			// next.
			M shown = material;
			section->setFunction(&shown, static_cast<W::MaterialFunctionType>(type));
			// Lets pending layout and paint events run, since the titles can be measured only once
			// the axes have their final size.
			QCoreApplication::processEvents();
			for (const char * name : { "widgetChart1", "widgetChart2" }) {
				GRAFO::Chart * chart = section->findChild<GRAFO::Chart *>(name);
				ASSERT_NE(chart, nullptr);
				// Functions with a single table leave the second chart hidden, and a hidden chart
				// has no meaningful size to check.
				if (!chart->isVisible())
					continue;
				for (int axisId : { int(QwtPlot::xBottom), int(QwtPlot::yLeft) })
					EXPECT_LE(MaterialEditFixtures::axisTitleOverflow(*chart, axisId), 0)
						<< section->objectName().toStdString() << " type " << type << " " << name << ": "
						<< chart->axisWidget(axisId)->title().text().toStdString();
			}
		}
	}
	dialog.hide();
}


/*! Every cell clicked into and left without typing: the material keeps its numbers (also those
	needing all 17 digits) and no change is announced; the cells show texts that read back as the
	stored numbers, so that an edit of one cell keeps the digits of the others. */
TEST_F(TableWidget, CellsLeftWithoutTypingStoreNothing) {
	// 0.1 + 0.2 is stored as 0.30000000000000004. A cell showing "0.3" would read back as a
	// different double, so shorter texts would fail here.
	const std::vector<double> x{ 0, 0.123456789012345678, 0.1 + 0.2, 1.0 / 3 };
	const std::vector<double> y{ -20, -14.123456789, -11.000000000000002, -1e-7 / 3 };
	show(x, y);
	QAbstractItemDelegate * delegate = table()->itemDelegate();
	for (int row = 0; row < table()->rowCount(); ++row) {
		for (int column = 0; column < 2; ++column) {
			const QModelIndex index = table()->model()->index(row, column);
			const double stored = column == 0 ? x[static_cast<std::size_t>(row)] : y[static_cast<std::size_t>(row)];
			bool ok = false;
			// The text is parsed with the default locale and compared without tolerance against
			// the number put in, not against the material.
			EXPECT_EQ(QLocale().toDouble(index.data().toString(), &ok), stored) << row << "/" << column;
			EXPECT_TRUE(ok);
			std::unique_ptr<QWidget> editor(delegate->createEditor(table()->viewport(), QStyleOptionViewItem(), index));
			delegate->setEditorData(editor.get(), index);
			// Writing back an untouched editor must be recognised as no change; otherwise merely
			// visiting a cell would send a signal.
			delegate->setModelData(editor.get(), table()->model(), index);
		}
	}
	EXPECT_EQ(lgKl(m_material).x(), x);
	EXPECT_EQ(lgKl(m_material).y(), y);
	EXPECT_EQ(m_changed.count(), 0);
}
