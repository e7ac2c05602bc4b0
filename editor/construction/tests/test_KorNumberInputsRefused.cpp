#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDialog>
#include <QTableWidget>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include "Input2DTestFixtures.h"
#include "KorConstructionWidget.h"
#include "KorDimensionInputDialog.h"
#include "KorDiscDialog.h"
#include "KorInput2DConstructionDialog.h"
#include "KorInput2DConstructionGuidesDialog.h"
#include "KorInput2DConstructionMaterialsDialog.h"
#include "KorInput2DConstructionSettingsDialog.h"

namespace {

/*! Texts no length or position of a construction is: not numbers, not finite, or beyond any
	building. */
const char * const NO_NUMBERS[] = { "nan", "-nan", "inf", "-inf", "1e308", "-1e308", "1e999", "1e7", "text", "" };

/*! A form of the construction area and whether its number fields take negative numbers. */
struct Form {
	const char *									m_name;
	std::function<QWidget *(KorInput2DConstructionDialog &)>	m_make;
	bool											m_negativeAllowed;
};

} // namespace


/*! Every number field of the construction area's forms (found in the forms, not listed here)
	refuses what no construction has. */
TEST(KorNumberInputsRefused, EveryNumberFieldOfTheConstructionForms) {
	Input2DTest::EditorObjects editor;
	editor.openProject({ 0.1, 0.2 }, { 1.0 }, { 1.0 }, {}, { "Brick" });
	KorInput2DConstructionDialog input2D(nullptr);
	const Form forms[] = {
		{ "KorConstructionWidget", [](KorInput2DConstructionDialog &) { return new KorConstructionWidget(nullptr); }, false },
		{ "KorDimensionInputDialog", [](KorInput2DConstructionDialog &) { return new KorDimensionInputDialog(nullptr); }, false },
		{ "KorDiscDialog", [](KorInput2DConstructionDialog &) { return new KorDiscDialog(nullptr); }, false },
		{ "KorInput2DConstructionSettingsDialog", [](KorInput2DConstructionDialog &) {
			return new KorInput2DConstructionSettingsDialog(5, 5, 0.2, 0.0001, nullptr); }, false },
		// guides lie on either side of the origin
		{ "KorInput2DConstructionGuidesDialog", [](KorInput2DConstructionDialog & parent) {
			return new KorInput2DConstructionGuidesDialog(&parent); }, true },
	};
	for (const Form & form : forms) {
		std::unique_ptr<QWidget> widget(form.m_make(input2D));
		const QList<Panelo::ValidatingLineEdit *> edits = widget->findChildren<Panelo::ValidatingLineEdit *>();
		EXPECT_FALSE(edits.isEmpty()) << form.m_name;
		for (Panelo::ValidatingLineEdit * edit : edits) {
			const std::string where = std::string(form.m_name) + "/" + edit->objectName().toStdString();
			for (const char * text : NO_NUMBERS) {
				edit->setText(text);
				if (std::string(text).empty() && edit->isValid())
					continue;	// a field that may stay empty (a placeholder)
				EXPECT_FALSE(edit->isValid()) << where << ": '" << text << "'";
				double value = 0;
				EXPECT_FALSE(edit->parseValue(value) && edit->isValid()) << where << ": '" << text << "'";
			}
			edit->setText("-1");
			EXPECT_EQ(edit->isValid(), form.m_negativeAllowed) << where << ": '-1'";
		}
	}
}


/*! The rectangle table of the 2D input: a width or height that is no size is refused with its
	message, the rectangle keeps its size, nothing is announced. */
TEST(KorNumberInputsRefused, RectangleTableSizes) {
	Input2DTest::EditorObjects editor;
	KorInput2DConstructionDialog parent(nullptr);
	KorInput2DConstructionMaterialsDialog dialog(&parent);
	KorInput2DConstructionMaterialsDialog::RectangleRow row;
	row.material = "Brick";
	row.width = 0.25;
	row.height = 1.5;
	dialog.setRectangles({ row }, 0);
	int announced = 0;
	QObject::connect(&dialog, &KorInput2DConstructionMaterialsDialog::rowsChanged, [&]() { ++announced; });
	QStringList boxes;
	const auto previousCritical = Panelo::Dialogs::hooks().critical;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text;
	};
	QTableWidget * table = dialog.findChild<QTableWidget *>("tableWidget");
	ASSERT_NE(table, nullptr);
	const struct { int m_column; const char * m_what; } columns[] = { { 1, "width" }, { 2, "height" } };
	const char * const refused[] = { "nan", "inf", "-inf", "1e308", "1e999", "1e7", "-1", "0", "text" };
	for (const auto & column : columns) {
		for (const char * text : refused) {
			boxes.clear();
			table->item(0, column.m_column)->setText(text);
			ASSERT_EQ(boxes.size(), 1) << column.m_what << " '" << text << "'";
			EXPECT_EQ(boxes[0].toStdString(), QString("Material Rectangles|'%1' is not a valid %2.\nEnter a size "
				"larger than 0 m and at most 1000000 m.").arg(text, column.m_what).toStdString());
			EXPECT_EQ(dialog.rectangles().at(0).width, 0.25) << text;
			EXPECT_EQ(dialog.rectangles().at(0).height, 1.5) << text;
			// the cell shows the kept size again
			EXPECT_EQ(table->item(0, column.m_column)->text().toStdString(), column.m_column == 1 ? "0.250" : "1.500");
		}
	}
	EXPECT_EQ(announced, 0);
	boxes.clear();
	table->item(0, 1)->setText("0.4");
	EXPECT_TRUE(boxes.isEmpty());
	EXPECT_EQ(dialog.rectangles().at(0).width, 0.4);
	EXPECT_EQ(announced, 1);
	Panelo::Dialogs::hooks().critical = previousCritical;
}
