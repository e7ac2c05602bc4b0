// The WTA 2014 and WTA 2025 indoor editors: classes and their limits, the exchange coefficients
// a run takes, what is stored, the design curves and the indoor climate generated from a
// synthetic hourly location climate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <Panelo/Dialogs.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/MoisturePhysics.h>
#include <KorvinaTest/RecordXml.h>

#include "InterfaceTestClimateFiles.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditWidgetIndoorWTA2014.h"
#include "KorInterfaceEditWidgetIndoorWTA2025.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using GRAFO::AbstractCartesianChartModel;
using namespace InterfaceTest;

namespace {

// Compared word for word with the error label, both when no location file is set and when the set
// one is gone, so a rewording in the editor must be repeated here.
const char * const NO_CLIMATE_FILE = "Generation of indoor climate data requires a climate data file. "
	"Please select a weather file first in the location settings!";

/*! The exchange coefficient fields of both pages. */
const char * const HEAT = "lineEditIndoorHeatConductionCoefficientWTA";
const char * const VAPOR = "lineEditIndoorVaporDiffusionCoefficientWTA";

/*! The heat (W/m2K) and vapour (s/m) exchange coefficients a run takes for the record. */
std::pair<double, double> runCoefficients(const Interface & iface) {
	// The record builds its own calculation data, and the casts below find out which of the two
	// models it made. The numbers are copied into the pair before the data is destroyed on return.
	const std::unique_ptr<KORVINA::InterfaceDataBase> data = iface.createInterfaceData();
	if (const auto * d = dynamic_cast<const KORVINA::InterfaceDataIndoorWTA2014 *>(data.get()))
		return { d->m_heatTransferCoefficient, d->m_vaporTransferCoefficient };
	if (const auto * d = dynamic_cast<const KORVINA::InterfaceDataIndoorWTA2025 *>(data.get()))
		return { d->m_heatTransferCoefficient, d->m_vaporTransferCoefficient };
	// ADD_FAILURE does not leave the function, so a pair must still be returned. NaN equals
	// nothing, not even itself, so a comparison made with it fails as well instead of passing by
	// chance.
	ADD_FAILURE() << "the record makes no WTA climate data";
	return { std::nan(""), std::nan("") };
}

std::string xmlOf(const Interface & iface) {
	// Comparing the XML text checks everything a record writes at once, so a changed entry shows
	// up without being named in the test.
	return KorvinaTest::recordXml(iface, "Interfaces");
}

// Fixture for both pages. The helpers find widgets by object name, which is why one helper serves
// either page wherever the names agree; renaming a widget in a form breaks the lookup here.
class WTAIndoorTest : public InterfaceEditorFixture {
protected:
	// editStored() installs an exec hook that refers to its own local variables. Restoring the
	// defaults after each test, also after a failed ASSERT, keeps a later dialog from calling a
	// hook whose variables are gone.
	~WTAIndoorTest() override { Panelo::Dialogs::restoreDefaults(); }

	/*! A location climate of constant 10 C and 80 %. */
	void constantClimate(unsigned int rows = 8760) {
		// Only the row count is set here; temperature and humidity are the defaults of EpwContent,
		// and the expected numbers of the preview tests rest on them. 8760 rows are 365 days of 24
		// hours.
		EpwContent c;
		c.m_rows = rows;
		setLocationClimate(writeEpwFile(m_dir.path("const.epw"), c));
	}

	static Panelo::ValidatingLineEdit * edit(QWidget & w, const char * name) {
		return child<Panelo::ValidatingLineEdit>(w, name);
	}
	static double value(QWidget & w, const char * name) {
		return edit(w, name)->text().toDouble();
	}
	/*! An interface without any parameter (a new one holds orientation and inclination). */
	static Interface cleared() {
		Interface iface;
		// Emptying every parameter first means that whatever setParameters() lists after a
		// storeInterface() was written by the page.
		for (ZEK::Parameter & p : iface.m_para)
			p.clear();
		return iface;
	}
	static QComboBox * classes(QWidget & w) { return child<QComboBox>(w, "comboBoxWTAModelType"); }
	static QLabel * errorLabel(QWidget & w) { return child<QLabel>(w, "labelWTACalculationError"); }
	// True only if none of the three charts is hidden. isHidden() is asked instead of isVisible()
	// because the pages are not shown in these tests: a child of an unshown window is never
	// visible, but it counts as hidden only after an explicit hide.
	static bool previewShown(QWidget & w) {
		return !child<GRAFO::Chart>(w, "widgetChartWTAModelIndoorT")->isHidden()
			&& !child<GRAFO::Chart>(w, "widgetChartWTAModelIndoorRH")->isHidden()
			&& !child<GRAFO::Chart>(w, "widgetChartWTAModelVapPressComparison")->isHidden();
	}
	// The role selects what is read from the y axis, such as autoscale, minimum or maximum; the
	// caller converts the QVariant to the matching type.
	static QVariant axis(QWidget & w, const char * chart, int role) {
		return child<GRAFO::Chart>(w, chart)->model()->axisData(AbstractCartesianChartModel::YAxis, role);
	}
	/*! Runs the dialog on the record stored at index 0 with the user's steps before OK; true
		when it was accepted. */
	bool editStored(KorInterfaceEditDialog & d, Interface & iface, const std::function<void()> & steps) {
		// The list is replaced by this one record, so index 0 passed to edit() below refers to it.
		project().m_conditions.m_interfaces = { iface };
		// The hook takes the place of the modal loop, so no user is needed. Capturing by reference
		// works because edit() calls it before this method returns.
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			// The result starts as Rejected, so a dialog that refuses its input in accept() is
			// reported as not accepted, rather than with a result left from an earlier run of the
			// same dialog.
			dialog.setResult(QDialog::Rejected);
			// An empty function stands for a plain OK without any change.
			if (steps)
				steps();
			dialog.accept();
			return dialog.result();
		};
		// The caller's record is handed in as the one to edit, and callers read the outcome from
		// the same object afterwards.
		return d.edit(iface, 0);
	}
	/*! The y value of the preview chart's first series in the middle of the year. */
	static double previewMid(QWidget & w, const char * chart, int series = 0) {
		const std::vector<ChartSeries> s = chartSeries(child<GRAFO::Chart>(w, chart));
		// EXPECT_GT only records a failure and goes on, so the check below is still needed to keep
		// the index within bounds.
		EXPECT_GT(s.size(), static_cast<std::size_t>(series));
		if (s.size() <= static_cast<std::size_t>(series) || s[series].y.empty())
			return std::nan("");
		// For 8760 hourly values this is index 4380. Under a constant climate the choice of hour
		// makes no difference to the expected value.
		return s[series].y[s[series].y.size() / 2];
	}
};

} // namespace


// ---- WTA 2014 ----

TEST_F(WTAIndoorTest, WTA2014ClassesShowTheirLimitsReadOnly) {
	KorInterfaceEditWidgetIndoorWTA2014 w;
	ASSERT_EQ(classes(w)->count(), 5);
	Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	// Both humidity limits rise by 5 % from class to class, and the distance between them stays 30
	// %. The temperatures are the same for all four and are checked as constants below.
	const struct { int c; double rhHigh; double rhLow; } rows[] = {
		{ 0, 55, 25 }, { 1, 60, 30 }, { 2, 65, 35 }, { 3, 70, 40 }
	};
	for (const auto & row : rows) {
		iface.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(row.c);
		w.populateUi(iface);
		SCOPED_TRACE(row.c);
		EXPECT_EQ(classes(w)->currentIndex(), row.c);
		// Index and item data must both equal the enum value, because other tests select a class
		// by passing the enum to setCurrentIndex().
		EXPECT_EQ(classes(w)->currentData().toInt(), row.c);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTATemperHigh"), 25);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTATemperLow"), 20);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTARHHigh"), row.rhHigh);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTARHLow"), row.rhLow);
		for (const char * name : { "lineEditWTATemperHigh", "lineEditWTATemperLow", "lineEditWTARHHigh", "lineEditWTARHLow" })
			EXPECT_TRUE(edit(w, name)->isReadOnly()) << name;
		EXPECT_FALSE(child<QLabel>(w, "labelWTAModelTypeDescription")->text().isEmpty());
	}
	// no class set: the normal load plus 5 %
	iface.m_indoorWTAType = Interface::NUM_IWTA;
	w.populateUi(iface);
	EXPECT_EQ(classes(w)->currentIndex(), 2);
	EXPECT_DOUBLE_EQ(value(w, "lineEditWTARHHigh"), 65);
}


TEST_F(WTAIndoorTest, WTA2014ClassChangeShowsTheCoefficientsTheRunTakes) {
	// the user-data class takes the coefficients: the record's, or those typed; a load class
	// shows the model's own, read-only, and the page writes them; back on the user-data class the
	// record's again (as the limits)
	KorInterfaceEditWidgetIndoorWTA2014 w;
	Interface stored = newInterface(Interface::IT_EngineeringIndoor);
	stored.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
	stored.m_indoorWTAType = Interface::IWTA_IndoorWTAUserData;
	// 6 and 1e-8 differ from the model's own 8 and 2.5e-8, so each check below can tell which
	// source a field was filled from.
	setPara(stored, Interface::IP_CustomIndoorHeatTransferCoefficient, 6, "W/m2K");
	setPara(stored, Interface::IP_CustomIndoorVaporTransferCoefficient, 1e-8, "s/m");
	w.populateUi(stored);
	EXPECT_DOUBLE_EQ(value(w, HEAT), 6);
	EXPECT_DOUBLE_EQ(value(w, VAPOR), 1e-8);
	enterText(edit(w, HEAT), "12");
	Interface written = cleared();
	w.storeInterface(written);
	EXPECT_DOUBLE_EQ(paraValue(written, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 12);

	// Only the combo box changes here, with no new populateUi(), so the page itself must swap the
	// values and lock the fields.
	classes(w)->setCurrentIndex(Interface::IWTA_IndoorWTANormalLoad);
	EXPECT_DOUBLE_EQ(value(w, HEAT), 8);
	EXPECT_DOUBLE_EQ(value(w, VAPOR), 2.5e-8);
	EXPECT_TRUE(edit(w, HEAT)->isReadOnly());
	EXPECT_TRUE(edit(w, VAPOR)->isReadOnly());
	written = cleared();
	w.storeInterface(written);
	EXPECT_DOUBLE_EQ(paraValue(written, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 8);
	EXPECT_DOUBLE_EQ(paraValue(written, Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m"), 2.5e-8);

	classes(w)->setCurrentIndex(Interface::IWTA_IndoorWTAUserData);
	// The heat field has gone from 6 to the typed 12, then to 8 for the load class. It returns to
	// the record's 6, so a typed value does not survive a change of class.
	EXPECT_DOUBLE_EQ(value(w, HEAT), 6);
	EXPECT_DOUBLE_EQ(value(w, VAPOR), 1e-8);
	EXPECT_FALSE(edit(w, HEAT)->isReadOnly());
	EXPECT_FALSE(edit(w, VAPOR)->isReadOnly());
	// a negative coefficient is refused
	enterText(edit(w, VAPOR), "-1");
	EXPECT_FALSE(w.checkInput());
	// back() on an empty vector is undefined, hence ASSERT here: the test stops if no message box
	// was raised.
	ASSERT_FALSE(m_criticals.empty());
	EXPECT_EQ(m_criticals.back().first, "Input error");
}


TEST_F(WTAIndoorTest, ModelChosenAnewShowsItsOwnCoefficients) {
	// a record of another model (its own coefficients) given one of the WTA models: the load
	// class the model starts with shows the model's coefficients; the WTA 2014 user-data class
	// the record's
	Interface other = newInterface(Interface::IT_EngineeringIndoor);
	other.m_climateTypeIndoor = Interface::CTI_IndoorASHRAE160Simplified;
	setPara(other, Interface::IP_CustomIndoorHeatTransferCoefficient, 3.5, "W/m2K");
	setPara(other, Interface::IP_CustomIndoorVaporTransferCoefficient, 1e-8, "s/m");

	KorInterfaceEditWidgetIndoorWTA2014 w2014;
	w2014.populateUi(other);
	// The order matters: populateUi() hands the page the record, then resetDefaults() selects the
	// starting class. The record's 3.5 is not shown now but must be kept for the switch to user
	// data below.
	w2014.resetDefaults();
	EXPECT_EQ(classes(w2014)->currentIndex(), Interface::IWTA_IndoorWTANormalp5Load);
	EXPECT_DOUBLE_EQ(value(w2014, HEAT), 8);
	EXPECT_DOUBLE_EQ(value(w2014, VAPOR), 2.5e-8);
	EXPECT_TRUE(edit(w2014, HEAT)->isReadOnly());
	classes(w2014)->setCurrentIndex(Interface::IWTA_IndoorWTAUserData);
	EXPECT_DOUBLE_EQ(value(w2014, HEAT), 3.5);
	EXPECT_FALSE(edit(w2014, HEAT)->isReadOnly());

	KorInterfaceEditWidgetIndoorWTA2025 w2025;
	w2025.populateUi(other);
	w2025.resetDefaults();
	EXPECT_DOUBLE_EQ(value(w2025, HEAT), 8);
	EXPECT_DOUBLE_EQ(value(w2025, VAPOR), 2.5e-8);
	EXPECT_TRUE(edit(w2025, HEAT)->isReadOnly());
	EXPECT_TRUE(edit(w2025, VAPOR)->isReadOnly());
}


TEST_F(WTAIndoorTest, WTA2014StoresLimitsOnlyForUserData) {
	KorInterfaceEditWidgetIndoorWTA2014 w;
	Interface source = newInterface(Interface::IT_EngineeringIndoor);
	source.m_indoorWTAType = Interface::IWTA_IndoorWTAUserData;
	// Three of the four limits are set, each different from the starting value of the class, and
	// the lower humidity is left out to see what the page fills in.
	setPara(source, Interface::IP_WTAHighTemperature, 24, "C");
	setPara(source, Interface::IP_WTALowTemperature, 19, "C");
	setPara(source, Interface::IP_WTAHighRelativeHumidity, 62, "%");
	w.populateUi(source);
	// unset lower humidity: the starting value of the user class
	EXPECT_DOUBLE_EQ(value(w, "lineEditWTARHLow"), 35);
	EXPECT_FALSE(edit(w, "lineEditWTATemperHigh")->isReadOnly());
	enterText(edit(w, "lineEditWTARHLow"), "33");

	Interface stored = cleared();
	w.storeInterface(stored);
	EXPECT_EQ(stored.m_indoorWTAType, Interface::IWTA_IndoorWTAUserData);
	// Comparing whole vectors checks the order too, and fails on a surplus parameter as well as on
	// a missing one.
	EXPECT_EQ(setParameters(stored), (std::vector<std::string>{ "CustomIndoorHeatTransferCoefficient",
		"CustomIndoorVaporTransferCoefficient", "WTALowTemperature", "WTAHighTemperature",
		"WTALowRelativeHumidity", "WTAHighRelativeHumidity" }));
	EXPECT_DOUBLE_EQ(paraValue(stored, Interface::IP_WTAHighTemperature, "C"), 24);
	EXPECT_DOUBLE_EQ(paraValue(stored, Interface::IP_WTALowTemperature, "C"), 19);
	EXPECT_DOUBLE_EQ(paraValue(stored, Interface::IP_WTAHighRelativeHumidity, "%"), 62);
	EXPECT_DOUBLE_EQ(paraValue(stored, Interface::IP_WTALowRelativeHumidity, "%"), 33);

	// The same page is used on, still knowing the user limits entered above. A load class must
	// store its class and the two coefficients, and none of those limits.
	for (int c = 0; c < 4; ++c) {
		classes(w)->setCurrentIndex(c);
		Interface classOnly = cleared();
		w.storeInterface(classOnly);
		EXPECT_EQ(classOnly.m_indoorWTAType, c);
		EXPECT_EQ(setParameters(classOnly), (std::vector<std::string>{ "CustomIndoorHeatTransferCoefficient",
			"CustomIndoorVaporTransferCoefficient" })) << c;
		EXPECT_DOUBLE_EQ(paraValue(classOnly, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 8);
	}
}


TEST_F(WTAIndoorTest, WTA2014DesignCurvesAndAxes) {
	KorInterfaceEditWidgetIndoorWTA2014 w;
	Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	iface.m_indoorWTAType = Interface::IWTA_IndoorWTAUserData;
	w.populateUi(iface);
	enterText(edit(w, "lineEditWTATemperLow"), "18");
	enterText(edit(w, "lineEditWTATemperHigh"), "26");
	std::vector<ChartSeries> t = chartSeries(child<GRAFO::Chart>(w, "widgetChartWTAModelTemperature"));
	ASSERT_EQ(t.size(), 1u);
	// The curve has four points: flat at the lower limit, a rise, then flat at the upper limit.
	// Typing alone must redraw it.
	EXPECT_EQ(t[0].y, (std::vector<double>{ 18, 18, 26, 26 }));
	EXPECT_EQ(t[0].colour, QColor("#a00000"));
	EXPECT_FALSE(axis(w, "widgetChartWTAModelTemperature", AbstractCartesianChartModel::AxisAutoscale).toBool());
	// 18 and 26 both lie inside the fixed range from 16 to 28; the 30 typed next does not, and a
	// fixed axis would cut the curve off.
	EXPECT_DOUBLE_EQ(axis(w, "widgetChartWTAModelTemperature", AbstractCartesianChartModel::AxisMinimum).toDouble(), 16);
	EXPECT_DOUBLE_EQ(axis(w, "widgetChartWTAModelTemperature", AbstractCartesianChartModel::AxisMaximum).toDouble(), 28);
	// outside the rule the axis scales itself again
	enterText(edit(w, "lineEditWTATemperHigh"), "30");
	EXPECT_TRUE(axis(w, "widgetChartWTAModelTemperature", AbstractCartesianChartModel::AxisAutoscale).toBool());

	const std::vector<ChartSeries> rh = chartSeries(child<GRAFO::Chart>(w, "widgetChartWTAModelRH"));
	ASSERT_EQ(rh.size(), 1u);
	// The humidity rises between -10 and 20 C outdoors; the points at -15 and 25 only draw the
	// flat ends. No limits were stored, so 35 and 65 are the starting values of the user class.
	EXPECT_EQ(rh[0].x, (std::vector<double>{ -15, -10, 20, 25 }));
	EXPECT_EQ(rh[0].y, (std::vector<double>{ 35, 35, 65, 65 }));
	EXPECT_DOUBLE_EQ(axis(w, "widgetChartWTAModelRH", AbstractCartesianChartModel::AxisMaximum).toDouble(), 80);

	// an invalid limit: box, design curves still drawn, no preview
	enterText(edit(w, "lineEditWTARHHigh"), "120");
	// Exactly one box also proves that the 30 C entered above raised none, although it left the
	// fixed axis range.
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_TRUE(m_criticals[0].second.startsWith("Not taken: \"120\" is out of this field's range."))
		<< m_criticals[0].second.toStdString();
	EXPECT_FALSE(previewShown(w));
	// No location climate is set in this test either, yet the label speaks of the input and not of
	// the file, so invalid input takes precedence.
	EXPECT_EQ(errorLabel(w)->text(), "Invalid/missing input data. Cannot compute indoor climate.");
}


TEST_F(WTAIndoorTest, WTA2014PreviewFromConstantClimate) {
	// The climate has to be in place before populateUi(), which computes the preview from it.
	constantClimate();
	KorInterfaceEditWidgetIndoorWTA2014 w;
	const Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	w.populateUi(iface);
	ASSERT_TRUE(previewShown(w)) << errorLabel(w)->text().toStdString();
	EXPECT_TRUE(errorLabel(w)->isHidden());
	EXPECT_NEAR(previewMid(w, "widgetChartWTAModelIndoorT"), 20, 1e-6);
	// 35 + 30 (10 + 10) / 30
	EXPECT_NEAR(previewMid(w, "widgetChartWTAModelIndoorRH"), 55, 1e-6);
	const std::vector<ChartSeries> vp = chartSeries(child<GRAFO::Chart>(w, "widgetChartWTAModelVapPressComparison"));
	ASSERT_EQ(vp.size(), 2u);
	EXPECT_EQ(vp[0].title, "Indoors");
	EXPECT_EQ(vp[1].title, "Outdoors");
	EXPECT_EQ(vp[0].y.size(), 8760u);
	// Series 1 is the outdoor one. 283.15 K is 10 C, and 0.8 is the relative humidity of 80 %.
	EXPECT_NEAR(previewMid(w, "widgetChartWTAModelVapPressComparison", 1), 0.8 * ZEK::saturationVaporPressure(283.15), 1e-6);

	// Class 1 runs from 30 to 60 %, so 10 C outdoors gives 30 + 30 * 20 / 30 = 50. The change of
	// class alone must recompute the preview.
	classes(w)->setCurrentIndex(1);
	EXPECT_NEAR(previewMid(w, "widgetChartWTAModelIndoorRH"), 50, 1e-6);
	// Still one series after the second calculation: the curve is replaced, not added to the old
	// one.
	EXPECT_EQ(chartSeries(child<GRAFO::Chart>(w, "widgetChartWTAModelIndoorRH")).size(), 1u);
}


TEST_F(WTAIndoorTest, WTA2014PreviewExplainsMissingOrShortClimate) {
	KorInterfaceEditWidgetIndoorWTA2014 w;
	const Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	w.populateUi(iface);
	EXPECT_EQ(errorLabel(w)->text(), NO_CLIMATE_FILE);
	EXPECT_FALSE(previewShown(w));

	// a location file that no longer exists
	setLocationClimate(m_dir.path("gone.epw"));
	// resetDefaults() makes the page try the climate again after the location has changed.
	w.resetDefaults();
	EXPECT_EQ(errorLabel(w)->text(), NO_CLIMATE_FILE);

	// the climate must be hourly values of one year unless it has its own time points
	WTX::ClimateDataLoader data;
	data.m_data[WTX::ClimateDataLoader::Temperature].assign(100, 0);
	// A try block instead of EXPECT_THROW allows the message to be compared; ADD_FAILURE covers
	// the case that nothing is thrown.
	try {
		KorInterfaceEditWidgetIndoorWTA2014::checkHourlyAnnualData(data);
		ADD_FAILURE() << "100 values without time points accepted";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Expected hourly annual data in climate data file.");
	}
	// One time point per value is enough to be accepted. They are all 0 here, so the check does
	// not depend on their spacing.
	data.m_dataTimePoints.assign(100, 0);
	EXPECT_NO_THROW(KorInterfaceEditWidgetIndoorWTA2014::checkHourlyAnnualData(data));
}


// ---- WTA 2025 ----

TEST_F(WTAIndoorTest, WTA2025ClassesShowTheirLoads) {
	KorInterfaceEditWidgetIndoorWTA2025 w;
	// One entry fewer than on the WTA 2014 page: there is no user-data class, which is why the
	// table below maps class 4 to another entry.
	ASSERT_EQ(classes(w)->count(), 4);
	Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	const struct { int c; int shown; double high; double low; } rows[] = {
		{ 0, 0, 3.25, 0 }, { 1, 1, 4.25, 0.25 }, { 2, 2, 5.25, 0.5 }, { 3, 3, 6.25, 0.75 },
		{ 4, 1, 4.25, 0.25 },	// user data of the 2014 model: the loads the model applies to it
		{ 5, 2, 5.25, 0.5 }		// unset
	};
	for (const auto & row : rows) {
		iface.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(row.c);
		w.populateUi(iface);
		SCOPED_TRACE(row.c);
		EXPECT_EQ(classes(w)->currentIndex(), row.shown);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTAmLoadHigh"), row.high);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTAmLoadLow"), row.low);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTATemperHigh"), 25);
		EXPECT_DOUBLE_EQ(value(w, "lineEditWTATemperLow"), 21);
		EXPECT_TRUE(edit(w, "lineEditWTAmLoadHigh")->isReadOnly());
		const std::vector<ChartSeries> load = chartSeries(child<GRAFO::Chart>(w, "widgetChartWTAModelRH"));
		ASSERT_EQ(load.size(), 1u);
		// The load falls as it gets warmer outdoors, so the high value comes first, the reverse of
		// the WTA 2014 humidity curve.
		EXPECT_EQ(load[0].y, (std::vector<double>{ row.high, row.high, row.low, row.low }));
		EXPECT_DOUBLE_EQ(axis(w, "widgetChartWTAModelRH", AbstractCartesianChartModel::AxisMinimum).toDouble(), -1);
		EXPECT_DOUBLE_EQ(axis(w, "widgetChartWTAModelRH", AbstractCartesianChartModel::AxisMaximum).toDouble(), 8);
		Interface stored = cleared();
		w.storeInterface(stored);
		// The class shown is the one stored: a record with class 4 is written by the page as 1, an
		// unset one as 2.
		EXPECT_EQ(stored.m_indoorWTAType, row.shown);
	}
}


TEST_F(WTAIndoorTest, WTA2025SummerCapAndStoredValues) {
	KorInterfaceEditWidgetIndoorWTA2025 w;
	Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	setFlag(iface, Interface::IF_UseIndoorCooling, false);
	setPara(iface, Interface::IP_CustomIndoorHeatTransferCoefficient, 7, "W/m2K");
	w.populateUi(iface);
	QCheckBox * cap = child<QCheckBox>(w, "checkBoxIndoorCooling");
	EXPECT_FALSE(cap->isChecked());
	std::vector<ChartSeries> t = chartSeries(child<GRAFO::Chart>(w, "widgetChartWTAModelTemperature"));
	ASSERT_EQ(t.size(), 1u);
	// 25 + (25 - 21) / 10 * 5
	EXPECT_EQ(t[0].y, (std::vector<double>{ 21, 21, 25, 27 }));
	cap->setChecked(true);
	t = chartSeries(child<GRAFO::Chart>(w, "widgetChartWTAModelTemperature"));
	// With the cap on, the last point stays at 25 instead of going on to 27; the other three do
	// not move.
	EXPECT_EQ(t[0].y, (std::vector<double>{ 21, 21, 25, 25 }));

	// the stored coefficient is none the run takes: the model's own are written
	Interface stored = cleared();
	w.storeInterface(stored);
	EXPECT_EQ(setParameters(stored), (std::vector<std::string>{ "CustomIndoorHeatTransferCoefficient",
		"CustomIndoorVaporTransferCoefficient" }));
	EXPECT_DOUBLE_EQ(paraValue(stored, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 8);
	EXPECT_DOUBLE_EQ(paraValue(stored, Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m"), 2.5e-8);
	EXPECT_TRUE(stored.flagOn(Interface::IF_UseIndoorCooling));

	// Both entries are moved away from their defaults first, so that the reset has something
	// visible to undo.
	cap->setChecked(false);
	classes(w)->setCurrentIndex(0);
	w.resetDefaults();
	EXPECT_TRUE(cap->isChecked());
	EXPECT_EQ(classes(w)->currentIndex(), 2);
	EXPECT_TRUE(w.checkInput());
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(WTAIndoorTest, WTA2025PreviewFromConstantClimate) {
	constantClimate();
	KorInterfaceEditWidgetIndoorWTA2025 w;
	const Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	w.populateUi(iface);
	ASSERT_TRUE(previewShown(w)) << errorLabel(w)->text().toStdString();
	EXPECT_NEAR(previewMid(w, "widgetChartWTAModelIndoorT"), 21, 1e-6);
	// load 5.25 - 4.75 * 15 / 25 = 2.4 g/m3 on 7.506 g/m3 outdoors
	EXPECT_NEAR(previewMid(w, "widgetChartWTAModelIndoorRH"), 54.14, 0.01);
	EXPECT_FALSE(axis(w, "widgetChartWTAModelIndoorRH", AbstractCartesianChartModel::AxisAutoscale).toBool());
	EXPECT_DOUBLE_EQ(axis(w, "widgetChartWTAModelIndoorRH", AbstractCartesianChartModel::AxisMaximum).toDouble(), 100);
}


// ---- both models: the exchange coefficients ----

TEST_F(WTAIndoorTest, CoefficientFieldsShowWhatTheRunTakes) {
	// every class of both models, with coefficients stored and without: the fields show what a
	// run takes for the record, typed into only where it takes them (WTA 2014 user data); the
	// record the page writes runs with what the fields show; a plain OK writes the stored record
	// back as it was read, a coefficient the run does not take included
	struct Row { Interface::climateTypeIndoor_t model; int wtaClass; bool stored; bool taken; };
	std::vector<Row> rows;
	for (bool stored : { true, false }) {
		// The upper bound is included on purpose: NUM_IWTA is the unset class. Six classes, two
		// models and coefficients stored or not make 24 rows.
		for (int c = 0; c <= Interface::NUM_IWTA; ++c) {
			rows.push_back({ Interface::CTI_IndoorWTA, c, stored, c == Interface::IWTA_IndoorWTAUserData });
			rows.push_back({ Interface::CTI_IndoorWTA2025, c, stored, false });
		}
	}
	// One dialog serves all rows, so a value left over from an earlier record would show in a
	// later comparison.
	KorInterfaceEditDialog d;
	for (const Row & row : rows) {
		SCOPED_TRACE(testing::Message() << (row.model == Interface::CTI_IndoorWTA ? "WTA 2014" : "WTA 2025")
			<< ", class " << row.wtaClass << (row.stored ? ", 3.5 W/m2K and 1e-08 s/m stored" : ", none stored"));
		Interface record = newInterface(Interface::IT_EngineeringIndoor);
		record.m_climateTypeIndoor = row.model;
		record.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(row.wtaClass);
		if (row.stored) {
			setPara(record, Interface::IP_CustomIndoorHeatTransferCoefficient, 3.5, "W/m2K");
			setPara(record, Interface::IP_CustomIndoorVaporTransferCoefficient, 1e-8, "s/m");
		}
		const std::pair<double, double> run = runCoefficients(record);
		// 3.5 is expected only where it is both stored and taken, which is the WTA 2014 user-data
		// class; without a stored value that class falls back to 8 like the others.
		EXPECT_EQ(run.first, row.taken && row.stored ? 3.5 : 8);

		std::unique_ptr<KorInterfaceEditWidgetBase> page;
		if (row.model == Interface::CTI_IndoorWTA)
			page.reset(new KorInterfaceEditWidgetIndoorWTA2014);
		else
			page.reset(new KorInterfaceEditWidgetIndoorWTA2025);
		page->populateUi(record);
		EXPECT_DOUBLE_EQ(value(*page, HEAT), run.first);
		EXPECT_DOUBLE_EQ(value(*page, VAPOR), run.second);
		for (const char * name : { HEAT, VAPOR }) {
			EXPECT_EQ(edit(*page, name)->isReadOnly(), !row.taken) << name;
			EXPECT_TRUE(edit(*page, name)->isEnabled()) << name;
		}
		if (row.taken) {
			// 4.5 and 2e-08 match neither the stored nor the model's values, so the check after
			// storing proves that the typed ones arrive.
			enterText(edit(*page, HEAT), "4.5");
			enterText(edit(*page, VAPOR), "2e-08");
		}
		Interface written = cleared();
		// Type and model are set by hand, since runCoefficients() needs them to get the data of
		// the right WTA model from an otherwise empty record.
		written.m_type = Interface::IT_EngineeringIndoor;
		written.m_climateTypeIndoor = row.model;
		page->storeInterface(written);
		const std::pair<double, double> writtenRun = runCoefficients(written);
		EXPECT_DOUBLE_EQ(writtenRun.first, value(*page, HEAT));
		EXPECT_DOUBLE_EQ(writtenRun.second, value(*page, VAPOR));

		Interface result = record;
		EXPECT_TRUE(editStored(d, result, nullptr));
		// For a load class the page alone would write 8, as tested above, but the dialog must
		// return the stored 3.5 when nothing was changed.
		EXPECT_EQ(xmlOf(result), xmlOf(record));
		if (row.model == Interface::CTI_IndoorWTA2025) {
			// another entry of the page changed: the coefficients stay as stored
			result = record;
			EXPECT_TRUE(editStored(d, result, [&d] {
				// click() acts like a user and emits clicked(), which setChecked() does not. The
				// search starts at the WTA 2025 page, so a box of the same name elsewhere in the
				// dialog cannot be picked.
				child<QCheckBox>(*child<QWidget>(d, "widgetInterfaceWTA2025"), "checkBoxIndoorCooling")->click();
			}));
			EXPECT_FALSE(result.flagOn(Interface::IF_UseIndoorCooling));
			for (Interface::para_t p : { Interface::IP_CustomIndoorHeatTransferCoefficient,
				Interface::IP_CustomIndoorVaporTransferCoefficient })
			{
				// Name and value are both compared, so a record without coefficients must also
				// come back without them.
				EXPECT_EQ(result.m_para[p].name, record.m_para[p].name);
				EXPECT_EQ(result.m_para[p].value, record.m_para[p].value);
			}
		}
	}
	// Checked once after the loop: no row may have raised an error box, neither while typing nor
	// on OK.
	EXPECT_TRUE(m_criticals.empty());
}
