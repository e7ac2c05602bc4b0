#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/InitialCond.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include "Input2DTestFixtures.h"
#include "KorBoundaryConditionWidgetHeatCond.h"
#include "KorBoundaryConditionWidgetVOCDiffusion.h"
#include "KorClimateConditionEditDialog.h"
#include "KorConstructionWidget.h"
#include "KorContactConditionEditDialog.h"
#include "KorDimensionInputDialog.h"
#include "KorDiscDialog.h"
#include "KorInput2DConstructionDialog.h"
#include "KorInput2DConstructionGuidesDialog.h"
#include "KorInput2DConstructionMaterialsDialog.h"
#include "KorInput2DConstructionSettingsDialog.h"
#include "KorInitialConditionEditDialog.h"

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


namespace {

/*! A text typed into a field of a condition dialog and what OK then says: empty for accepted,
	else the message box's text (the value and the rule of its quantity). */
struct BoundCase {
	int				m_type;
	int				m_kind;
	const char *	m_field;
	const char *	m_text;
	const char *	m_box;
};

/*! Runs the dialog's own road to its modal loop, fills the fields there and presses OK; returns
	the texts of the message boxes and whether the dialog was accepted. */
class DialogRun {
public:
	DialogRun() : m_previous(Panelo::Dialogs::hooks()) {
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString &, const QString & text) { m_boxes << text; };
	}
	~DialogRun() { Panelo::Dialogs::hooks() = m_previous; }

	bool run(const std::function<bool()> & road, const std::function<void(QDialog &)> & fill) {
		m_boxes.clear();
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			fill(d);
			d.accept();		// the OK button's slot
			return d.result();
		};
		return road();
	}

	QStringList				m_boxes;
	Panelo::Dialogs::Hooks	m_previous;
};

} // namespace


/*! The climate dialog takes only values the solver's range of the condition's quantity allows,
	for the constant, the external default and the extremes of a sine wave; each refusal names
	the value and the rule. */
TEST(KorNumberInputsRefused, ClimateValuesKeepToThePhysicalRanges) {
	using KORVINA::ClimateCond;
	Input2DTest::EditorObjects editor;
	editor.openProject({ 0.1, 0.2 }, { 1.0 }, { 1.0 }, {}, { "Brick" });
	const BoundCase cases[] = {
		{ ClimateCond::CT_Temperature, ClimateCond::CK_Constant, "lineEditConstant", "20", "" },
		{ ClimateCond::CT_Temperature, ClimateCond::CK_Constant, "lineEditConstant", "200", "" },
		{ ClimateCond::CT_Temperature, ClimateCond::CK_Constant, "lineEditConstant", "-273.15", "" },
		{ ClimateCond::CT_Temperature, ClimateCond::CK_Constant, "lineEditConstant", "-300",
		  "The value -300 C is below absolute zero (-273.15 C)." },
		{ ClimateCond::CT_Temperature, ClimateCond::CK_Constant, "lineEditConstant", "1e308", "The value 1e+308 C is above 200 C." },
		{ ClimateCond::CT_Temperature, ClimateCond::CK_Constant, "lineEditConstant", "200.5", "The value 200.5 C is above 200 C." },
		{ ClimateCond::CT_RelativeHumidity, ClimateCond::CK_Constant, "lineEditConstant", "100", "" },
		{ ClimateCond::CT_RelativeHumidity, ClimateCond::CK_Constant, "lineEditConstant", "150",
		  "The value 150 % is outside 0 to 100 %." },
		{ ClimateCond::CT_RelativeHumidity, ClimateCond::CK_Constant, "lineEditConstant", "-5",
		  "The value -5 % is outside 0 to 100 %." },
		{ ClimateCond::CT_WindVelocity, ClimateCond::CK_Constant, "lineEditConstant", "-3",
		  "The value -3 m/s is negative, which this quantity cannot be." },
		{ ClimateCond::CT_WindVelocity, ClimateCond::CK_Constant, "lineEditConstant", "150", "" },
		{ ClimateCond::CT_CloudCoverage, ClimateCond::CK_Constant, "lineEditConstant", "200",
		  "The value 200 % is outside 0 to 100 %." },
		{ ClimateCond::CT_HeatTransferCoefficient, ClimateCond::CK_Constant, "lineEditConstant", "1e308",
		  "The value 1e+308 W/m2K is above 10000 W/m2K." },
		// a quantity of either sign has no range
		{ ClimateCond::CT_HeatFlux, ClimateCond::CK_Constant, "lineEditConstant", "-300", "" },
		{ ClimateCond::CT_Temperature, ClimateCond::CK_External, "lineEditFMUVarDefault", "1e308",
		  "The value 1e+308 C is above 200 C." },
		{ ClimateCond::CT_RelativeHumidity, ClimateCond::CK_External, "lineEditFMUVarDefault", "150",
		  "The value 150 % is outside 0 to 100 %." },
		{ ClimateCond::CT_Temperature, ClimateCond::CK_Sinus, "lineEditMeanValue", "1e308", "The value 1e+308 C is above 200 C." },
	};
	DialogRun dialogRun;
	for (const BoundCase & c : cases) {
		SCOPED_TRACE(std::string(c.m_field) + " '" + c.m_text + "' type " + std::to_string(c.m_type));
		ClimateCond cc;
		cc.m_name = "Probe";
		cc.m_type = static_cast<ClimateCond::condition_t>(c.m_type);
		cc.m_kind = static_cast<ClimateCond::kind_t>(c.m_kind);
		KorClimateConditionEditDialog dialog(nullptr);
		const bool accepted = dialogRun.run([&]() { return dialog.edit(cc, -1); }, [&](QDialog & d) {
			d.findChild<QComboBox *>("comboBoxType")->setCurrentIndex(c.m_type);
			d.findChild<QComboBox *>("comboBoxKind")->setCurrentIndex(c.m_kind);
			for (const char * other : { "lineEditConstant", "lineEditFMUVarDefault", "lineEditMeanValue" })
				d.findChild<Panelo::ValidatingLineEdit *>(other)->setText("1");
			d.findChild<Panelo::ValidatingLineEdit *>("lineEditAmplitude")->setText("1");
			d.findChild<Panelo::ValidatingLineEdit *>("lineEditPeriod")->setText("1");
			d.findChild<Panelo::ValidatingLineEdit *>("lineEditPhaseShift")->setText("0");
			d.findChild<Panelo::ValidatingLineEdit *>(c.m_field)->setText(c.m_text);
		});
		if (*c.m_box == '\0') {
			EXPECT_TRUE(accepted);
			EXPECT_TRUE(dialogRun.m_boxes.isEmpty()) << dialogRun.m_boxes.join("|").toStdString();
		}
		else {
			EXPECT_FALSE(accepted);
			EXPECT_EQ(dialogRun.m_boxes, QStringList(c.m_box));
		}
	}
	// a sine wave whose lowest value lies below absolute zero
	ClimateCond cc;
	cc.m_name = "Wave";
	KorClimateConditionEditDialog dialog(nullptr);
	EXPECT_FALSE(dialogRun.run([&]() { return dialog.edit(cc, -1); }, [&](QDialog & d) {
		d.findChild<QComboBox *>("comboBoxType")->setCurrentIndex(ClimateCond::CT_Temperature);
		d.findChild<QComboBox *>("comboBoxKind")->setCurrentIndex(ClimateCond::CK_Sinus);
		d.findChild<Panelo::ValidatingLineEdit *>("lineEditMeanValue")->setText("20");
		d.findChild<Panelo::ValidatingLineEdit *>("lineEditAmplitude")->setText("300");
		d.findChild<Panelo::ValidatingLineEdit *>("lineEditPeriod")->setText("1");
		d.findChild<Panelo::ValidatingLineEdit *>("lineEditPhaseShift")->setText("0");
	}));
	EXPECT_EQ(dialogRun.m_boxes, QStringList("The lowest value -280 C is below absolute zero (-273.15 C)."));
}


/*! The initial-condition dialog, the contact dialog's foil and VOC fields and the boundary
	conditions' exchange coefficients keep to the same ranges. */
TEST(KorNumberInputsRefused, InitialContactAndExchangeValuesKeepToThePhysicalRanges) {
	using KORVINA::InitialCond;
	Input2DTest::EditorObjects editor;
	editor.openProject({ 0.1, 0.2 }, { 1.0 }, { 1.0 }, {}, { "Brick" });
	const BoundCase cases[] = {
		{ InitialCond::IT_Temperature, 0, "lineEditValue", "20", "" },
		{ InitialCond::IT_Temperature, 0, "lineEditValue", "1e308", "The value 1e+308 C is above 200 C." },
		{ InitialCond::IT_RelativeHumidity, 0, "lineEditValue", "-1", "The value -1 % is outside 0 to 100 %." },
		{ InitialCond::IT_RelativeHumidity, 0, "lineEditValue", "1e308", "The value 1e+308 % is outside 0 to 100 %." },
		{ InitialCond::IT_MoistureMass, 0, "lineEditValue", "-1", "The value -1 kg/m3 is negative, which this quantity cannot be." },
		{ InitialCond::IT_MoistureContent, 0, "lineEditValue", "-0.1",
		  "The value -0.1 m3/m3 is negative, which this quantity cannot be." },
		{ InitialCond::IT_MoistureContent, 0, "lineEditValue", "0.3", "" },
	};
	DialogRun dialogRun;
	for (const BoundCase & c : cases) {
		SCOPED_TRACE(std::string(c.m_text) + " type " + std::to_string(c.m_type));
		InitialCond ic;
		ic.m_name = "Start";
		KorInitialConditionEditDialog dialog(nullptr);
		const bool accepted = dialogRun.run([&]() { return dialog.edit(ic, -1); }, [&](QDialog & d) {
			d.findChild<QLineEdit *>("lineEditName")->setText("Start");
			d.findChild<QComboBox *>("comboBoxType")->setCurrentIndex(c.m_type);
			d.findChild<Panelo::ValidatingLineEdit *>(c.m_field)->setText(c.m_text);
		});
		EXPECT_EQ(accepted, *c.m_box == '\0');
		EXPECT_EQ(dialogRun.m_boxes, *c.m_box == '\0' ? QStringList() : QStringList(c.m_box));
	}

	// fields whose range is their setup: below 0 (or 0 where only positive values pass) refused, the
	// contact and boundary pages' coefficients and sd-values without an upper bound
	KorContactConditionEditDialog contact(nullptr);
	KorBoundaryConditionWidgetHeatCond heat(nullptr);
	KorBoundaryConditionWidgetVOCDiffusion voc(nullptr);
	const struct { QWidget * m_form; const char * m_field; const char * m_text; bool m_valid; } fields[] = {
		{ &contact, "lineEditFoilSDValue", "-1", false }, { &contact, "lineEditFoilSDValue", "0", true },
		{ &contact, "lineEditFoilSDValue", "100000", true }, { &contact, "lineEditFoilSDValue", "1e308", true },
		{ &contact, "lineEditExchangeCoeff_VOCdiffusion", "-1", false },
		{ &contact, "lineEditExchangeCoeff_VOCdiffusion", "1000", true },
		{ &contact, "lineEditExchangeCoeff_boundHeat", "1e308", true },
		{ &contact, "lineEditExchangeCoeff_boundHeat", "0", true },	// no exchange, as the solver takes it
		{ &contact, "lineEditExchangeCoeff_boundHeat", "10000", true },
		{ &heat, "lineEditExchange", "1e308", true }, { &heat, "lineEditExchange", "10000", true },
		{ &heat, "lineEditExchange", "10000.5", true }, { &heat, "lineEditExchange", "8", true },
		{ &heat, "lineEditExchange", "0", true }, { &heat, "lineEditExchange", "-1", false },	// 0: adiabatic
		{ &voc, "lineEditExchange", "1e308", true }, { &voc, "lineEditExchange", "1000", true },
		{ &voc, "lineEditExchange", "0", false },
	};
	for (const auto & f : fields) {
		Panelo::ValidatingLineEdit * edit = f.m_form->findChild<Panelo::ValidatingLineEdit *>(f.m_field);
		ASSERT_NE(edit, nullptr) << f.m_field;
		edit->setText(f.m_text);
		EXPECT_EQ(edit->isValid(), f.m_valid) << f.m_field << " '" << f.m_text << "'";
	}
}
